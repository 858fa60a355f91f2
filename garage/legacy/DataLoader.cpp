/*
 * Loads the owned-car list on waking and shares it. Awake builds the path, lets ReadCars turn the
 * file into a record or nothing, puts the test list in place of nothing, then copies the result to
 * the controller.
 */
#include "garage/legacy/DataLoader.h"

#include <exception>

#include <fmt/format.h>

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "garage/legacy/GarageController.h"

namespace {

// A missing file returns quietly, while a failed read or parse adds a warning; the caller treats
// the three alike.
std::optional<GarageCars> ReadCars(const std::string& path) {
    if (!Engine::File::Exists(path)) return std::nullopt;
    std::optional<std::string> text = Engine::File::ReadAllText(path);
    if (!text) {
        Engine::Log::Warning(fmt::format("[DataLoader] {} could not be read", path));
        return std::nullopt;
    }
    try {
        return Engine::Json::ParseRecord<GarageCars>(*text);
    } catch (const std::exception& e) {
        Engine::Log::Warning(fmt::format("[DataLoader] {} does not hold the car list: {}", path, e.what()));
        return std::nullopt;
    }
}

}  // namespace

void DataLoader::Awake() {
    SavePath = Engine::Application::PersistentDataPath() + "/" + kFileName;
    garageCars = ReadCars(SavePath);
    if (!garageCars) {
        Engine::Log::Error("No SaveFile!");
        garageCars = GarageCars{{Cars::oldR6, Cars::newR6, Cars::oldR6}};
    }
    // The controller has to be awake by now; one that wakes later gets nothing from here.
    if (GarageController* controller = GarageController::Instance())
        controller->Cars = *garageCars;
    else
        Engine::Log::Warning("[DataLoader] no GarageController has woken; the cars are kept here");
}
