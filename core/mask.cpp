#include "core/mask.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

namespace {
constexpr char kNoDigit = 'g';

// The four binary characters of each hexadecimal digit value, most significant first.
constexpr const char* kGroups[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                     "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};

int hexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}
}  // namespace

void ResetHexDigits(ReconcileState& state) { state.HexDigitBuffer.fill(kNoDigit); }

char HexDigitChar(std::int32_t value) {
    if (value < 0 || value > 15) throw std::out_of_range("HexDigitChar: value outside 0..15");
    return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + (value - 10));
}

void HexDigitBits(char digit, std::string& group) {
    const int value = hexDigitValue(digit);
    if (value >= 0) group = kGroups[value];
}

void ToHexDigits(ReconcileState& state, std::int64_t k) {
    if (k < 0) throw std::out_of_range("ToHexDigits: negative combination number");
    if (k >= std::int64_t{1} << (4 * kHexDigitSlots)) throw std::out_of_range("ToHexDigits: more digits than slots");
    ResetHexDigits(state);
    std::size_t slot = 0;
    for (;;) {
        std::int64_t q = k / 16;
        if (q < 1) q = 0;
        state.HexDigitBuffer[slot] = HexDigitChar(static_cast<std::int32_t>(k - 16 * q));
        if (q < 1) return;
        k = q;
        ++slot;  // K below 16^11 has at most 11 hexadecimal digits, one per slot
    }
}

void BuildBinaryDigits(ReconcileState& state) {
    state.BinaryDigitText.clear();  // keeps its capacity: no allocation per combination
    for (std::size_t slot = kHexDigitSlots; slot-- > 0;) {
        const char digit = state.HexDigitBuffer[slot];
        if (digit == kNoDigit) continue;
        std::string group;  // a slot holding no hexadecimal digit adds nothing
        HexDigitBits(digit, group);
        state.BinaryDigitText += group;
    }
}

void SetSelectionFlags(ReconcileState& state, std::int64_t k) {
    state.UnbuiltFlags = -1;  // these flags replace any a match report left unbuilt
    ToHexDigits(state, k);
    BuildBinaryDigits(state);
    const std::string& bits = state.BinaryDigitText;
    const std::size_t length = bits.size();
    // RunEntryCount is at most 40 during a run; the bound keeps any other value inside the slots.
    const std::size_t n = static_cast<std::size_t>(std::clamp(state.RunEntryCount, 0, kSlotCount));
    for (std::size_t i = 0; i < n; ++i) {
        const char c = i < length ? bits[length - 1 - i] : '0';  // i = 0 reads the last character
        state.SelectionFlags[i] = c - '0';
    }
}

}  // namespace quorvane
