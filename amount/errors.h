#pragma once
// The two errors an amount can raise, and how a front end shows an error's message.

#include <stdexcept>
#include <string>

namespace quorvane {

// Base of the amount errors; what() is the message a front end shows.
class AmountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number, or whose value does not fit the wider type.
// what() == "'" + text + "' is not a valid floating point value".
class ConversionError : public AmountError {
public:
    explicit ConversionError(const std::string& text);
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// A value of magnitude 2^127 or more stored as an amount.
// what() == "Floating point overflow".
class FloatOverflowError : public AmountError {
public:
    FloatOverflowError();
};

// The text an error box shows for a message: the message with a "." appended
// when its last character sorts above "." (byte order).
//   "Floating point overflow"  -> "Floating point overflow."
//   "'x' is not a valid floating point value" -> "... value."
//   "Done."  -> "Done."       "1 - 2" ends in '2' > '.' -> "1 - 2."
//   "a-" ends in '-' < '.'    -> "a-"      ""  -> ""
std::string messageForDisplay(const std::string& message);

}  // namespace quorvane
