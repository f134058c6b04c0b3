#pragma once
// Standard output through one large buffer: the matches of a long search go
// out in a few big writes instead of one system call per line or per match.
// A failed write is remembered (errno), nothing more is written after it,
// and the stream it feeds goes bad. A write a signal interrupts goes on
// until the signal's grace period is over (see cli/interrupt.h); then what
// is left unwritten is dropped (EINTR).

#include <cstddef>
#include <memory>
#include <streambuf>

namespace quorvane::cli {

class FdOutputBuffer : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd, std::size_t size = 256 * 1024);
    ~FdOutputBuffer() override;
    FdOutputBuffer(const FdOutputBuffer&) = delete;
    FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

    // The errno of the first failed write (EPIPE, ENOSPC, EBADF, EIO, ...), 0 while none failed.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool writeOut(const char* data, std::size_t size);
    bool drain();

    int fd_;
    // Left uninitialised: a page of it is touched only when output reaches it
    // (zeroing the 320 KiB of both buffers cost 80 fresh pages, about 1 ms
    // of every run, most of which writes a few lines).
    std::unique_ptr<char[]> buffer_;
    std::size_t size_;
    int error_ = 0;
};

}  // namespace quorvane::cli
