#pragma once
// The in-game list of the engine's log lines, for developer builds: one line's record, the list
// in a scene's Core, and the global events that change it.
#include <string>

#include "engine/base/Log.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Debuging {

struct DebugLog {
    Engine::LogType Type = Engine::LogType::Error;
    std::string Log;
    std::string Stacktrace;

    bool operator==(const DebugLog&) const = default;
};

class DataLogs final : public Components::DataComponent<DataLogs> {
public:
    // Oldest first. Unbounded: the list exists in developer builds only.
    Engine::ReactiveCollection<DebugLog> DebugLogs;
    Engine::ReactiveProperty<bool> IsAutoClear{false};
    // Seconds of real time between two thinnings while IsAutoClear holds.
    Engine::ReactiveProperty<float> ClearDelayTime{10.0f};
    Engine::ReactiveProperty<float> ClearElapsedTime{0.0f};
};

// Appends the record. Nothing in the game sends it: the list fills from the engine log.
struct DebugAddLogEvent {
    DebugLog Value;
};

// Removes the first record equal to Value; none equal, nothing happens.
struct DebugRemoveLogEvent {
    DebugLog Value;
};

struct DebugClearLogsEvent {};

struct DebugSetAutoClearEvent {
    bool Value = false;
};

}  // namespace Boltwick::Debuging
