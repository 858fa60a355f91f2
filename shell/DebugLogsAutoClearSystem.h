#pragma once
// Thins the log list while DataLogs.IsAutoClear holds: every ClearDelayTime seconds of real time
// it asks for the newest record to go, so a list that keeps filling stays readable at its old end.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DebugLog.h"

namespace Boltwick::Debuging {

class DebugLogsAutoClearSystem : public Halcyra::Managers::SystemBase,
                                 public Halcyra::ITick,
                                 public Halcyra::IListen<DebugSetAutoClearEvent> {
public:
    // Takes the DataLogs of the current Core and listens.
    void Activate() override;
    // Forgets DataLogs and stops listening.
    void Deactivate() override;
    void Tick() override;
    // Switches the thinning on or off.
    void handleCallback(DebugSetAutoClearEvent arguments) override;

private:
    DataLogs* _dataLogs = nullptr;
};

}  // namespace Boltwick::Debuging
