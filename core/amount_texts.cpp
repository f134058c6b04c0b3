#include "core/amount_texts.h"

#include <cstring>

#include "amount/text.h"

namespace quorvane {

namespace {

constexpr std::uint64_t kUsed = std::uint64_t{1} << 48;

std::uint64_t keyOf(Real48 value) {
    std::uint64_t key = 0;
    std::memcpy(&key, value.bytes().data(), value.bytes().size());
    return key | kUsed;
}

}  // namespace

const std::string& AmountTexts::of(Real48 value) {
    if (decimalSeparator() != separator_) {
        for (Place& place : places_) place.key = 0;
        separator_ = decimalSeparator();
    }
    const std::uint64_t key = keyOf(value);
    // Fibonacci hashing: the top bits of the product spread neighbouring values.
    Place& place = places_[(key * 0x9E3779B97F4A7C15ULL) >> 54];
    if (place.key != key) {
        place.text = formatAmount(value);
        place.key = key;
    }
    return place.text;
}

}  // namespace quorvane
