/*
 * Ends the process when a contract check fails, reporting to standard error and then to the log.
 * The thread check feeds the same failure path, so both kinds of violation read alike.
 */
#include "engine/base/Assert.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace Engine::Detail {

void ContractFailed(const char* file, int line, const char* expr, std::string_view message) {
    std::string text = "contract violated: " + std::string(message) + " (" + expr + " at " + file + ":" +
                       std::to_string(line) + ")";
    // Straight to stderr first: the log itself may be what is broken.
    std::string lineText = "Assert: " + text + "\n";
    [[maybe_unused]] auto written = ::write(2, lineText.data(), lineText.size());
    // The message is already on standard error, so this keeps the log from printing it there
    // again.
    Log::SetStderrEnabled(false);
    Log::Write(LogType::Assert, "[Engine] " + text);
    std::abort();
}

void CheckMainThread(const char* file, int line, const char* what) {
    if (HasMainThread() && !IsMainThread())
        ContractFailed(file, line, "IsMainThread()", std::string(what) + " must be called on the main thread");
}

}  // namespace Engine::Detail
