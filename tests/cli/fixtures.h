#pragma once
// The readers' fixtures (tests/fixtures/readers) as the command's tests name
// them: their path, and the name a message gives a file.

#include <string>

#include "cli/byte_source.h"

namespace quorvane::testing {

inline std::string fixture(const std::string& file) { return std::string(QUORVANE_FIXTURES) + "/" + file; }
inline std::string shown(const std::string& file) { return quorvane::cli::fileName(fixture(file)); }

}  // namespace quorvane::testing
