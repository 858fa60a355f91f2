/*
 * Registers a log sink that copies messages into a list under a mutex, which the queries also
 * take, so threads may log while a test reads.
 */
#include "testing/LogCapture.h"

namespace Engine::Testing {

LogCapture::LogCapture() {
    Log::SetStderrEnabled(false);
    handle_ = Log::AddSink([this](const LogMessage& m) {
        std::lock_guard lock(mutex_);
        messages_.push_back(m);
    });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it goes before the members do; later messages
    // would otherwise be written to a dead list.
    Log::RemoveSink(handle_);
    Log::SetStderrEnabled(true);
}

std::vector<LogMessage> LogCapture::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

int LogCapture::Count(LogType type, const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& m : messages_)
        if (m.Type == type && m.Text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& m : messages_)
        if (m.Text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace Engine::Testing
