#include "cli/bounded_text.h"

#include <algorithm>

namespace quorvane::cli {

BoundedText::BoundedText(std::size_t limit, std::size_t block)
    : limit_(limit), block_(std::max<std::size_t>(1, std::min(block, limit))) {}

BoundedText::int_type BoundedText::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize BoundedText::xsputn(const char* s, std::streamsize n) {
    auto left = static_cast<std::size_t>(n);
    if (full_ || left > limit_ - size_) {
        full_ = true;
        return 0;
    }
    while (left > 0) {
        if (blocks_.empty() || blocks_.back().size() == block_) {
            blocks_.emplace_back();
            blocks_.back().reserve(block_);
        }
        std::string& last = blocks_.back();
        const std::size_t part = std::min(left, block_ - last.size());
        last.append(s, part);
        s += part;
        left -= part;
        size_ += part;
    }
    return n;
}

std::size_t BoundedText::count(char c) const {
    std::size_t n = 0;
    for (const std::string& block : blocks_) n += static_cast<std::size_t>(std::count(block.begin(), block.end(), c));
    return n;
}

std::size_t BoundedText::lastLineStart() const {
    for (std::size_t position = size_ < 2 ? 0 : size_ - 1; position > 0; --position) {
        if (at(position - 1) == '\n') return position;
    }
    return 0;
}

std::string BoundedText::from(std::size_t position) const {
    std::string text;
    for (; position < size_; ++position) text += at(position);
    return text;
}

void BoundedText::truncate(std::size_t length) {
    if (length >= size_) return;
    const std::size_t keep = length == 0 ? 0 : (length - 1) / block_ + 1;
    blocks_.resize(keep);
    if (keep > 0) blocks_.back().resize(length - (keep - 1) * block_);
    size_ = length;
}

void BoundedText::replace(char from, char to) {
    for (std::string& block : blocks_) std::replace(block.begin(), block.end(), from, to);
}

std::vector<std::string> BoundedText::takeBlocks() {
    std::vector<std::string> blocks = std::move(blocks_);
    blocks_.clear();
    size_ = 0;
    return blocks;
}

}  // namespace quorvane::cli
