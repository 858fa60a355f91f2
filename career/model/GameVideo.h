#pragma once
// The videos the channel can shoot: their catalogue ids, face and the catalogue class the backend
// catalogue's videos become, with their unlock conditions. Built once per process and shared by
// reference.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "garage/model/CatalogueItem.h"
#include "garage/model/IBuyable.h"
#include "garage/model/IItem.h"
#include "garage/model/IOwnable.h"
#include "tuning/model/ITuning.h"
#include "tutorial/model/Conditions.h"

namespace Boltwick::ContentMaking {

// The player data reports owned videos as these values.
enum class GameVideoId : std::int32_t {
    None = 0,
    GameVideo1 = 1,
    GameVideo2 = 2,
    GameVideo3 = 3,
    GameVideo4 = 4,
    GameVideo5 = 5,
    GameVideo6 = 6,
    GameVideo7 = 7,
    GameVideo8 = 8,
    GameVideo9 = 9,
    GameVideo10 = 10,
    GameVideo11 = 11,
    GameVideo12 = 12,
    GameVideo13 = 13,
    GameVideo14 = 14,
    GameVideo15 = 15,
    GameVideo16 = 16,
    GameVideo17 = 17,
    GameVideo18 = 18,
    GameVideo19 = 19,
    GameVideo20 = 20,
    GameVideo21 = 21,
    GameVideo22 = 22,
    GameVideo23 = 23,
    GameVideo24 = 24,
    GameVideo25 = 25,
    GameVideo26 = 26,
    GameVideo27 = 27,
    GameVideo28 = 28,
    GameVideo29 = 29,
    GameVideo30 = 30,
    GameVideo31 = 31,
    GameVideo32 = 32,
    GameVideo33 = 33,
    GameVideo34 = 34,
    GameVideo35 = 35,
    GameVideo36 = 36,
    GameVideo37 = 37,
    GameVideo38 = 38,
    GameVideo39 = 39,
    GameVideo40 = 40,
    GameVideo41 = 41,
    GameVideo42 = 42,
    GameVideo43 = 43,
    GameVideo44 = 44,
    GameVideo45 = 45,
    GameVideo46 = 46,
    GameVideo47 = 47,
    GameVideo48 = 48,
    GameVideo49 = 49,
    GameVideo50 = 50,
};

class IGameVideo : public virtual Inventory::IItem,
                   public virtual Economic::IBuyable,
                   public virtual Data::IOwnable,
                   public virtual Tuning::IChoosable,
                   public virtual Data::IOpenable,
                   public virtual Tuning::IDelayItem {
public:
    using ConditionList = std::vector<std::shared_ptr<Tasks::ICondition>>;

    // Seconds, from the catalogue.
    virtual float ShootingDuration() const = 0;
    virtual float EditingDuration() const = 0;
    virtual std::int32_t AverageMoneyReward() const = 0;
    virtual std::int32_t AverageSubscribersReward() const = 0;
    // The real video's address; may be empty.
    virtual const std::string& Url() const = 0;
    // The video can be shot only when every condition holds.
    virtual const ConditionList& Conditions() const = 0;
};

// The catalogue duration stays 0: each stage has its own.
class GameVideo final : public IGameVideo,
                        public Inventory::CatalogueItem,
                        public Data::Ownable,
                        public Tuning::Choosable,
                        public Data::Openable,
                        public Tuning::DelayItem {
public:
    // Stores each value and makes a new elapsed-time observable; no description or icon.
    GameVideo(std::int32_t id, std::string name, float shootingDuration, float editingDuration,
              std::int32_t price, std::int32_t premiumPrice, std::int32_t averageMoneyReward,
              std::int32_t averageSubscribersReward, std::string url, ConditionList conditions);

    // IGameVideo
    float ShootingDuration() const override { return _shootingDuration; }
    float EditingDuration() const override { return _editingDuration; }
    std::int32_t AverageMoneyReward() const override { return _averageMoneyReward; }
    std::int32_t AverageSubscribersReward() const override { return _averageSubscribersReward; }
    const std::string& Url() const override { return _url; }
    const ConditionList& Conditions() const override { return _conditions; }

private:
    float _shootingDuration;
    float _editingDuration;
    std::int32_t _averageMoneyReward;
    std::int32_t _averageSubscribersReward;
    std::string _url;
    ConditionList _conditions;
};

}  // namespace Boltwick::ContentMaking
