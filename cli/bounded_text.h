#pragma once
// A text in memory that grows up to a limit and no further: a write that
// would pass it writes nothing, and the stream it feeds goes bad, which ends
// a search as a failed write to standard output does. A job of --jobs writes
// into one, so that a job listing without end (thirty amounts of 1 against
// 15: 155 million matches) is cut short at the limit instead of taking the
// machine's memory.

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string>

namespace quorvane::cli {

class BoundedText : public std::streambuf {
public:
    explicit BoundedText(std::size_t limit) : limit_(limit) {}

    std::string& text() { return text_; }
    // A write was refused: the text holds what came before it.
    bool full() const { return full_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto size = static_cast<std::size_t>(n);
        if (full_ || size > limit_ - text_.size()) {
            full_ = true;
            return 0;
        }
        // Grown by doubling up to the limit, never past it.
        if (text_.capacity() - text_.size() < size) {
            text_.reserve(std::min(limit_, std::max(text_.size() + size, 2 * text_.capacity())));
        }
        text_.append(s, size);
        return n;
    }

private:
    std::size_t limit_;
    std::string text_;
    bool full_ = false;
};

}  // namespace quorvane::cli
