#pragma once
// A job's line of --jobs read as JSON, in two passes: a check that builds
// nothing (nlohmann's SAX interface, whose parser keeps its own stack on the
// heap), then the document. The check refuses what the document could not
// hold safely or would hold wrongly:
// - nesting deeper than kMostJobDepth arrays and objects: copying or freeing
//   a document recurses once per level, and a 1 MiB line can nest 500,000
//   levels (the stack of the thread is 8 MiB);
// - a key given twice in one object: the document would keep one of them
//   silently ("sum":"30","sum":"10"), where the command line refuses
//   "--sum" given twice.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvane::cli {

using JsonValue = nlohmann::ordered_json;

// The job's object counts as one level: {"id":[[1]]} nests 3 deep.
inline constexpr int kMostJobDepth = 64;

// What is wrong with the text of line `number` as a job's JSON, or nothing:
//   {"sum":"30"}                -> nothing
//   this is no JSON             -> "line 2 is no JSON"
//   {"id":[[...65 levels...]]}  -> "line 2 nests deeper than 64 arrays and objects"
//   {"sum":"30","sum":"10"}     -> "\"sum\" is given twice"
//   {"id":{"a":1,"a":2}}        -> "\"a\" is given twice in one object"
std::optional<std::string> jobLineProblem(std::string_view text, long number);

// The document of a text jobLineProblem has passed.
JsonValue jobDocument(std::string_view text);

}  // namespace quorvane::cli
