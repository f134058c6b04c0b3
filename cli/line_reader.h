#pragma once
// The lines of a text, one amount each, read in chunks with a bound on the
// memory a line may take: a line longer than the limit is reported as too
// long, with its first `limit` bytes, and the rest of it is skipped unread
// into memory.

#include <cstddef>
#include <string>
#include <vector>

#include "cli/byte_source.h"

namespace quorvane::cli {

inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;  // 1 MiB

struct Line {
    long number = 0;       // from 1
    std::string text;      // without its line end: "\n", "\r\n" or "\r"
    bool tooLong = false;  // longer than the limit: `text` holds its first `limit` bytes
};

class LineReader {
public:
    explicit LineReader(ByteSource& source, std::size_t limit = kMaxLineBytes);
    // The next line; false at the end. A line ends in "\n", "\r\n" or a "\r"
    // alone (old Mac files). A last line without a line end is a line; an
    // empty text after the last line end is not. A UTF-8 byte-order mark at
    // the start is dropped. Throws ReadError.
    //   "a\r\nb"    -> {1, "a"}, {2, "b"}
    //   "\xEF\xBB\xBF" "a\rb\r" -> {1, "a"}, {2, "b"}
    //   "a\n\nb\n"  -> {1, "a"}, {2, ""}, {3, "b"}
    //   limit 3, "abcdef\nx" -> {1, "abc", tooLong}, {2, "x"}
    bool next(Line& line);

private:
    bool fill();

    ByteSource& source_;
    std::size_t limit_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool afterCr_ = false;  // the last line ended in "\r": a "\n" next belongs to it
    long number_ = 0;
};

}  // namespace quorvane::cli
