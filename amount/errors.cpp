#include "amount/errors.h"

namespace quorvane {

namespace {

std::string conversionMessage(const std::string& text) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + text + "...".
    std::string message = "'";
    message.append(text).append("' is not a valid floating point value");
    return message;
}

}  // namespace

ConversionError::ConversionError(const std::string& text)
    : AmountError(conversionMessage(text)), text_(text) {}

FloatOverflowError::FloatOverflowError() : AmountError("Floating point overflow") {}

std::string messageForDisplay(const std::string& message) {
    // Compared as unsigned bytes, so the last byte of a UTF-8 character
    // (0x80..0xBF) sorts above '.' and gets the full stop too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace quorvane
