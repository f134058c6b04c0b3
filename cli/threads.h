#pragma once
// How many threads quorvane-cli works on: --threads=N, else every core the
// process may run on.

namespace quorvane::cli {

// The number of cores in the process's CPU affinity mask (sched_getaffinity:
// `taskset -c 0,2` gives 2), else what the library reports, at least 1.
int usableCores();

// The most --threads takes.
inline constexpr int kMostThreads = 1024;

}  // namespace quorvane::cli
