#include "cli/fd_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/interrupt.h"

namespace quorvane::cli {

FdOutputBuffer::FdOutputBuffer(int fd, std::size_t size) : fd_(fd), buffer_(new char[size]), size_(size) {
    setp(buffer_.get(), buffer_.get() + size_);
}

FdOutputBuffer::~FdOutputBuffer() { drain(); }

bool FdOutputBuffer::writeOut(const char* data, std::size_t size) {
    while (size > 0 && error_ == 0) {
        const bool signalled = InterruptGuard::received() != 0;
        if (signalled) InterruptGuard::beginGracePeriod();
        ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            // Blocked past the grace period: the reader has stopped reading.
            if (errno == EINTR && !(signalled && InterruptGuard::graceOver())) continue;
            error_ = errno;
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return error_ == 0;
}

bool FdOutputBuffer::drain() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    bool ok = pending == 0 || writeOut(pbase(), pending);
    setp(buffer_.get(), buffer_.get() + size_);  // after a failure, what was pending is dropped
    return ok && error_ == 0;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FdOutputBuffer::sync() { return drain() ? 0 : -1; }

std::streamsize FdOutputBuffer::xsputn(const char* s, std::streamsize n) {
    if (error_ != 0) return 0;
    const auto size = static_cast<std::size_t>(n);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    if (size <= room) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    // Larger than what is left: what is pending goes first, then this text
    // goes into the buffer or, when it is larger than the buffer, out directly.
    if (!drain()) return 0;
    if (size <= size_) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    return writeOut(s, size) ? n : 0;
}

}  // namespace quorvane::cli
