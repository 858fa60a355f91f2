/*
 * Keeps the engine context of the running test in one file-level slot and replaces it in place. A
 * restart pauses the registered guards, swaps the context, puts the data folder back and resumes
 * the guards.
 */
#include "testing/EngineContext.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Application.h"
#include "engine/context/Context.h"
#include "testing/TempDataFolder.h"

namespace Engine::Testing {
namespace {
std::optional<Context> context;

struct Guard {
    std::function<void()> pause, resume;
};
std::map<int, Guard> guards;
int nextGuard = 1;
}  // namespace

void StartEngine() {
    context.reset();
    context.emplace();
}

void EndEngine() { context.reset(); }

void ResetEngine() {
    const TempDataFolder* folder = TempDataFolder::Current();
    std::string path = folder ? folder->Path() : std::string();
    // Guards run in the order they were added, since ids only grow; a callback that removed its
    // own guard here would break the loop.
    for (auto& [id, guard] : guards) guard.pause();
    StartEngine();
    if (!path.empty()) Application::SetPersistentDataPath(path);
    for (auto& [id, guard] : guards) guard.resume();
}

int AddResetGuard(std::function<void()> pause, std::function<void()> resume) {
    const int id = nextGuard++;
    guards.emplace(id, Guard{std::move(pause), std::move(resume)});
    return id;
}

void RemoveResetGuard(int id) { guards.erase(id); }

}  // namespace Engine::Testing
