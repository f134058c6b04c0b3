#include "cli/line_reader.h"

#include <algorithm>
#include <string_view>

namespace quorvane::cli {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

LineReader::LineReader(ByteSource& source, std::size_t limit)
    : source_(source), limit_(limit), buffer_(kChunk) {}

bool LineReader::fill() {
    if (atEnd_) return false;
    begin_ = 0;
    end_ = source_.read(buffer_.data(), buffer_.size());
    if (end_ == 0) atEnd_ = true;
    return end_ > 0;
}

bool LineReader::next(Line& line) {
    line.text.clear();
    line.tooLong = false;
    bool any = false;      // a byte of this line, or its line end, was seen
    bool dropped = false;  // bytes beyond limit + 1 were skipped
    for (;;) {
        if (begin_ == end_ && !fill()) break;
        if (afterCr_) {
            // The "\n" of a CRLF, perhaps in the next chunk: no line of its own.
            afterCr_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
                continue;
            }
        }
        any = true;
        const char* from = buffer_.data() + begin_;
        const char* stop = buffer_.data() + end_;
        const char* newline = std::find_if(from, stop, [](char c) { return c == '\n' || c == '\r'; });
        std::size_t take = static_cast<std::size_t>(newline - from);
        // Keep at most limit + 1 bytes: one more than the limit tells a line
        // of exactly `limit` bytes from a longer one (a first line's
        // byte-order mark counts towards it).
        std::size_t room = limit_ + 1 > line.text.size() ? limit_ + 1 - line.text.size() : 0;
        line.text.append(from, std::min(take, room));
        dropped = dropped || take > room;
        begin_ += take;
        if (newline != stop) {
            afterCr_ = *newline == '\r';
            ++begin_;
            break;
        }
    }
    if (!any) return false;
    line.number = ++number_;
    // A byte-order mark before the first line (a UTF-8 export of a
    // spreadsheet) is no part of it.
    if (line.number == 1 && std::string_view(line.text).starts_with(kByteOrderMark)) {
        line.text.erase(0, kByteOrderMark.size());
    }
    if (dropped || line.text.size() > limit_) {
        line.tooLong = true;
        line.text.resize(limit_);
    }
    return true;
}

}  // namespace quorvane::cli
