/*
 * Fills the DataLogs list from the engine log and from DebugAddLogEvent, both by way of Append.
 * Removing and clearing arrive as events and act on the list directly. OnAwake must find DataLogs
 * first, as without it the handlers do nothing.
 */
#include "shell/DebugLogsSystem.h"

#include <utility>

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Debuging {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void DebugLogsSystem::OnAwake() {
    _dataLogs = Core::Get<DataLogs>();
}

DebugLogsSystem::~DebugLogsSystem() {
    // A Core dropped without its disposal (an engine reset) must not leave the log calling here.
    if (_logListener != 0) Engine::Log::RemoveMainThreadListener(_logListener);
}

void DebugLogsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<DebugAddLogEvent>(this);
    EventsExtensions::ListenGlobalEvent<DebugRemoveLogEvent>(this);
    EventsExtensions::ListenGlobalEvent<DebugClearLogsEvent>(this);
    // Zero means no listener is held. A second Activate keeps the existing one, since two would
    // store each line twice.
    if (_logListener != 0) return;
    _logListener = Engine::Log::AddMainThreadListener([this](const Engine::LogMessage& message) {
        Append(DebugLog{message.Type, message.Text, message.StackTrace});
    });
}

void DebugLogsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<DebugAddLogEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<DebugRemoveLogEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<DebugClearLogsEvent>(this);
    if (_logListener != 0) Engine::Log::RemoveMainThreadListener(_logListener);
    _logListener = 0;
}

void DebugLogsSystem::handleCallback(DebugAddLogEvent arguments) {
    Append(std::move(arguments.Value));
}

void DebugLogsSystem::handleCallback(DebugRemoveLogEvent arguments) {
    // Matches by type, text and stack trace together, so of several equal records just the first
    // goes.
    if (_dataLogs != nullptr) _dataLogs->DebugLogs.Remove(arguments.Value);
}

void DebugLogsSystem::handleCallback(DebugClearLogsEvent) {
    if (_dataLogs != nullptr) _dataLogs->DebugLogs.Clear();
}

void DebugLogsSystem::Append(DebugLog log) {
    // Adding notifies the list's observers, and a line they log may lead back here. Such a line is
    // dropped, which stops the log from feeding itself endlessly.
    if (_dataLogs == nullptr || _isAppending) return;
    _isAppending = true;
    // Resets the flag even if an observer throws during Add.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_isAppending};
    _dataLogs->DebugLogs.Add(std::move(log));
}

}  // namespace Boltwick::Debuging
