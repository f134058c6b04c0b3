#include "cli/line_reader.h"

#include <algorithm>

namespace quorvane::cli {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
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
    bool any = false;      // a byte of this line, or its "\n", was seen
    bool dropped = false;  // bytes beyond limit + 1 were skipped
    for (;;) {
        if (begin_ == end_ && !fill()) break;
        any = true;
        const char* from = buffer_.data() + begin_;
        const char* stop = buffer_.data() + end_;
        const char* newline = std::find(from, stop, '\n');
        std::size_t take = static_cast<std::size_t>(newline - from);
        // Keep at most limit + 1 bytes: one more than the limit tells a line
        // of exactly `limit` bytes plus "\r" from a longer one.
        std::size_t room = limit_ + 1 > line.text.size() ? limit_ + 1 - line.text.size() : 0;
        line.text.append(from, std::min(take, room));
        dropped = dropped || take > room;
        begin_ += take;
        if (newline != stop) {
            ++begin_;
            break;
        }
    }
    if (!any) return false;
    line.number = ++number_;
    if (!dropped && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    if (dropped || line.text.size() > limit_) {
        line.tooLong = true;
        line.text.resize(limit_);
    }
    return true;
}

}  // namespace quorvane::cli
