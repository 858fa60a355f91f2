#pragma once
// The balances on the backend: read when the scene wakes (soft, then hard; the backend's values
// replace the scene's), written back after every change once both have arrived.
//
// Each balance has at most one write in flight. A change made meanwhile waits, and when the write
// ends only the newest balance of that currency is sent, so the backend can never end up with an
// older balance than the game's. Writes go on after the scene ends.
#include <cstdint>
#include <memory>
#include <optional>

#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "engine/tasks/Task.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"

namespace Boltwick::Career::Systems {

class EconomicMoneyServerSyncSystem : public Halcyra::Managers::SystemBase,
                                      public Halcyra::IAwake,
                                      public Halcyra::IListen<AddMoneyEvent>,
                                      public Halcyra::IListen<RemoveMoneyEvent> {
public:
    // Starts the reads; a failed one leaves the system unsynced for the scene (logged).
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void Dispose() override;
    // Once synced: the current soft and then hard balance go to the backend.
    void handleCallback(AddMoneyEvent arguments) override;
    void handleCallback(RemoveMoneyEvent arguments) override;

    bool IsSynced() const { return _isSynced; }
    // Writes in flight or waiting, both currencies together.
    int PendingWrites() const;

private:
    // One currency's writes; shared with the requests, so it outlives the system.
    struct Channel {
        explicit Channel(const char* field) : Field(field) {}
        const char* Field;
        bool IsWriting = false;
        // The newest balance not sent yet.
        std::optional<std::int32_t> Waiting;
    };

    static Engine::Task<void> Load(std::weak_ptr<EconomicMoneyServerSyncSystem> weak);
    static void Write(const std::shared_ptr<Channel>& channel, std::int32_t value);
    static Engine::Task<void> Send(std::shared_ptr<Channel> channel, std::int32_t value);
    void WriteBack();

    std::shared_ptr<DataSoftMoney> _dataSoftMoney;
    std::shared_ptr<DataHardMoney> _dataHardMoney;
    std::shared_ptr<Channel> _soft = std::make_shared<Channel>("soft_money");
    std::shared_ptr<Channel> _hard = std::make_shared<Channel>("hard_money");
    bool _isSynced = false;
    bool _isDisposed = false;
};

}  // namespace Boltwick::Career::Systems
