#pragma once
// The in-game log list as one piece a scene's starter object can carry: when the starter links its
// wrappers it adds a new DataLogs, then DebugLogsSystem, then DebugLogsAutoClearSystem.
#include "framework/entities/ComponentWrapper.h"

namespace Boltwick::Debuging {

class DebugLogPack final : public Framework::Components::ComponentWrapper<> {
public:
    DebugLogPack() = default;
    DebugLogPack(const DebugLogPack&) = default;

    // A null holder gets nothing.
    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::Debuging
