/*
 * Makes fresh log data and its two systems for the holder it is given.
 */
#include "shell/DebugLogPack.h"

#include <memory>

#include "framework/core/IComponentHolder.h"
#include "shell/DebugLog.h"
#include "shell/DebugLogsAutoClearSystem.h"
#include "shell/DebugLogsSystem.h"

namespace Boltwick::Debuging {

void DebugLogPack::Link(::Components::IComponentHolder* componentHolder) {
    if (componentHolder == nullptr) return;
    // DataLogs goes in first: DebugLogsSystem looks it up in OnAwake and DebugLogsAutoClearSystem
    // in Activate.
    componentHolder->Add<DataLogs>(std::make_shared<DataLogs>());
    componentHolder->Add<DebugLogsSystem>(std::make_shared<DebugLogsSystem>());
    componentHolder->Add<DebugLogsAutoClearSystem>(std::make_shared<DebugLogsAutoClearSystem>());
}

}  // namespace Boltwick::Debuging
