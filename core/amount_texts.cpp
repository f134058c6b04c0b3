#include "core/amount_texts.h"

#include <cstring>

#include "amount/text.h"

namespace quorvane {

namespace {

constexpr std::uint64_t kUsed = std::uint64_t{1} << 48;

// The six bytes as one number, read as four and two: the widths a stored
// amount is written with, so a value just computed is read back at once.
std::uint64_t keyOf(const Real48& value) {
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, value.bytes().data(), sizeof low);
    std::memcpy(&high, value.bytes().data() + sizeof low, sizeof high);
    return (low | (std::uint64_t{high} << 32)) | kUsed;
}

// Whether the separator in force is the kept one, byte by byte: it is one
// character of at most 4 bytes, and the check comes at every match, where the
// library's memcmp took about 100 ns a call on the build machine (perf: 60 %
// of listing 1..30 with sum 131, a million matches).
bool sameSeparator(const std::string& kept) {
    const std::string& current = decimalSeparator();
    if (current.size() != kept.size()) return false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (current[i] != kept[i]) return false;
    }
    return true;
}

}  // namespace

void AmountTexts::followSeparator() {
    const std::uint64_t setting = decimalSeparatorSetting();
    if (setting == setting_) return;
    setting_ = setting;
    if (sameSeparator(separator_)) return;
    for (Place& place : places_) place.key = 0;
    separator_ = decimalSeparator();
}

const std::string& AmountTexts::of(Real48 value) {
    const std::uint64_t key = keyOf(value);
    // Fibonacci hashing: the top bits of the product spread neighbouring values.
    Place& place = places_[(key * 0x9E3779B97F4A7C15ULL) >> 54];
    if (place.key != key) {
        place.text = formatAmount(value);
        place.key = key;
    }
    return place.text;
}

void EntryTexts::followSeparator() {
    const std::uint64_t setting = decimalSeparatorSetting();
    if (setting == setting_) return;
    setting_ = setting;
    if (sameSeparator(separator_)) return;
    for (Entry& entry : entries_) entry.key = 0;
    separator_ = decimalSeparator();
}

void EntryTexts::make(Entry& entry, Real48 value) {
    entry.text = formatAmount(value);
    entry.value = value.toWide();
    entry.key = keyOf(value);
}

}  // namespace quorvane
