#pragma once
// Reads the save file once per run, into LocalStorage::GameData, and writes it every 5 s of real
// time (a paused game too), on every SaveDataEvent and when the scene ends. Registered early in
// every scene, before any system that reads the record when it wakes; the scene-end save runs
// after the systems registered later have copied their data in (they are disposed first).
//
// The progress on disk is never lost to a bad file or a bad disk:
//  - a damaged save (set aside by Storage), an empty one or the JSON null: a fresh record;
//  - a save file that exists but cannot be read: a fresh record, and no save writes over that
//    file for the rest of the run (logged once);
//  - a failed write: logged, the record stays in memory and the next trigger tries again; the
//    failure never reaches the frame's other systems, the event's sender or the scene's teardown.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/SaveEvents.h"

namespace Boltwick::Save::Systems {

class SaveLoadSystem : public Halcyra::Managers::SystemBase,
                       public Halcyra::IAwake,
                       public Halcyra::ITick,
                       public Halcyra::IListen<SaveDataEvent> {
public:
    // Seconds of real time between two autosaves.
    static constexpr float kAutoSaveInterval = 5.0f;

    void Activate() override;
    void Deactivate() override;
    // Stops listening, then saves.
    void Dispose() override;
    void OnAwake() override;
    void Tick() override;
    void handleCallback(SaveDataEvent arguments) override;

private:
    void Load();
    void Save();

    float _autoSaveElapsed = 0;
};

}  // namespace Boltwick::Save::Systems
