#pragma once
// What a text is, told from its first bytes: a UTF-16 byte-order mark, and
// the field separator of a CSV text given without --delimiter.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/byte_source.h"

namespace quorvane::cli {

// A source whose first bytes can be looked at before they are read: head(n)
// reads up to n bytes ahead (fewer only at the end), and read() hands them
// out first, then the rest of the source.
class PeekedSource : public ByteSource {
public:
    explicit PeekedSource(ByteSource& inner) : inner_(inner) {}
    explicit PeekedSource(std::unique_ptr<ByteSource> inner) : owned_(std::move(inner)), inner_(*owned_) {}
    // The first bytes, up to `size` of them. Throws ReadError.
    std::string_view head(std::size_t size);
    // The head holds the whole text.
    bool headIsAll() const { return ended_; }
    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::unique_ptr<ByteSource> owned_;
    ByteSource& inner_;
    std::string head_;
    std::size_t at_ = 0;  // bytes of the head handed out
    bool ended_ = false;
};

// How many bytes of a CSV text tell its separator.
inline constexpr std::size_t kSniffedBytes = 64 * 1024;

// A text that begins with a UTF-16 byte-order mark (FF FE or FE FF).
bool beginsWithUtf16Mark(std::string_view head);

// The separator of a CSV text whose first bytes are `head` (`whole`: they are
// all of it; otherwise the last record may be cut and is not counted): ';'
// or tab when each record (blank lines aside) splits on it into two fields or
// more and not each splits on ","; or when each splits on both but only it
// gives every record the same number of fields. None otherwise: "," stays.
//   "Date;Amount\n2024-01-02;-187,40\n"   -> ';'   (the header has no ",")
//   "a\tb\n1,5\t2\n"                       -> '\t'
//   "Date,Amount\n2024-01-02,10\n"         -> none
//   "x;1,5\ny;2,5\n"                       -> none  (both split each record in two)
//   "12,50\n3\n" / "10\n20\n"              -> none
std::optional<char> sniffDelimiter(std::string_view head, bool whole);

// A text as the command reads it, named `name` in messages: through
// --encoding's conversion where one is given, else as UTF-16 when it begins
// with a UTF-16 byte-order mark (a spreadsheet's "Unicode text"), else as
// it is (UTF-8; its byte-order mark is dropped as its lines or records are read).
std::unique_ptr<ByteSource> decodedSource(std::unique_ptr<ByteSource> raw, const CliOptions& options,
                                          const std::string& name);

// The separator of a CSV text: --delimiter's, else the one its head shows
// (sniffDelimiter), else ",".
char csvDelimiter(const CliOptions& options, PeekedSource& source);

// The note on a separator found so: "reading \";\"-separated fields;
// --delimiter=\";\" says so", "reading tab-separated fields; --delimiter=tab says so".
std::string delimiterNote(char delimiter);

}  // namespace quorvane::cli
