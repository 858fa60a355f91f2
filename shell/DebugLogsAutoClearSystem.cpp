/*
 * Counts unscaled time in DataLogs and asks for one record to be removed whenever the delay has
 * passed. The switch arrives as an event and is stored in DataLogs too. The removal goes out as an
 * event, so this system never edits the list itself.
 */
#include "shell/DebugLogsAutoClearSystem.h"

#include "engine/core/Time.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Debuging {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void DebugLogsAutoClearSystem::Activate() {
    _dataLogs = Core::Get<DataLogs>();
    EventsExtensions::ListenGlobalEvent<DebugSetAutoClearEvent>(this);
}

void DebugLogsAutoClearSystem::Deactivate() {
    _dataLogs = nullptr;
    EventsExtensions::UnlistenGlobalEvent<DebugSetAutoClearEvent>(this);
}

void DebugLogsAutoClearSystem::handleCallback(DebugSetAutoClearEvent arguments) {
    if (_dataLogs != nullptr) _dataLogs->IsAutoClear.SetValue(arguments.Value);
}

void DebugLogsAutoClearSystem::Tick() {
    // While switched off the elapsed time is kept, so switching on again continues the count.
    if (_dataLogs == nullptr || !_dataLogs->IsAutoClear.Value()) return;
    _dataLogs->ClearElapsedTime.SetValue(_dataLogs->ClearElapsedTime.Value() +
                                         Engine::Time::UnscaledDeltaTime());
    if (_dataLogs->ClearElapsedTime.Value() < _dataLogs->ClearDelayTime.Value()) return;
    // The overshoot is dropped: with a delay of 10, reaching 10.3 starts again from 0.
    _dataLogs->ClearElapsedTime.SetValue(0.0f);
    const auto& logs = _dataLogs->DebugLogs;
    const DebugLog newest = logs.Count() > 0 ? logs[logs.Count() - 1] : DebugLog{};
    EventsExtensions::SendGlobalEvent(this, DebugRemoveLogEvent{newest});
}

}  // namespace Boltwick::Debuging
