#include "cli/byte_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/interrupt.h"
#include "cli/terminal_text.h"

namespace quorvane::cli {

std::string fileName(const std::string& path) { return quotedText(path); }

FdSource::FdSource(int fd, std::string name, bool owned) : fd_(fd), name_(std::move(name)), owned_(owned) {}

FdSource::~FdSource() {
    if (owned_) ::close(fd_);
}

std::size_t FdSource::read(char* buffer, std::size_t size) {
    for (;;) {
        // A signal ends the reading, between chunks or in a read that blocks.
        if (InterruptGuard::received() != 0) throw Interrupted();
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

std::unique_ptr<ByteSource> openFileSource(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ReadError("cannot open " + fileName(path) + ": " + std::strerror(errno));
    return std::make_unique<FdSource>(fd, fileName(path), true);
}

}  // namespace quorvane::cli
