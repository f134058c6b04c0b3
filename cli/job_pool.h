#pragma once
// A batch of jobs on several threads, the results written in input order.
// The lines are read on the calling thread and handed out one at a time;
// each job runs whole on one thread, which makes its result text with state
// of its own; a writer thread writes the results in the order of the lines,
// each as soon as it and all before it are done, also while the reader waits
// for the next line (a job typed on a terminal gets its result at once). At
// most a few jobs per thread are read ahead of the next one to write, so a
// batch of any length takes the memory of those few.
//
// The result of each line is what `job` gives it alone, so the output is
// the same for any number of threads:
//   lines "a", "b", "c", job = upper case, 3 threads -> writes "A", "B", "C"
// The threads started block every signal: a signal reaches the calling
// thread, as without threads. When `stop` says so (it is asked before each
// line is read), no more lines are read; the jobs under way finish and are
// written.

#include <functional>
#include <string>

#include "cli/line_reader.h"

namespace quorvane::cli {

// One job line -> its result text (with its line end). Called on any thread,
// for several lines at once: it must share nothing that changes.
using JobFunction = std::function<std::string(const Line& line)>;

// The next line into `line`; false at the end. May throw (ReadError).
using NextLine = std::function<bool(Line& line)>;

// Writes one result; false when the output failed and the batch should end.
// Called on the writer thread (one at a time, in order) where there are
// several threads.
using WriteResult = std::function<bool(const std::string& result)>;

// Runs the jobs of every line `next` gives on up to `threads` threads (1:
// each in turn on the calling thread, as a loop would). What `next` throws
// is thrown again once the results of the lines before it are written;
// what `job` throws goes out the same way at its line.
void runJobsInOrder(const NextLine& next, const JobFunction& job, const WriteResult& write, int threads,
                    const std::function<bool()>& stop = {});

}  // namespace quorvane::cli
