#pragma once
// The combination mask builder: combination number -> per-entry flags, through
// hexadecimal and binary digit texts.

#include <cstdint>
#include <string>

#include "core/state.h"

namespace quorvane {

// Combination number K holds entry i exactly when bit i of K is 1 (entry 0 is
// the least significant bit). K goes through two digit texts on its way:
//   K = 5,  n = 3:  HexDigitBuffer "5gggggggggg", BinaryDigitText "0101",
//                   flags 1, 0, 1 (entries 0 and 2)
//   K = 16, n = 5:  "01ggggggggg", "00010000", flags 0, 0, 0, 0, 1
//   K = 2^30 - 1, n = 30: "FFFFFFF3ggg", 32 characters "0011" + 28 x "1",
//                   all 30 flags 1
//   K = 1,  n = 6:  "1gggggggggg", "0001", flags 1, 0, 0, 0, 0, 0 (more
//                   entries than binary characters: the rest are 0)
//   K = 0,  n = 0:  "0gggggggggg", "0000", no flag set

// Fills all 11 slots of HexDigitBuffer with the placeholder 'g'.
void ResetHexDigits(ReconcileState& state);

// The hexadecimal digit of 0..15: 0 -> '0', 9 -> '9', 10 -> 'A', 15 -> 'F'.
// Throws std::out_of_range for any other value (16, -1).
char HexDigitChar(std::int32_t value);

// Assigns the 4-character group of a hexadecimal digit, most significant bit
// first: '0' -> "0000", '5' -> "0101", 'A' -> "1010", 'F' -> "1111". Any other
// character ('g', 'a', ' ') leaves group as it was.
void HexDigitBits(char digit, std::string& group);

// Writes K into HexDigitBuffer, least significant digit in slot 0; the slots
// above the last digit hold 'g'. K = 0 writes the single digit '0'.
// 0x12345678 -> "87654321ggg"; 2^40 - 1 -> "FFFFFFFFFFg". Throws
// std::out_of_range for K < 0 and for K >= 16^11 (more digits than slots).
void ToHexDigits(ReconcileState& state, std::int64_t k);

// Rebuilds BinaryDigitText from the slots 10 down to 0 that hold a digit: the
// binary form of K, most significant first, padded to a multiple of four.
// A slot that holds neither 'g' nor a digit (the zeroed buffer before the
// first mask) adds nothing.
void BuildBinaryDigits(ReconcileState& state);

// The search's entry point: ToHexDigits(K), BuildBinaryDigits, then flag slot
// i (0 <= i < RunEntryCount) from binary character i counted from the end,
// "0" where the text is shorter. Slots from RunEntryCount upward keep their
// values. The text keeps its capacity, so no allocation happens per call.
// Flags a match report left unbuilt are then built: UnbuiltFlags := -1.
void SetSelectionFlags(ReconcileState& state, std::int64_t k);

}  // namespace quorvane
