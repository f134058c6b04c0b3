#pragma once
// One job of a batch run on a thread of its own, its listed objects handed
// over one at a time as the command writes them: the lazy search of the
// Python module. The search waits at each listed object until the caller
// asks for the next, so taking the first match costs one match, and a
// caller that stops early stops the search at its next event pause (about
// every 10 ms of search work). Counting and the nearest combinations cannot
// stop at a pause: asked to stop, they end on their own thread, unwaited.
//
//   JobRun run(1, R"({"amounts":["10","20","30"],"sum":"30"})");
//   run.next(line, 20ms) -> Listed, line {"match":1,"combination":4,...}
//   run.next(line, 20ms) -> Listed, line {"match":2,"combination":3,...}
//   run.next(line, 20ms) -> Done; run.result() {"job":1,"exit":0,"matches":[],"summary":{...}}

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace quorvane::cli {

class JobRun {
public:
    // Where the listed objects go: handed over one at a time by next(), or
    // kept in the result line, which is then the one --jobs writes.
    enum class Listed { HandedOver, InResult };
    // Takes the job of line `number` holding `text` (as startJob does); the
    // command starts at the first next().
    JobRun(long number, std::string_view text, Listed listed = Listed::HandedOver);
    // Stops the command when it still runs; does not wait for it.
    ~JobRun();
    JobRun(const JobRun&) = delete;
    JobRun& operator=(const JobRun&) = delete;

    enum class Step {
        Listed,   // `line` holds the next listed object (a match, a sum's result)
        Done,     // the command has ended: result() holds its result line
        Waiting,  // nothing yet within `wait`: ask again
    };
    // The next listed object, waiting up to `wait` for it.
    Step next(std::string& line, std::chrono::milliseconds wait);
    // Ends the command at its next check, as SIGINT ends quorvane-cli.
    void stop();
    // After Done: the job's result line as --jobs writes it; with the listed
    // objects handed over, without them ("matches":[] or "sums":[]).
    const std::string& result() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace quorvane::cli
