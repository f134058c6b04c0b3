#include "cli/byte_source.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvane::cli {

std::string fileName(const std::string& path) { return "\"" + path + "\""; }

FdSource::FdSource(int fd, std::string name, bool owned) : fd_(fd), name_(std::move(name)), owned_(owned) {}

FdSource::~FdSource() {
    if (owned_) ::close(fd_);
}

std::size_t FdSource::read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        throw ReadError("cannot read " + name_ + ": " + std::strerror(errno));
    }
}

std::size_t StreamSource::read(char* buffer, std::size_t size) {
    if (in_.bad()) throw ReadError("cannot read " + name_);
    in_.read(buffer, static_cast<std::streamsize>(size));
    if (in_.bad()) throw ReadError("cannot read " + name_);
    return static_cast<std::size_t>(in_.gcount());
}

namespace {
constexpr std::size_t kChunk = 64 * 1024;
iconv_t asIconv(void* converter) { return static_cast<iconv_t>(converter); }
}  // namespace

IconvSource::IconvSource(std::unique_ptr<ByteSource> inner, const std::string& encoding, std::string shown,
                         std::string name)
    : inner_(std::move(inner)),
      converter_(iconv_open("UTF-8", encoding.c_str())),
      shown_(std::move(shown)),
      name_(std::move(name)),
      needsMark_(encoding == "UTF-16") {
    if (converter_ == reinterpret_cast<void*>(-1)) {
        throw ReadError("cannot read " + name_ + " as " + shown_ + ": " + std::strerror(errno));
    }
}

IconvSource::~IconvSource() { iconv_close(asIconv(converter_)); }

void IconvSource::fail(const std::string& what) const {
    throw ReadError("cannot read " + name_ + " as " + shown_ + ": " + what);
}

std::size_t IconvSource::read(char* buffer, std::size_t size) {
    while (outAt_ == out_.size()) {
        out_.clear();
        outAt_ = 0;
        if (!convertMore()) return 0;
    }
    const std::size_t n = std::min(size, out_.size() - outAt_);
    std::memcpy(buffer, out_.data() + outAt_, n);
    outAt_ += n;
    return n;
}

// Reads a chunk of the source and converts what of it is whole characters;
// false at the end of the source with nothing left.
bool IconvSource::convertMore() {
    if (!innerEnded_) {
        std::string chunk(kChunk, '\0');
        const std::size_t got = inner_->read(chunk.data(), chunk.size());
        in_.append(chunk.data(), got);
        innerEnded_ = got == 0;
    }
    if (needsMark_ && (in_.size() >= 2 || innerEnded_)) {
        const bool mark = in_.starts_with("\xFF\xFE") || in_.starts_with("\xFE\xFF");
        if (!mark) fail("UTF-16 text begins with a byte-order mark; without one, name its byte order: "
                        "--encoding=utf-16le or --encoding=utf-16be");
        needsMark_ = false;
    }
    if (needsMark_) return true;
    if (in_.empty()) return !innerEnded_;
    // UTF-8 takes at most 3 bytes for each byte of Latin-1 or CP1252 and at
    // most 2 for each of UTF-16 (4 for a surrogate pair of 4 bytes).
    out_.resize(in_.size() * 3 + 4);
    char* from = in_.data();
    std::size_t fromLeft = in_.size();
    char* to = out_.data();
    std::size_t toLeft = out_.size();
    const std::size_t result = iconv(asIconv(converter_), &from, &fromLeft, &to, &toLeft);
    const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
    out_.resize(out_.size() - toLeft);
    const std::size_t done = in_.size() - fromLeft;
    consumed_ += static_cast<long long>(done);
    in_.erase(0, done);
    if (error == EILSEQ) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(in_[0]));
        fail(std::string("the byte ") + hex + " at offset " + std::to_string(consumed_) + " is no " + shown_ +
             " character");
    }
    if (innerEnded_ && !in_.empty()) fail("the text ends inside a character");
    return true;
}

std::unique_ptr<ByteSource> openFileSource(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ReadError("cannot open " + fileName(path) + ": " + std::strerror(errno));
    return std::make_unique<FdSource>(fd, fileName(path), true);
}

}  // namespace quorvane::cli
