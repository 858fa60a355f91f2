#include "testing/EngineContext.h"

#include <optional>
#include <string>

#include "engine/base/Application.h"
#include "engine/context/Context.h"
#include "testing/TempDataFolder.h"

namespace Engine::Testing {
namespace {
std::optional<Context> context;
}  // namespace

void StartEngine() {
    context.reset();
    context.emplace();
}

void EndEngine() { context.reset(); }

void ResetEngine() {
    const TempDataFolder* folder = TempDataFolder::Current();
    std::string path = folder ? folder->Path() : std::string();
    StartEngine();
    if (!path.empty()) Application::SetPersistentDataPath(path);
}

}  // namespace Engine::Testing
