#pragma once
// A text in memory that grows up to a limit and no further: a write that
// would pass it writes nothing, and the stream it feeds goes bad, which ends
// a search as a failed write to standard output does. A job of --jobs writes
// into one, so that a job listing without end (thirty amounts of 1 against
// 15: 155 million matches) is cut short at the limit instead of taking the
// machine's memory.

#include <cstddef>
#include <streambuf>
#include <string>

namespace quorvane::cli {

class BoundedText : public std::streambuf {
public:
    // The whole limit is reserved at once, so the text is never copied
    // into a larger block while the smaller one lives (growing by doubling
    // held 96 MiB for a text of 64); a page of it is taken only when written.
    explicit BoundedText(std::size_t limit) : limit_(limit) { text_.reserve(limit_); }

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
        text_.append(s, size);
        return n;
    }

private:
    std::size_t limit_;
    std::string text_;
    bool full_ = false;
};

}  // namespace quorvane::cli
