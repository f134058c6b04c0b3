#pragma once
// Short texts moved and compared 16 bytes at a time. A listing writes a few
// bytes per entry a million times; a call of the library's memmove or memcmp
// for each costs more than the bytes. A string whose storage holds at least
// 16 bytes (capacity 15 or more: every libstdc++ string) can be read 16
// bytes at once where it is shorter than that; other strings take the plain
// way.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quorvane::cli {

inline constexpr std::size_t kShortText = 16;

// Whether `text` is read whole by one load of 16 bytes.
inline bool isShortText(const std::string& text) {
    return text.size() < kShortText && text.capacity() >= kShortText - 1;
}

// Copies `text` to `at`, which has room for text.size() + 16 bytes (the
// bytes past the text are scratch); returns the end of the text there.
//   "12.00" to a buffer -> the buffer starts "12.00", the end 5 bytes on
inline char* putText(char* at, const std::string& text) {
    if (isShortText(text)) {
        std::memcpy(at, text.data(), kShortText);
        return at + text.size();
    }
    return std::copy(text.begin(), text.end(), at);
}

// Whether two texts hold the same bytes.
//   "12.00", "12.00" -> true    "12.00", "12.01" -> false    "1", "10" -> false
inline bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    if constexpr (std::endian::native == std::endian::little) {
        if (isShortText(a) && isShortText(b)) {
            std::uint64_t x[2], y[2];
            std::memcpy(x, a.data(), kShortText);
            std::memcpy(y, b.data(), kShortText);
            // The bytes of the texts, the first at the low end of each word.
            const std::size_t n = a.size();
            const std::uint64_t low = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
            const std::uint64_t high = n > 8 ? (std::uint64_t{1} << (8 * (n - 8))) - 1 : 0;
            return ((x[0] ^ y[0]) & low) == 0 && ((x[1] ^ y[1]) & high) == 0;
        }
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The bytes of one listed match, put together piece by piece; each piece
// is copied by putText (short ones 16 bytes at a time) into room that grows
// as needed and is kept from match to match.
//   put("1.00"), put('\n'), put(std::string_view("-----\n")) -> view() "1.00\n-----\n"
class TextBuffer {
public:
    void clear() { used_ = 0; }
    void put(const std::string& text) {
        reserve(text.size());
        used_ = static_cast<std::size_t>(putText(bytes_.data() + used_, text) - bytes_.data());
    }
    void put(std::string_view text) {
        reserve(text.size());
        std::memcpy(bytes_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void put(char c) {
        reserve(1);
        bytes_[used_++] = c;
    }
    //   putNumber(-12) -> "-12"
    void putNumber(long long number) {
        reserve(24);
        used_ = static_cast<std::size_t>(
            std::to_chars(bytes_.data() + used_, bytes_.data() + used_ + 24, number).ptr - bytes_.data());
    }
    // Takes back the last `count` bytes put.
    void drop(std::size_t count) { used_ -= std::min(count, used_); }
    std::string_view view() const { return {bytes_.data(), used_}; }

private:
    void reserve(std::size_t size) {
        if (bytes_.size() < used_ + size + kShortText) bytes_.resize(2 * (used_ + size + kShortText));
    }

    std::string bytes_;
    std::size_t used_ = 0;
};

}  // namespace quorvane::cli
