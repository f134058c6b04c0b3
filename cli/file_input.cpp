#include "cli/file_input.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cli/text_sniffer.h"
#include "readers/read_table.h"

namespace quorvane::cli {
namespace {

// The first bytes tell a text kind: a statement's markers stand at its top.
constexpr std::size_t kHeadBytes = 64 * 1024;

// Bytes already read, then the rest of the source.
class PrefixSource : public ByteSource {
public:
    PrefixSource(std::string head, std::unique_ptr<ByteSource> rest) : head_(std::move(head)), rest_(std::move(rest)) {}
    std::size_t read(char* buffer, std::size_t size) override {
        if (at_ < head_.size()) {
            const std::size_t n = std::min(size, head_.size() - at_);
            std::memcpy(buffer, head_.data() + at_, n);
            at_ += n;
            return n;
        }
        return rest_->read(buffer, size);
    }

private:
    std::string head_;
    std::size_t at_ = 0;
    std::unique_ptr<ByteSource> rest_;
};

// Appends to `bytes` until it holds `limit` bytes or the source ends.
void readUpTo(ByteSource& source, std::string& bytes, std::size_t limit) {
    std::vector<char> buffer(std::size_t{1} << 16);
    while (bytes.size() < limit) {
        const std::size_t got = source.read(buffer.data(), std::min(buffer.size(), limit - bytes.size()));
        if (got == 0) break;
        bytes.append(buffer.data(), got);
    }
}

OpenedInput tableOf(readers::FileKind kind, const std::string& bytes, const InputDialect& dialect,
                    const std::string& name) {
    OpenedInput opened;
    opened.kind = kind;
    try {
        opened.table = readers::readTable(kind, bytes, {dialect.sheet});
    } catch (const readers::TableError& error) {
        throw ReadError("cannot read " + name + " as " + readers::kindDescription(kind) + ": " + error.what());
    }
    return opened;
}

OpenedInput textOf(std::unique_ptr<ByteSource> source, const InputDialect& dialect, const std::string& name) {
    OpenedInput opened;
    opened.kind = dialect.csv ? readers::FileKind::Csv : readers::FileKind::Lines;
    if (dialect.encoding) {
        opened.text = std::make_unique<IconvSource>(std::move(source), *dialect.encoding, dialect.encodingShown, name);
        return opened;
    }
    // Without --encoding, a UTF-16 byte-order mark tells a spreadsheet's "Unicode text".
    auto peeked = std::make_unique<PeekedSource>(std::move(source));
    if (beginsWithUtf16Mark(peeked->head(2))) {
        opened.text = std::make_unique<IconvSource>(std::move(peeked), "UTF-16", "utf-16", name);
    } else {
        opened.text = std::move(peeked);
    }
    return opened;
}

}  // namespace

OpenedInput openInput(std::unique_ptr<ByteSource> raw, const InputDialect& dialect, const std::string& name,
                      bool detect) {
    constexpr std::size_t kAll = static_cast<std::size_t>(-1);
    if (dialect.forced && readers::isTable(*dialect.forced)) {
        std::string bytes;
        readUpTo(*raw, bytes, kAll);
        return tableOf(*dialect.forced, bytes, dialect, name);
    }
    if (!detect) return textOf(std::move(raw), dialect, name);
    std::string head;
    readUpTo(*raw, head, kHeadBytes);
    if (std::optional<std::string> unreadable = readers::unreadableKind(head)) {
        throw ReadError("cannot read " + name + ": it is " + *unreadable);
    }
    if (dialect.forced) {
        // Told to read a text: as told, but never an archive's bytes as text.
        InputDialect text = dialect;
        text.csv = dialect.csv || dialect.forced == readers::FileKind::Csv;
        if (readers::looksLikeZip(head)) {
            readUpTo(*raw, head, kAll);
            const readers::FileKind kind = readers::recognisedKind(head).value_or(readers::FileKind::Xlsx);
            throw ReadError("cannot read " + name + " as " + readers::kindDescription(*dialect.forced) + ": it is " +
                            readers::kindDescription(kind) + " (leave out --input-kind to read it as one)");
        }
        return textOf(std::make_unique<PrefixSource>(std::move(head), std::move(raw)), text, name);
    }
    if (readers::looksLikeZip(head) || readers::recognisedKind(head)) {
        readUpTo(*raw, head, kAll);
        if (std::optional<readers::FileKind> kind = readers::recognisedKind(head)) {
            return tableOf(*kind, head, dialect, name);
        }
        if (readers::looksLikeZip(head)) {
            throw ReadError("cannot read " + name + ": it is a ZIP archive, but not one libzip can open");
        }
    }
    return textOf(std::make_unique<PrefixSource>(std::move(head), std::move(raw)), dialect, name);
}

}  // namespace quorvane::cli
