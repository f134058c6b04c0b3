#pragma once
// Where the amounts are read from: standard input or a file, as bytes in
// chunks, with a read error reported as an error rather than as the end.

#include <cstddef>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvane::cli {

// A source that cannot be opened or read. what() is the whole message:
//   "cannot read standard input: Is a directory"
//   "cannot open \"ledger.csv\": No such file or directory"
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes into `buffer`; 0 only at the end. Throws ReadError.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// A file descriptor read with read(2), interrupted reads retried. `name` is
// how a message names it: "standard input" or "\"FILE\"".
class FdSource : public ByteSource {
public:
    FdSource(int fd, std::string name, bool owned);
    ~FdSource() override;
    FdSource(const FdSource&) = delete;
    FdSource& operator=(const FdSource&) = delete;
    std::size_t read(char* buffer, std::size_t size) override;

private:
    int fd_;
    std::string name_;
    bool owned_;
};

// A C++ stream (the in-process tests); a stream gone bad is a read error.
class StreamSource : public ByteSource {
public:
    StreamSource(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}
    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::istream& in_;
    std::string name_;
};

// The bytes of another source in another encoding, handed out as UTF-8 by
// iconv(3). `encoding` is iconv's name for it ("ISO-8859-1", "CP1252",
// "UTF-16"); `shown` how the user named it, `name` how messages name the
// source. UTF-16 must begin with its byte-order mark (FF FE or FE FF), which
// tells its byte order; it is not handed out. Throws ReadError for a byte
// sequence that is not text of the encoding, or a text ending inside a
// character:
//   "cannot read \"x.csv\" as cp1252: the byte \x81 at offset 7 is no cp1252 character"
//   Latin-1 "Betrag\n12,50 \xA4" -> "Betrag\n12,50 \xC2\xA4"
class IconvSource : public ByteSource {
public:
    IconvSource(std::unique_ptr<ByteSource> inner, const std::string& encoding, std::string shown, std::string name);
    ~IconvSource() override;
    IconvSource(const IconvSource&) = delete;
    IconvSource& operator=(const IconvSource&) = delete;
    std::size_t read(char* buffer, std::size_t size) override;

private:
    bool convertMore();
    [[noreturn]] void fail(const std::string& what) const;

    std::unique_ptr<ByteSource> inner_;
    void* converter_;         // iconv_t
    std::string shown_;
    std::string name_;
    bool needsMark_;          // UTF-16: the first two bytes must be a byte-order mark
    std::string in_;          // bytes read and not yet converted
    std::string out_;         // UTF-8 converted and not yet handed out
    std::size_t outAt_ = 0;
    long long consumed_ = 0;  // bytes of the source converted so far
    bool innerEnded_ = false;
};

// Opens the file `path` for reading; throws ReadError naming it.
std::unique_ptr<ByteSource> openFileSource(const std::string& path);

// "\"" + path + "\"": how messages name a file.
std::string fileName(const std::string& path);

}  // namespace quorvane::cli
