#pragma once
// The window's texts that the search tests compare, and amounts at the edge
// of the 48-bit range.

#include <string>

namespace quorvane {

inline const std::string kLock = "Success achieved, click the Clear button.";
inline const std::string kStopFirst = "Stop the search before changing the list.";
inline const std::string kQuestion = "Success..Continue Searching?";
// 10^38, typed as digits (the character check refuses an exponent), and its negative.
inline const std::string kTenTo38 = "1" + std::string(38, '0');
inline const std::string kMinusTenTo38 = "-" + kTenTo38;

}  // namespace quorvane
