/*
 * Sends a tagged line to standard error, the log file and the registered callbacks, with the
 * shared state in one LogState that the engine context holds and one mutex guards. Callbacks are
 * copied under the lock and run after it is released, so they can add or remove sinks without
 * deadlock. Listeners are called directly for lines logged on the main thread, while a worker's
 * line is queued until DeliverQueued hands it over. The main-thread mark lives outside the
 * context, so it can be read without one.
 */
#include "engine/base/Log.h"

#include "engine/base/BaseParts.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace Engine {
namespace {

struct LogState final : ContextPart {
    ~LogState() override {
        if (fileFd >= 0) ::close(fileFd);
    }
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    std::map<int, std::function<void(const LogMessage&)>> listeners;
    std::vector<LogMessage> queued;
    // Sinks and listeners draw from one counter, so no handle is in both maps, and the maps
    // iterate in order of registration.
    int nextHandle = 1;
    bool stderrEnabled = true;
    // -1 means no file is open, which is also what a failed open leaves behind.
    int fileFd = -1;
};

// Null while no context is live: lines then go to standard error only.
LogState* State() { return static_cast<LogState*>(Detail::PartOrNull(ContextSlot::Log)); }

std::atomic<std::thread::id> mainThreadId{};

// Loops because write may take only part of the line: if 4 of 10 bytes go out, p moves on by 4 and
// 6 are left. An interrupted call is repeated; on another error the rest of the line is dropped.
void WriteAll(int fd, const std::string& line) {
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace

// Must be called from inside a catch block: the bare throw raises the current exception again to
// find its type, and with none in flight it would terminate the program.
void LogCallbackException(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("[Engine] ") + where + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string("[Engine] ") + where + ": unknown exception");
    }
}

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void SetMainThread() { mainThreadId = std::this_thread::get_id(); }
// A default id belongs to no running thread, so after this IsMainThread is false on every thread.
void ClearMainThread() { mainThreadId = std::thread::id(); }
bool IsMainThread() { return mainThreadId.load() == std::this_thread::get_id(); }
bool HasMainThread() { return mainThreadId.load() != std::thread::id(); }

void Log::Write(LogType type, std::string_view text) {
    LogMessage message{type, std::string(text), {}};
    std::vector<Sink> sinks;
    std::vector<std::function<void(const LogMessage&)>> listeners;
    LogState* state = State();
    if (state == nullptr) {
        WriteAll(2, std::string(LogTypeName(type)) + ": " + message.Text + "\n");
        return;
    }
    {
        auto& s = *state;
        // Both writes stay under the lock, so lines from several threads are not mixed and come in
        // the same order in both outputs.
        std::lock_guard lock(s.mutex);
        std::string line = std::string(LogTypeName(type)) + ": " + message.Text + "\n";
        if (s.stderrEnabled) WriteAll(2, line);
        if (s.fileFd >= 0) WriteAll(s.fileFd, line);
        for (auto& [h, sink] : s.sinks) sinks.push_back(sink);
        if (IsMainThread()) {
            for (auto& [h, l] : s.listeners) listeners.push_back(l);
        } else if (!s.listeners.empty()) {
            // Queued only while a listener exists; otherwise the queue would grow with no one to
            // read it.
            s.queued.push_back(message);
        }
    }
    // A sink removed by another thread after the copy was made can still receive this message.
    for (auto& sink : sinks) sink(message);
    for (auto& l : listeners) {
        try {
            l(message);
        } catch (...) {
            // A failing listener must not recurse into the log it listens to.
        }
    }
}

void Log::PrintLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

int Log::AddSink(Sink sink) {
    auto& s = Detail::PartOf<LogState>(ContextSlot::Log);
    std::lock_guard lock(s.mutex);
    int h = s.nextHandle++;
    s.sinks[h] = std::move(sink);
    return h;
}

void Log::RemoveSink(int handle) {
    LogState* state = State();
    if (state == nullptr) return;
    auto& s = *state;
    std::lock_guard lock(s.mutex);
    s.sinks.erase(handle);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState* state = State();
    if (state == nullptr) return;
    auto& s = *state;
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void Log::SetLogFile(const std::string& path) {
    auto& s = Detail::PartOf<LogState>(ContextSlot::Log);
    std::lock_guard lock(s.mutex);
    if (s.fileFd >= 0) ::close(s.fileFd);
    s.fileFd = -1;
    if (!path.empty()) s.fileFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

int Log::AddMainThreadListener(std::function<void(const LogMessage&)> listener) {
    auto& s = Detail::PartOf<LogState>(ContextSlot::Log);
    std::lock_guard lock(s.mutex);
    int h = s.nextHandle++;
    s.listeners[h] = std::move(listener);
    return h;
}

void Log::RemoveMainThreadListener(int handle) {
    LogState* state = State();
    if (state == nullptr) return;
    auto& s = *state;
    std::lock_guard lock(s.mutex);
    s.listeners.erase(handle);
}

void Log::DeliverQueued() {
    std::vector<LogMessage> queued;
    std::vector<std::function<void(const LogMessage&)>> listeners;
    {
        LogState* state = State();
        if (state == nullptr) return;
        auto& s = *state;
        std::lock_guard lock(s.mutex);
        // The swap empties the shared queue in one step, so lines that workers log during delivery
        // wait for the next call. The listeners are those registered now, not those present when
        // the line was logged.
        queued.swap(s.queued);
        for (auto& [h, l] : s.listeners) listeners.push_back(l);
    }
    for (auto& m : queued)
        for (auto& l : listeners) {
            // Caught per call, so one failing listener does not keep the message from the others.
            try {
                l(m);
            } catch (...) {
            }
        }
}

namespace Detail {
std::unique_ptr<ContextPart> MakeLogPart() { return std::make_unique<LogState>(); }
}  // namespace Detail

}  // namespace Engine
