#pragma once
// Watching a quorvane-cli process that a test has started and will signal:
// waiting for a condition, its output file, its end and a blocking call.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace quorvane::testing {

// Polls `done` every `poll` until it holds (true) or `limit` has passed (false).
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
             std::chrono::milliseconds poll = std::chrono::milliseconds(5));

bool fileHasBytes(const std::string& path);

// The process has ended (it is not reaped here: the runner waits for it).
bool hasEnded(pid_t pid);

// The process sleeps in a system call (a read or a write that blocks).
bool isBlocked(pid_t pid);

// The pipe that `reader` reads is full (more than 32 KiB unread: its 64 KiB
// are not always filled to the byte) and the process waits in its write.
bool pipeFullAndBlocked(int reader, pid_t pid);

// A FIFO of the test's own in the test's temporary folder, named
// `name`-PID, removed at the end.
class Fifo {
public:
    explicit Fifo(const std::string& name);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace quorvane::testing
