#pragma once
// Which amounts a sum may take, from what the rows carry besides the
// amounts: a payment settles its own customer's invoices only (the group),
// invoices issued on or before its date and not too long before (the dates),
// and the invoices its reference text names (the labels).
//
// A sum's scope is the list of the amounts it may take, in list order; its
// candidates are the matches over that list alone, in the run's order over
// it (which is the run's order of the whole list restricted to them: of two
// combinations the one holding the later amount where they first differ
// comes first, in either list). The amounts its reference names must be in
// every match.
//
// Examples (amounts: 0 "INV-1" group "A" 2026-03-01, 1 "INV-2" group "a "
// 2026-01-10, 2 "INV-3" group "B" 2026-03-05):
//   sum group "A", no dates            -> eligible {0, 1} (groups ignore case and spaces)
//   sum dated 2026-03-04, days 30      -> eligible {0} (1 is 53 days before; 2 after)
//   sum reference "pays INV-1, INV-9"  -> required {0}; notice for "INV-9"
//   sum reference "INV-10"             -> nothing required ("INV-1" is not a whole
//                                         word there); a notice for "INV-10"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statement/candidates.h"

namespace quorvane::statement {

// What a row of the amounts carries besides its amount.
struct AmountFacts {
    std::string label;                // the invoice number, "" without
    std::optional<std::string> group;  // the customer, as read
    std::optional<std::int32_t> day;   // statement/dates.h
};

// What a sum carries besides its amount.
struct SumFacts {
    std::string label;
    std::optional<std::string> group;
    std::optional<std::int32_t> day;
    std::string reference;            // text that may name amounts' labels
};

struct Narrowing {
    bool byGroup = false;             // a sum takes amounts of its own group only
    bool byDate = false;              // ... dated on or before its own date
    std::optional<std::int32_t> days;  // ... and at most this many days before it
    bool byReference = false;         // the labels its reference names are in every match
};

struct SumScope {
    std::vector<int> eligible;        // the amounts the sum may take, ascending
    std::vector<int> required;        // of those, the ones its reference names, ascending
    std::vector<std::string> notices;  // what of its reference was ignored, and why
};

// Groups compare as text, letters A to Z in either case and the spaces
// around the text ignored: "  c-17 " and "C-17" are one group.
bool sameGroup(std::string_view a, std::string_view b);

// Whether `label` stands in `text` as a whole word: not next to a letter or
// a digit on either side (an empty label never does).
//   ("paid INV-1, INV-2", "INV-1") -> true   ("INV-10", "INV-1") -> false
bool namesLabel(std::string_view text, std::string_view label);

// The scope of each sum (one per sum, in order). A sum without a group or a
// date, where the narrowing asks for one, takes nothing (and so does an
// amount without them). Each label of the list its reference names is
// required; one carried only outside its scope gives a notice and is
// ignored. A word of the reference that begins as the labels do (their
// letters before the first digit, "INV-" of "INV-1001") and goes on with a
// digit, but is no label of the list, gives a notice too: "INV-9" is not in
// the list.
std::vector<SumScope> scopesOf(const std::vector<AmountFacts>& amounts, const std::vector<SumFacts>& sums,
                               const Narrowing& narrowing);

// How a sum's equally good matches are ordered (--prefer): the run's order,
// the fewest amounts first, or the oldest amounts first (by date, then row).
enum class Preference { Run, Fewest, Oldest };

// The candidates reordered, stably: Fewest by their number of amounts;
// Oldest by their amounts' (date, entry) pairs sorted ascending, compared
// lexicographically (an amount without a date counts as the latest).
//   {{2}, {0, 1}} Fewest -> {{2}, {0, 1}};  {{0, 1, 2}, {3}} Fewest -> {{3}, {0, 1, 2}}
//   days 5, 3, 9 for entries 0, 1, 2: {{2}, {0, 1}} Oldest -> {{0, 1}, {2}}
void reorder(std::vector<Combination>& candidates, Preference preference, const std::vector<AmountFacts>& amounts);

}  // namespace quorvane::statement
