#pragma once
// A text in memory that grows up to a limit and no further: a write that
// would pass it writes nothing, and the stream it feeds goes bad, which ends
// a search as a failed write to standard output does. A job of --jobs writes
// into one, so that a job listing without end (thirty amounts of 1 against
// 15: 155 million matches) is cut short at the limit instead of taking the
// machine's memory.
//
// The text is held in blocks of kTextBlockBytes, each full but the last, so
// it is never copied into a larger block while the smaller one lives (a
// string grown by doubling held 96 MiB for a text of 64 MiB) and no more is
// allocated than is written (a block reserved at the limit cost every job
// 64 MiB of address space, and under AddressSanitizer 15 ms).

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

namespace quorvane::cli {

inline constexpr std::size_t kTextBlockBytes = std::size_t{1} << 20;

class BoundedText : public std::streambuf {
public:
    explicit BoundedText(std::size_t limit, std::size_t block = kTextBlockBytes);

    // A write was refused: the text holds what came before it.
    bool full() const { return full_; }
    std::size_t size() const { return size_; }
    std::size_t count(char c) const;
    // Where the text's last line begins: after the last "\n" before the
    // text's final character (0 when there is none).
    //   "a\nb\n" -> 2    "a\n" -> 0    "ab" -> 0    "" -> 0
    std::size_t lastLineStart() const;
    // The text from `position` to its end.
    std::string from(std::size_t position) const;
    // Keeps the first `length` bytes.
    void truncate(std::size_t length);
    void replace(char from, char to);
    // The blocks, in order, for writing the text out (moved away).
    std::vector<std::string> takeBlocks();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    char at(std::size_t position) const { return blocks_[position / block_][position % block_]; }

    std::size_t limit_;
    std::size_t block_;
    std::vector<std::string> blocks_;
    std::size_t size_ = 0;
    bool full_ = false;
};

}  // namespace quorvane::cli
