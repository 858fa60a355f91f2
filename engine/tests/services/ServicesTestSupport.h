#pragma once
// Reading what the stand-ins left: the services log file and the in-memory record.
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "engine/storage/FileSystem.h"
#include "testing/TempDataFolder.h"

namespace Engine::ServicesTest {

inline std::string LogFileText(const Testing::TempDataFolder& data) {
    return FileSystem::Real().ReadAll(data.File(Services::ServiceLog::kFileName)).value_or("");
}

inline std::vector<std::string> LogFileLines(const Testing::TempDataFolder& data) {
    std::vector<std::string> lines;
    std::istringstream in(LogFileText(data));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The permission bits of the services log, or -1 when it is missing.
inline int LogFileMode(const Testing::TempDataFolder& data) {
    struct stat st {};
    if (::stat(data.File(Services::ServiceLog::kFileName).c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

// The recorded lines of one service, or of all.
inline std::vector<std::string> CallLines(const std::string& service = "") {
    std::vector<std::string> lines;
    for (const auto& c :
         service.empty() ? Services::ServiceLog::Calls() : Services::ServiceLog::Calls(service))
        lines.push_back(c.Line());
    return lines;
}

// The recorded names of one service's calls.
inline std::vector<std::string> CallNames(const std::string& service) {
    std::vector<std::string> names;
    for (const auto& c : Services::ServiceLog::Calls(service)) names.push_back(c.Name);
    return names;
}

}  // namespace Engine::ServicesTest
