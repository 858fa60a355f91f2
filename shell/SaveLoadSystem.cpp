/*
 * Keeps the game's progress record in memory and on disk. OnAwake loads it into LocalStorage, and
 * the timer in Tick, the save event and Dispose all lead to the one Save method. The flags in
 * SaveRun outlive a single system, so what one scene learns about the file also governs the saves
 * of the next.
 */
#include "shell/SaveLoadSystem.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/base/ContextLocal.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Save::Systems {

using Framework::Data::DamagedSaveError;
using Framework::Data::SaveFormat;
using Framework::Data::Storage;
using Framework::Data::StorageError;
using Halcyra::Extensions::EventsExtensions;

namespace {

// What the saves of this run have met, across its scenes.
struct SaveRun {
    // The file could not be read: it may still hold the player's progress, so it is left alone.
    bool isWritingRefused = false;
    // The last write failed; the next success is logged.
    bool isFailing = false;
};

// The flags live outside the system because each scene has its own; as a member, a refused write
// would be forgotten at the next scene.
SaveRun& Run() {
    return Engine::ContextLocal<SaveRun>();
}

std::shared_ptr<GameData> Fresh() {
    return std::make_shared<GameData>();
}

}  // namespace

void SaveLoadSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<SaveDataEvent>(this);
}

void SaveLoadSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<SaveDataEvent>(this);
}

void SaveLoadSystem::Dispose() {
    SystemBase::Dispose();
    Save();
}

void SaveLoadSystem::OnAwake() {
    Load();
}

// The timer restarts from zero and drops the overshoot: 4.99 s plus a frame of 0.03 s gives 5.02,
// which saves and leaves 0, not 0.02.
void SaveLoadSystem::Tick() {
    _autoSaveElapsed += Engine::Time::UnscaledDeltaTime();
    if (_autoSaveElapsed < kAutoSaveInterval) return;
    _autoSaveElapsed = 0;
    Save();
}

void SaveLoadSystem::handleCallback(SaveDataEvent) {
    Save();
}

void SaveLoadSystem::Load() {
    // This is a reference to the shared slot, so assigning it publishes the record. A filled slot
    // means an earlier scene has loaded it, and reading again would discard progress not yet
    // written.
    std::shared_ptr<GameData>& kept = LocalStorage::GameData();
    if (kept) return;
    try {
        std::optional<GameData> loaded = Storage::Load<GameData>(SaveFormat::JSON);
        if (loaded) {
            kept = std::make_shared<GameData>(std::move(*loaded));
            return;
        }
        Engine::Log::Warning("[SaveLoadSystem] the save file holds no progress; starting afresh");
    } catch (const DamagedSaveError& e) {
        const std::string keptAt = e.KeptAt().empty() ? "in place" : "as " + e.KeptAt();
        Engine::Log::Warning("[SaveLoadSystem] the save file is damaged (" + std::string(e.what()) +
                             "); starting afresh, the damaged file is kept " + keptAt);
    } catch (const StorageError& e) {
        Run().isWritingRefused = true;
        Engine::Log::Error("[SaveLoadSystem] the save file cannot be read (" + std::string(e.what()) +
                           "); playing on without saving over it in this run");
    }
    // Reached by an empty, a damaged and an unreadable file alike. Only the unreadable one has set
    // isWritingRefused, so after the other two the next save writes this fresh record.
    kept = Fresh();
}

void SaveLoadSystem::Save() {
    const std::shared_ptr<GameData>& data = LocalStorage::GameData();
    SaveRun& run = Run();
    if (!data || run.isWritingRefused) return;
    try {
        Storage::Save(*data, SaveFormat::JSON);
        if (run.isFailing) Engine::Log::Info("[SaveLoadSystem] saving works again");
        run.isFailing = false;
    } catch (const StorageError& e) {
        // Storage has logged the failure itself; say once per streak what becomes of the progress.
        if (!run.isFailing)
            Engine::Log::Warning("[SaveLoadSystem] the progress could not be saved (" + std::string(e.what()) +
                                 "); it stays in memory and the next save tries again");
        // Set after the check above, so a streak is reported once: two failures and then a success
        // log one warning and one "works again".
        run.isFailing = true;
    }
}

}  // namespace Boltwick::Save::Systems
