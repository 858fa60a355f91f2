#pragma once
// The garage catalogue and the player's garage from the backend when the menu scene wakes, the
// backend purchase of a bought garage, and the garage's ids in the local save at the scene's end.
//
// A purchase is awaited, one at a time in buying order. Network trouble only delays it (the
// client retries with the same Idempotency-Key, so the backend records it once). When the backend
// refuses it, the purchase is undone: the price goes back, the trade-in refund is taken back, the
// bought garage is no longer owned and the garage shown before comes back.
#include <deque>
#include <memory>

#include "career/model/CareerEvents.h"
#include "engine/tasks/Task.h"
#include "framework/core/LifeCycle.h"
#include "framework/events/IListen.h"
#include "garage/GarageManagingSystem.h"
#include "garage/SystemData.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageServerSyncSystem : public AwaitingSystem,
                               public Halcyra::IAwake,
                               public Halcyra::IListen<Career::ProductBuyedEvent> {
public:
    // With a save record: the catalogue replaces DataGarages.Values, then the player's garage id
    // goes into the save; its catalogue garage is owned and a copy of it shown. A garage the
    // catalogue lacks ends the chain with a warning; a failed request ends it, logged.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Dispose first (systems end newest first): GameData.GarageId and GarageEquipmentIds.
    void Dispose() override;
    // A bought garage goes to the backend (after the purchases before it).
    void handleCallback(Career::ProductBuyedEvent arguments) override;

    // Garage purchases sent or waiting to be sent.
    int PendingPurchases() const { return static_cast<int>(_purchases->Trades.size()); }

private:
    using Trade = GarageManagingSystem::Trade;
    // Outlives the system: what the player paid for still reaches the backend after the scene.
    struct Purchases {
        std::deque<Trade> Trades;
        bool IsSending = false;
    };

    static Engine::Task<void> Load(std::weak_ptr<GarageServerSyncSystem> weak);
    static Engine::Task<void> SendPurchases(std::shared_ptr<Purchases> purchases,
                                            std::weak_ptr<GarageServerSyncSystem> weak);
    // The money and the ownership as before the purchase.
    void UndoTrade(const Trade& trade);
    // The garage shown before comes back, unless another has been shown since.
    void ShowPrevious(const Trade& trade);

    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarages> _dataGarages;
    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
    std::shared_ptr<Purchases> _purchases = std::make_shared<Purchases>();
};

}  // namespace Boltwick::Garage::Systems
