#pragma once
// The two-decimal texts of the amounts a match report lists, each formatted
// once and kept: a search that lists many matches lists the same entries and
// the same running totals again and again, and formatting is what costs.

#include <array>
#include <cstdint>
#include <string>

#include "amount/real48.h"

namespace quorvane {

class AmountTexts {
public:
    // Drops the kept texts when the decimal separator in force is no longer
    // the one they were made with. Call it before a group of of() calls (a
    // match report), so that of() need not look each time.
    void followSeparator();

    // formatAmount(value), from the kept text when this value was formatted
    // before (with the separator of the last followSeparator()). The
    // reference stays valid until the next call.
    //   of(10) -> "10.00" (formatted); of(10) again -> "10.00" (kept)
    //   after setDecimalSeparator(","), followSeparator(): of(10) -> "10,00"
    const std::string& of(Real48 value);

private:
    // Direct-mapped: a value has one place, chosen by a hash of its six
    // bytes; a value coming to an occupied place replaces what was there.
    static constexpr std::size_t kPlaces = 1024;
    struct Place {
        std::uint64_t key = 0;  // the six bytes, plus 1 << 48 once the place is used
        std::string text;
    };
    std::array<Place, kPlaces> places_{};
    std::string separator_;  // the separator of the kept texts
};

}  // namespace quorvane
