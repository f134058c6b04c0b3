#pragma once
// How a statement's assignment is written: each sum in order with its
// amounts and its status, then the amounts left unused and how many sums
// were matched; as text (the default), CSV or JSON Lines.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace quorvane::cli {

// An amount as the user finds it: its row, its text as given, its value as
// the window lists it.
struct StatementAmount {
    long row = 0;
    std::string text;
    std::string value;
    std::string discounted{};  // --discount: the value paid less the discount, "" when paid in full
    std::string label{};  // --label-column's cell, "" without
};

struct StatementSum {
    int number = 0;                 // from 1, in the order given
    long row = 0;                   // where the user finds the sum (its position in --sums)
    std::string text;               // as given
    std::string status;             // "matched", "ambiguous", "conflict", "no match"
    std::vector<StatementAmount> amounts;  // its combination, in list order
    std::string total;              // the combination's total as the run adds it; empty when unmatched
    std::vector<int> collidesWith;  // conflict: the numbers of the sums it collides with
    std::size_t candidates = 0;     // the matches weighed
    std::string label{};            // --sums-label-column's cell
    // Ambiguous: another best assignment's combination for it (empty: that
    // assignment leaves it unmatched).
    bool hasAlternative = false;
    std::vector<StatementAmount> alternative{};
    std::vector<std::string> notices{};  // what of its reference was ignored
    std::optional<std::string> fee{};    // --fee: how far the sum falls short of its amounts, where it does
};

// Which of the rows' other cells are written (read with --label-column,
// --sums-label-column, or a job's lists).
struct StatementShown {
    bool labels = false;
    bool sumLabels = false;
    bool fee = false;  // --fee: "Fee: " lines, a csv "fee" field after "total", json "fee"
    // --discount=PERCENT ("2", without "%"; "" without): a discounted amount
    // marked in text ("1337.30 -2% 1310.55"), a csv "discounted" field after
    // "total" (rows joined by ";"), json "discounted" (rows).
    std::string discount{};
};

struct StatementSummary {
    int sums = 0;
    int matched = 0;                // matched or ambiguous
    std::vector<StatementAmount> unused;
    bool proven = true;             // false: the best found, not proven best
    bool ambiguityComplete = true;  // false: not every match was checked for ambiguity
};

// text:
//   Sum 1: 30                     ("Sum 1 (row 4): 30" with --rows; the sum's
//                                 label after two spaces where labels are read)
//   30.00                         (each amount; "3: 30.00" with --rows;
//                                 "30.00  INV-1001" with its label)
//   Status: matched
//   -----
//   Sum 2: 30
//   Status: conflict
//   Collides with: sum 1
//   -----
//   Sum 3: 60
//   10.00 ...
//   Status: ambiguous
//   Alternative:                  (then the alternative's amounts, as above;
//                                 "Alternative: none" where it is unmatched)
//   Note: "INV-9" is not in the list   (each notice of its reference)
//   -----
//   Unused:                       (then each unused amount, as above)
//   10.00
//   -----
//   Sums matched: 1 of 2
//   Assignment: best              ("best found" where not proven best)
//   and "Ambiguity: not every match checked" when a check was cut short.
// csv: the header "number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates",
//   then one record per sum (rows, texts, values and collides_with joined by
//   ";"), every field quoted; no summary. Where labels are read a "labels"
//   field follows "values" (joined by ";"), and a "sum_label" field "sum".
// json: one object per sum, then the summary:
//   {"number":1,"sum":"30","sum_row":1,"status":"matched","rows":[3],"texts":["30"],
//    "values":["30.00"],"total":"30.00","collides_with":[],"candidates":2}
//   {"summary":true,"sums":2,"matched":1,"unused_rows":[1],"unused_texts":["10"],
//    "proven":true,"ambiguity_complete":true}
//   where labels are read, "labels" after "values" (and "unused_labels"),
//   and "sum_label" after "sum"; an ambiguous sum carries "alternative":
//   {"rows":[1,2],"texts":[...],"values":[...],"labels":[...]} or null;
//   a sum with notices carries "notices": ["..."].
void writeStatement(std::ostream& out, OutputFormat format, bool rows, const std::vector<StatementSum>& sums,
                    const StatementSummary& summary, StatementShown shown = {});

}  // namespace quorvane::cli
