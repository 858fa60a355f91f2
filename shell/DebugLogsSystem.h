#pragma once
// Fills DataLogs from the engine log while active and applies the add, remove and clear events.
// A record that arrives while the list's own hearers react to a new one (a line the log panel
// logs as it redraws, say) is not listed: listing it would make them react again without end. A
// line left out so still reaches the log's other sinks.
#include "engine/base/Log.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DebugLog.h"

namespace Boltwick::Debuging {

class DebugLogsSystem : public Halcyra::Managers::SystemBase,
                        public Halcyra::IAwake,
                        public Halcyra::IListen<DebugAddLogEvent>,
                        public Halcyra::IListen<DebugRemoveLogEvent>,
                        public Halcyra::IListen<DebugClearLogsEvent> {
public:
    // Takes the DataLogs of the current Core.
    void OnAwake() override;
    // Listens to the three events and to the engine log.
    void Activate() override;
    ~DebugLogsSystem() override;
    void Deactivate() override;
    void handleCallback(DebugAddLogEvent arguments) override;
    void handleCallback(DebugRemoveLogEvent arguments) override;
    void handleCallback(DebugClearLogsEvent arguments) override;

private:
    void Append(DebugLog log);

    // Registered in the same Core, so it lives as long as this system does.
    DataLogs* _dataLogs = nullptr;
    int _logListener = 0;
    bool _isAppending = false;
};

}  // namespace Boltwick::Debuging
