#pragma once
// The combination mask builder: combination number -> per-entry flags, through
// hexadecimal and binary digit texts.

#include <cstdint>
#include <string>

#include "core/state.h"

namespace quorvane {

void ResetHexDigits(ReconcileState& state);
char HexDigitChar(std::int32_t value);                 // 0..15 -> '0'..'9', 'A'..'F'
void HexDigitBits(char digit, std::string& group);     // leaves group unchanged for a non-digit
void ToHexDigits(ReconcileState& state, std::int32_t k);
void BuildBinaryDigits(ReconcileState& state);
void SetSelectionFlags(ReconcileState& state, std::int32_t k);

}  // namespace quorvane
