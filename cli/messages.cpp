#include "cli/messages.h"

#include <cstring>

#include "cli/interrupt.h"
#include "cli/terminal_text.h"

namespace quorvane::cli {

const std::string kMessagePrefix = std::string(kProgramName) + ": ";

std::string shownMessage(const AmountError& error) {
    std::string message = error.what();
    if (const auto* conversion = dynamic_cast<const ConversionError*>(&error)) {
        const std::string& text = conversion->text();
        if (std::size_t at = message.find(text); at != std::string::npos) {
            message.replace(at, text.size(), shortened(text, kShownTextLength));
        }
    }
    return messageForDisplay(message);
}

void Messages::say(const std::string& text) {
    progress_.clear();
    if (!io_.errSharesOut) io_.out.flush();
    std::string line = kMessagePrefix;
    line += escapeControls(text);
    line += '\n';
    io_.err.write(line.data(), static_cast<std::streamsize>(line.size()));
    const auto now = std::chrono::steady_clock::now();
    if (io_.errIsTerminal || now - lastFlush_ >= kMessageFlushInterval) {
        io_.err.flush();
        lastFlush_ = now;
    }
}

int Messages::writeFailure() {
    const int error = io_.outError ? io_.outError() : 0;
    say("cannot write standard output" + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
    return kExitFailure;
}

int Messages::interrupted(int signal) {
    InterruptGuard::beginGracePeriod();
    say("interrupted");
    return kExitSignalBase + signal;
}

}  // namespace quorvane::cli
