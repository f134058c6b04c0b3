#include "cli/terminal_text.h"

namespace quorvane::cli {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

const char kHex[] = "0123456789abcdef";

void appendHexEscape(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// The code point of a well-formed character of `length` bytes at `at`.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    if (length == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    if (length == 3) return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
}

bool reordersOrBreaks(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

void appendCodePointEscape(std::string& out, char32_t c) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0x0F];
}

}  // namespace

std::size_t utf8CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) length = 2;
    else if (b0 == 0xE0) { length = 3; low = 0xA0; }        // no overlong 3-byte form
    else if (b0 == 0xED) { length = 3; high = 0x9F; }       // no surrogates
    else if (b0 >= 0xE1 && b0 <= 0xEF) length = 3;
    else if (b0 == 0xF0) { length = 4; low = 0x90; }        // no overlong 4-byte form
    else if (b0 == 0xF4) { length = 4; high = 0x8F; }       // nothing above U+10FFFF
    else if (b0 >= 0xF1 && b0 <= 0xF3) length = 4;
    else return 0;  // 0x80..0xC1 and 0xF5..0xFF never start a character
    if (text.size() < length) return 0;
    const auto b1 = static_cast<unsigned char>(text[1]);
    if (b1 < low || b1 > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) return 0;
    }
    return length;
}

std::size_t firstNonUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = utf8CharLength(text.substr(at));
        if (length == 0) return at;
        at += length;
    }
    return std::string_view::npos;
}

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        std::size_t length = utf8CharLength(text.substr(at));
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F || length == 0) appendHexEscape(out, c);
        else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            appendHexEscape(out, c);  // a C1 control, U+0080..U+009F
            appendHexEscape(out, static_cast<unsigned char>(text[at + 1]));
        } else if (length > 1 && reordersOrBreaks(codePointAt(text, at, length))) {
            appendCodePointEscape(out, codePointAt(text, at, length));
        } else {
            out.append(text.substr(at, length));
        }
        at += length == 0 ? 1 : length;
    }
    return out;
}

std::string shortened(std::string_view text, std::size_t limit) {
    std::size_t at = 0;
    for (std::size_t count = 0; count < limit && at < text.size(); ++count) {
        std::size_t length = utf8CharLength(text.substr(at));
        at += length == 0 ? 1 : length;
    }
    if (at >= text.size()) return std::string(text);
    return std::string(text.substr(0, at)) + "...";
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    out += shortened(text, kShownTextLength);
    out += '"';
    return out;
}

}  // namespace quorvane::cli
