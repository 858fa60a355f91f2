#pragma once
// Tagged log lines with pluggable sinks. Safe to call from any thread. Sinks, listeners and the
// log file belong to the engine context; with no live context a line goes to standard error only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct LogMessage {
    LogType Type = LogType::Log;
    std::string Text;
    std::string StackTrace;
};

class Log {
public:
    // Writes one line to every sink. By convention the text starts with a bracketed tag.
    static void Write(LogType type, std::string_view text);
    static void Info(std::string_view text) { Write(LogType::Log, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Exception(std::string_view text) { Write(LogType::Exception, text); }

    // A plain line to standard output, not part of the log.
    static void PrintLine(std::string_view text);

    // Sinks receive every message on the thread that logged it; they must be thread-safe.
    using Sink = std::function<void(const LogMessage&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);

    // Standard error is a sink that is on by default; tests that capture turn it off.
    static void SetStderrEnabled(bool enabled);
    // Appends every line to this file (owner-only); empty turns the file sink off.
    static void SetLogFile(const std::string& path);

    // Main-loop subscribers: called on the main thread; lines logged on workers are queued
    // and delivered at the next update tick (see DeliverQueued).
    static int AddMainThreadListener(std::function<void(const LogMessage&)> listener);
    static void RemoveMainThreadListener(int handle);
    // Called by the player loop's update tick.
    static void DeliverQueued();
};

// Marks the calling thread as the main thread; the engine context does this when it is made, and
// clears the mark when it ends.
void SetMainThread();
void ClearMainThread();
bool IsMainThread();
// Whether a main thread is marked at all (no live context: none is).
bool HasMainThread();

}  // namespace Engine
