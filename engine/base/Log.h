#pragma once
// Tagged log lines with pluggable sinks. Safe to call from any thread.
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
    // Drops every sink and listener but the standard error one (engine reset in tests).
    static void Reset();
};

// Marks the calling thread as the main thread; the player loop does this when it is made.
void SetMainThread();
bool IsMainThread();

}  // namespace Engine
