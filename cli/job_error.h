#pragma once
// What kind of failure a job's error is, for a front end that answers each
// kind in its own way (the Python module raises an exception class per
// kind). Read from the error of the job's result line, whose first message
// is the command's own:
//   "amount 2 \"x\" not added: 'x' is not a valid floating point value." -> Amount, row 2, text "x"
//   "amount 31 \"5\" not added: Maximum number of items reached"          -> Limit, row 31, text "5"
//   "--sum \"abc\": 'abc' is not a valid floating point value."            -> Amount, row 0, text "abc"
//   "the total of a combination, or its difference from the sum: Floating point overflow." -> Amount, row 0
//   "Please Enter a Sum value"                                             -> Sum
//   "sum 2 \"1000000000001\" cannot be searched: ..."                      -> Sum, row 2
//   "unknown option \"--frob\"", "\"csv\" is not an option of a job"       -> Option
//   "interrupted" -> Interrupted, "out of memory" -> Memory, "internal error: ..." -> Internal

#include <string>
#include <string_view>

namespace quorvane::cli {

enum class JobErrorKind { Option, Amount, Limit, Sum, Interrupted, Memory, Internal, Other };

struct JobErrorInfo {
    JobErrorKind kind = JobErrorKind::Other;
    long row = 0;      // the amount's (or the sum's) number from 1; 0 when none is named
    std::string text;  // the text the message quotes, its escapes undone ("" when none)
};

// `error`: the "error" of a result line; `ran`: the line has an "exit" (the
// command ran; without one the job was refused before it, an option error).
JobErrorInfo classifyJobError(std::string_view error, bool ran);

}  // namespace quorvane::cli
