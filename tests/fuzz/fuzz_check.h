#pragma once
// What a fuzz target does when a property fails: says which and what it saw
// on standard error, then aborts, so that libFuzzer keeps the input as the
// reproducer and the run fails.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvane::fuzz {

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

// The text with every byte outside printable ASCII as \xNN, for the failure message.
inline std::string visible(const std::string& text) {
    std::string out;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out;
}

}  // namespace quorvane::fuzz
