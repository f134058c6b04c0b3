#include "cli/text_sniffer.h"

#include <csv.h>

#include <algorithm>
#include <vector>

namespace quorvane::cli {

std::string_view PeekedSource::head(std::size_t size) {
    std::vector<char> chunk(std::size_t{64} * 1024);
    while (head_.size() < size && !ended_) {
        const std::size_t got = inner_.read(chunk.data(), std::min(chunk.size(), size - head_.size()));
        if (got == 0) ended_ = true;
        head_.append(chunk.data(), got);
    }
    return std::string_view(head_).substr(0, std::min(size, head_.size()));
}

std::size_t PeekedSource::read(char* buffer, std::size_t size) {
    if (at_ < head_.size()) {
        const std::size_t n = std::min(size, head_.size() - at_);
        std::copy_n(head_.data() + at_, n, buffer);
        at_ += n;
        if (at_ == head_.size()) {
            head_.clear();
            head_.shrink_to_fit();
            at_ = 0;
        }
        return n;
    }
    if (ended_) return 0;
    return inner_.read(buffer, size);
}

bool beginsWithUtf16Mark(std::string_view head) {
    return head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF");
}

std::unique_ptr<ByteSource> decodedSource(std::unique_ptr<ByteSource> raw, const CliOptions& options,
                                          const std::string& name) {
    if (options.encoding) {
        return std::make_unique<IconvSource>(std::move(raw), *options.encoding, options.encodingShown, name);
    }
    auto peeked = std::make_unique<PeekedSource>(std::move(raw));
    if (beginsWithUtf16Mark(peeked->head(2))) {
        return std::make_unique<IconvSource>(std::move(peeked), "UTF-16", "utf-16", name);
    }
    return peeked;
}

namespace {

// The number of fields of each record of the head split by `delimiter`, as
// libcsv reads it (quotes kept together; blank lines are no records).
struct FieldCounts {
    std::vector<std::size_t> counts;
    std::size_t fields = 0;
};

std::vector<std::size_t> fieldCounts(std::string_view head, bool whole, char delimiter) {
    FieldCounts counts;
    csv_parser parser;
    csv_init(&parser, 0);
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    const auto onField = [](void*, std::size_t, void* self) { ++static_cast<FieldCounts*>(self)->fields; };
    const auto onRecord = [](int, void* self) {
        auto* c = static_cast<FieldCounts*>(self);
        if (c->fields > 0) c->counts.push_back(c->fields);
        c->fields = 0;
    };
    csv_parse(&parser, head.data(), head.size(), onField, onRecord, &counts);
    if (whole) csv_fini(&parser, onField, onRecord, &counts);
    csv_free(&parser);
    return counts.counts;
}

bool eachSplits(const std::vector<std::size_t>& counts) {
    return !counts.empty() && std::all_of(counts.begin(), counts.end(), [](std::size_t n) { return n >= 2; });
}

bool uniform(const std::vector<std::size_t>& counts) {
    return std::adjacent_find(counts.begin(), counts.end(), std::not_equal_to<>()) == counts.end();
}

}  // namespace

std::optional<char> sniffDelimiter(std::string_view head, bool whole) {
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    const std::vector<std::size_t> commas = fieldCounts(head, whole, ',');
    for (char candidate : {';', '\t'}) {
        const std::vector<std::size_t> counts = fieldCounts(head, whole, candidate);
        if (!eachSplits(counts)) continue;
        if (!eachSplits(commas)) return candidate;
        if (uniform(counts) && !uniform(commas)) return candidate;
    }
    return std::nullopt;
}

char csvDelimiter(const CliOptions& options, PeekedSource& source) {
    if (options.delimiter) return *options.delimiter;
    const std::string_view head = source.head(kSniffedBytes);
    return sniffDelimiter(head, source.headIsAll()).value_or(',');
}

std::string delimiterNote(char delimiter) {
    if (delimiter == '\t') return "reading tab-separated fields; --delimiter=tab says so";
    const std::string shown = std::string("\"") + delimiter + "\"";
    return "reading " + shown + "-separated fields; --delimiter=" + shown + " says so";
}

}  // namespace quorvane::cli
