#pragma once
// Where the amounts are read from: standard input or a file, as bytes in
// chunks, with a read error reported as an error rather than as the end.

#include <cstddef>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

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

// A file descriptor read with read(2), interrupted reads retried; once the
// command has caught a signal (cli/interrupt.h) a read throws Interrupted. `name` is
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

// Opens the file `path` for reading; throws ReadError naming it.
std::unique_ptr<ByteSource> openFileSource(const std::string& path);

// "\"" + path + "\"": how messages name a file (a path of more than 64
// characters cut to its first 64 and "...").
std::string fileName(const std::string& path);

}  // namespace quorvane::cli
