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

// Skips what is left of a line reported as too long, up to and with its "\n".
bool LineReader::skipRest() {
    while (skipping_) {
        if (begin_ == end_ && !fill()) return false;
        const char* from = buffer_.data() + begin_;
        const char* stop = buffer_.data() + end_;
        const char* newline = std::find(from, stop, '\n');
        begin_ = static_cast<std::size_t>(newline - buffer_.data());
        if (newline != stop) {
            ++begin_;
            skipping_ = false;
        }
    }
    return true;
}

bool LineReader::next(Line& line) {
    line.text.clear();
    line.tooLong = false;
    if (!skipRest()) return false;
    bool any = false;  // a byte of this line, or its "\n", was seen
    // Keep at most limit + 2 bytes: limit + 1 bytes ending in "\r" may still
    // be a line of exactly `limit` bytes and its CRLF; two more are too many.
    const std::size_t keep = limit_ + 2;
    for (;;) {
        if (begin_ == end_ && !fill()) break;
        any = true;
        const char* from = buffer_.data() + begin_;
        const char* stop = buffer_.data() + end_;
        const char* newline = std::find(from, stop, '\n');
        const std::size_t take = std::min(static_cast<std::size_t>(newline - from), keep - line.text.size());
        line.text.append(from, take);
        begin_ += take;
        if (begin_ < end_ && buffer_[begin_] == '\n') {
            ++begin_;
            break;
        }
        const bool longer = line.text.size() == keep || (line.text.size() == limit_ + 1 && line.text.back() != '\r');
        if (longer) {
            // Reported now, before the rest of it is read: a line that never
            // ends (/dev/zero) is refused as soon as it passes the limit.
            skipping_ = true;
            break;
        }
    }
    if (!any) return false;
    line.number = ++number_;
    if (!skipping_ && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    if (skipping_ || line.text.size() > limit_) {
        line.tooLong = true;
        line.text.resize(limit_);
    }
    return true;
}

}  // namespace quorvane::cli
