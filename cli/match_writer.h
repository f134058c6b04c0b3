#pragma once
// How the matches and the summary are written: the text of the window's
// result list (the default), CSV, or JSON Lines.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "core/state.h"
#include "core/window.h"

namespace quorvane::cli {

// One amount of a match: where the user finds it, the text as given (before
// any cleaning) and the value as the window lists it.
struct MatchEntry {
    long row = 0;
    std::string text;
    std::string value;
    std::string label{};  // --label-column's cell, "" without
    std::string listed{};  // the text as listed (after --clean), for --fee
    std::string discounted{};  // --discount: the value paid less the discount, "" when paid in full
};

struct Match {
    std::int64_t number = 0;       // 1 for the first match of the run (the nearest with --nearest)
    std::int64_t combination = 0;  // K: entry i is in it when bit i is 1
    std::vector<MatchEntry> entries;
    std::string total;             // CombTot as the window shows it
    std::optional<std::string> difference;  // --nearest: the stored difference from the sum
    std::optional<bool> matches;            // --nearest: whether the search counts it as a match
    // K in decimal digits where it outgrows 64 bits (past 40 amounts); written in place of `combination`.
    std::string combinationDigits{};
};

// What the run was asked for: the listing search, --count or --nearest.
enum class RunKind { Search, Count, Nearest };

// The four captions the text format ends with, and the number of matches.
struct Summary {
    std::string total;             // PossTot
    std::string combinationTotal;  // CombTot
    std::string combination;       // CombLabel: "3 of 7", or "7" without a match
    std::string status;            // Label4
    std::int64_t matches = 0;
    // The count in decimal digits where it may outgrow 64 bits (past 40 amounts).
    std::string matchesDigits{};
};

class MatchWriter {
public:
    virtual ~MatchWriter() = default;
    // Written when the search lists the match, before it goes on.
    virtual void writeMatch(std::ostream& out, const Match& match) = 0;

    // The list's entries by slot (row and text; their values come with each
    // match), for writeListed. Slots past the end are {0, ""}.
    void setEntries(std::vector<MatchEntry> entries) {
        entries_ = std::move(entries);
        entriesChanged();
    }
    // The bytes writeMatch writes for the match numbered `number` whose
    // entries are the set bits of lines.combination, valued lines.values,
    // with the total *lines.total: what each entry brings is made once per
    // run, so a listing of a million matches writes them in one pass.
    //   entries {1, "1"}, {2, "2"}, {3, "3"}, number 1, K = 5, values "1.00",
    //   "3.00", total "4.00", csv -> "1","5","1;3","1;3","1.00;3.00","4.00"
    virtual void writeListed(std::ostream& out, std::int64_t number, const MatchLines& lines) = 0;
    // Written once, after a search that ended without an error.
    virtual void writeSummary(std::ostream& out, const Summary& summary) = 0;
    // Written when the search fails before its end: csv's header, unless a
    // match has written it, so that even then the output is a CSV text.
    virtual void writeFailed(std::ostream& out) { (void)out; }

    // Each amount's label is written (--label-column): after its value in
    // text ("1337.30  INV-1001", nothing for an empty label), as a "labels"
    // field after "values" in csv (joined by ";"), and a "labels" member
    // after "values" in json. Set before anything is written.
    void showLabels(bool on) { labels_ = on; }
    // --fee: each match's shortfall, its amounts' exact total less `sum`
    // (statement/fee.h), written after its amounts: "Fee: 7.50" in text
    // (nothing where there is none), a "fee" field after "total" in csv,
    // a "fee" member after "total" in json (null where there is none).
    void showFee(std::string sum) { feeSum_ = std::move(sum); }
    // --discount=PERCENT: each discounted amount is marked after its value
    // in text ("1337.30 -2% 1310.55"); csv has a "discounted" field after
    // "total" (the discounted amounts' rows joined by ";"), json a
    // "discounted" member after "total" (their rows).
    void showDiscount(std::string percent) {
        if (!percent.empty() && percent.back() == '%') percent.pop_back();
        discount_ = std::move(percent);
    }

protected:
    bool labels() const { return labels_; }
    bool fee() const { return feeSum_.has_value(); }
    bool discount() const { return discount_.has_value(); }
    const std::string& discountPercent() const { return *discount_; }
    // The fee of the entries of these slots, or of these entries.
    std::optional<std::string> feeOfSlots(const std::vector<std::size_t>& slots) const;
    std::optional<std::string> feeOf(const std::vector<MatchEntry>& entries) const;

    virtual void entriesChanged() {}
    const MatchEntry& entryAt(std::size_t slot) const {
        static const MatchEntry none;
        return slot < entries_.size() ? entries_[slot] : none;
    }

private:
    std::vector<MatchEntry> entries_;
    bool labels_ = false;
    std::optional<std::string> feeSum_;
    std::optional<std::string> discount_;
};

// text: each value on a line ("12: 1608.49" with rows), then "-----"; the
//   summary as "Total: ", "Combination total: ", "Combination: ", "Status: ".
// csv: first the header "match,combination,rows,texts,values,total", then one
//   record per match, rows, texts and values each joined by ";", every field
//   quoted as RFC 4180 does (quotes doubled); no summary. Lines end in "\n".
//     "1","4","3","30","30.00","30.00"
// json: one object per line (JSON Lines), strings escaped by the library:
//     {"match":1,"combination":4,"rows":[3],"texts":["30"],"values":["30.00"],"total":"30.00"}
//   then {"summary":true,"total":"60.00","combination_total":"30.00",
//         "combination":"3 of 7","status":"Success","matches":1}
// With --nearest each combination carries its difference and whether it
// matches: "Difference: " and "Matches: yes" (or "no") lines before "-----",
// "difference" and "matches" ("yes", "no") columns after "total" (the first
// column is then "nearest"), or "nearest" in place of "match" and
// "difference" and "matches" (true, false) members; the summary is "Total: " and "Status: " (json: total, status and
// matches). With --count nothing is listed; the summary is "Matches: " and
// "Status: ", csv "matches,status" and one record, json
// {"summary":true,"status":"Success","matches":2}.
// Past 40 amounts the combination numbers and counts keep every digit: a
// CSV field of digits, a JSON number of as many digits as it has (JSON sets
// no limit; a reader that holds numbers in doubles rounds those past 2^53).
// csv and json are read by programs: their values, totals and differences
// always have the decimal point, whatever the separator in force (the texts
// stay as given; the text format keeps the regional separator).
std::unique_ptr<MatchWriter> makeMatchWriter(OutputFormat format, bool rows, RunKind kind = RunKind::Search);

// A value as csv and json write it: the separator in force made ".".
//   separator ",": "-1234,56" -> "-1234.56"; separator ".": "12.50" -> "12.50"
std::string machineNumber(const std::string& value);

}  // namespace quorvane::cli
