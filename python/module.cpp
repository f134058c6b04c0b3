// quorvane._quorvane: the job runner of quorvane-cli as Python calls. Every
// search is one job run on a thread of its own (cli/job_run.h); the calling
// thread waits for it without the GIL, in steps of 20 ms, between which it
// lets Python act on signals, so Ctrl+C (KeyboardInterrupt) stops a search
// within about 20 ms plus the search's own next pause (about 10 ms).
// What is Python's own (the arguments, the Match objects, the exceptions)
// is in quorvane/__init__.py.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <optional>
#include <string>
#include <tuple>

#include "cli/job_error.h"
#include "cli/job_run.h"

namespace py = pybind11;
using quorvane::cli::JobRun;

namespace {

constexpr std::chrono::milliseconds kSignalPoll{20};

// The next listed object of `run` as JSON text, or none once the job has
// ended. Raises what a signal handler raised (KeyboardInterrupt), the
// search stopped.
std::optional<std::string> nextListed(JobRun& run) {
    std::string line;
    for (;;) {
        JobRun::Step step;
        {
            py::gil_scoped_release unlocked;
            step = run.next(line, kSignalPoll);
        }
        if (step == JobRun::Step::Listed) return line;
        if (step == JobRun::Step::Done) return std::nullopt;
        if (PyErr_CheckSignals() != 0) {
            run.stop();
            throw py::error_already_set();
        }
    }
}

// The whole result line of one job, as --jobs writes it.
std::string jobResult(long number, const std::string& text) {
    JobRun run(number, text, JobRun::Listed::InResult);
    while (nextListed(run)) {
    }
    return run.result();
}

const char* kindName(quorvane::cli::JobErrorKind kind) {
    using quorvane::cli::JobErrorKind;
    switch (kind) {
    case JobErrorKind::Option: return "option";
    case JobErrorKind::Amount: return "amount";
    case JobErrorKind::Limit: return "limit";
    case JobErrorKind::Sum: return "sum";
    case JobErrorKind::Interrupted: return "interrupted";
    case JobErrorKind::Memory: return "memory";
    case JobErrorKind::Internal: return "internal";
    case JobErrorKind::Other: break;
    }
    return "other";
}

}  // namespace

PYBIND11_MODULE(_quorvane, m) {
    m.doc() = "The job runner of quorvane-cli, called from Python (see the quorvane package).";

    py::class_<JobRun>(m, "JobRun",
                       "One job (a JSON object as text) run on a thread of its own; its listed objects "
                       "(matches, the sums of a statement) are taken one at a time with next().")
        .def(py::init<long, std::string>(), py::arg("number"), py::arg("text"))
        .def("next", &nextListed,
             "The next listed object as JSON text, or None once the job has ended. The search waits "
             "at each listed object until it is asked for the next.")
        .def("result", &JobRun::result,
             "After next() gave None: the job's result line, without the listed objects handed over.")
        .def("stop", &JobRun::stop, "Ends the job's search at its next pause.");

    m.def("job_result", &jobResult, py::arg("number"), py::arg("text"),
          "The result line quorvane-cli --jobs writes for line NUMBER holding TEXT.");
    m.def(
        "classify_error",
        [](const std::string& error, bool ran) {
            const quorvane::cli::JobErrorInfo info = quorvane::cli::classifyJobError(error, ran);
            return std::make_tuple(std::string(kindName(info.kind)), info.row, info.text);
        },
        py::arg("error"), py::arg("ran"),
        "The kind of a job's error (option, amount, limit, sum, interrupted, memory, internal, other), "
        "the row it names (0 for none) and the text it quotes.");
}
