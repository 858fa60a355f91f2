#pragma once
// Captures log lines for the life of the object and keeps them off standard error.
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace Engine::Testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    std::vector<LogMessage> Messages() const;
    // Lines of this type whose text contains the fragment.
    int Count(LogType type, const std::string& fragment = "") const;
    bool Contains(const std::string& fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogMessage> messages_;
    int handle_;
};

}  // namespace Engine::Testing
