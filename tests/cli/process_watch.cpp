#include "tests/cli/process_watch.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace quorvane::testing {

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds poll) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

bool fileHasBytes(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

bool hasEnded(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

bool isBlocked(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && all[close + 2] == 'S';
}

bool pipeFullAndBlocked(int reader, pid_t pid) {
    int pending = 0;
    return ioctl(reader, FIONREAD, &pending) == 0 && pending > 32768 && isBlocked(pid);
}

Fifo::Fifo(const std::string& name) : path_(::testing::TempDir() + "/" + name + "-" + std::to_string(getpid())) {
    unlink(path_.c_str());
    if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

Fifo::~Fifo() { unlink(path_.c_str()); }

}  // namespace quorvane::testing
