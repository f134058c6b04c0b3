#pragma once
// The two-decimal texts of the amounts a match report lists, each formatted
// once and kept: a search that lists many matches lists the same entries and
// the same running totals again and again, and formatting is what costs.

#include <array>
#include <cstdint>
#include <cstring>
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
    std::uint64_t setting_ = 0;  // decimalSeparatorSetting() when separator_ was last compared
};

// The two-decimal text and the wider value of each entry of the list, one
// place per slot of the entry values, made again only when the slot's value
// changes: a match is then listed without a hash or a format per entry.
class EntryTexts {
public:
    struct Entry {
        std::uint64_t key = 0;  // the six bytes of the value, plus 1 << 48 once the place is made
        std::string text;       // formatAmount(value)
        Wide value = 0;         // value.toWide()
    };
    // As AmountTexts::followSeparator.
    void followSeparator();
    // The entry of slot `slot` holding `value` (slot < kPlaces); the
    // reference stays valid until the slot's value changes.
    //   of(0, 10) -> {"10.00", 10} (made); of(0, 10) again -> kept; of(0, 2.5) -> {"2.50", 2.5}
    const Entry& of(std::size_t slot, const Real48& value) {
        Entry& entry = entries_[slot];
        if (entry.key != keyOf(value)) make(entry, value);
        return entry;
    }

    static constexpr std::size_t kPlaces = 64;

    // The six bytes as one number, read as four and two, plus 1 << 48.
    static std::uint64_t keyOf(const Real48& value) {
        std::uint32_t low = 0;
        std::uint16_t high = 0;
        std::memcpy(&low, value.bytes().data(), sizeof low);
        std::memcpy(&high, value.bytes().data() + sizeof low, sizeof high);
        return low | (std::uint64_t{high} << 32) | (std::uint64_t{1} << 48);
    }

private:
    static void make(Entry& entry, Real48 value);

    std::array<Entry, kPlaces> entries_{};
    std::string separator_;
    std::uint64_t setting_ = 0;  // as AmountTexts::setting_
};

}  // namespace quorvane
