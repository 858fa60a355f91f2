/*
 * Describes an employee as a product that can be looked up, bought and owned, with bonuses added
 * on top. IEmployer is what the rest of the career code holds; Employer implements it by combining
 * CatalogueItem and Ownable with its own getters. The bonuses are plain stored values: nothing
 * here applies them, so their effect lies with whoever reads them. Ownership is the part that
 * changes during play, and since the objects are shared, each holder of the same employee sees
 * that change.
 */
#pragma once
// The staff the player hires: their ids, specialities, face and the catalogue class the backend
// catalogue's employees become. Built once per process and shared by reference.
#include <cstdint>
#include <string>

#include "backend/datamodel/Enums.h"
#include "framework/factories/ObjectsId.h"
#include "garage/model/CatalogueItem.h"
#include "garage/model/IBuyable.h"
#include "garage/model/IItem.h"
#include "garage/model/IOwnable.h"

namespace Boltwick::Career {

using EmployerSpecialization = Backend::DataModel::EmployerSpecialization;

// The catalogue ids of employees; the player data reports hires as these values.
enum class EmployerId : std::int32_t {
    // Hires are kept as these numbers, so renumbering an entry would turn an existing hire into a
    // different employee.
    None = 0,
    CarMechanic1 = 1,
    CarMechanic2 = 2,
    CarMechanic3 = 3,
    Operator = 4,
    Director = 5,
};

// The interfaces are virtual bases so that Employer, which also reaches them through its
// implementation classes, has one copy of each and no ambiguous calls.
class IEmployer : public virtual Inventory::IItem,
                  public virtual Economic::IBuyable,
                  public virtual Data::IOwnable {
public:
    // The kind of work the employee does, as the backend's own enum.
    virtual EmployerSpecialization Specialization() const = 0;
    // The character spawned in the garage.
    virtual Halcyra::Enums::ObjectsId CharacterId() const = 0;
    // Percent off the tuning times of each kind.
    virtual float EngineTuningSpeedBonus() const = 0;
    virtual float TransmissionTuningSpeedBonus() const = 0;
    virtual float SuspensionTuningSpeedBonus() const = 0;
    virtual float BreaksTuningSpeedBonus() const = 0;
    virtual float BodyTuningSpeedBonus() const = 0;
    // Not one of the tuning percentages above, although it is a float like them.
    virtual float SubscribersBonus() const = 0;
    // A whole number, unlike the other bonuses.
    virtual std::int32_t DailyRevenueBonus() const = 0;
};

// Defines only the getters IEmployer adds; the id, name, price and ownership answers come from the
// two implementation bases.
class Employer final : public IEmployer, public Inventory::CatalogueItem, public Data::Ownable {
public:
    // Stores each value.
    Employer(std::int32_t id, float subscribersBonus, Halcyra::Enums::ObjectsId characterId, std::string name,
             std::string description, EmployerSpecialization specialization, Engine::Ref<Engine::Sprite> icon,
             bool isOwned, std::int32_t price, std::int32_t premiumPrice, bool isNotBuyable,
             float engineTuningSpeedBonus, float transmissionTuningSpeedBonus,
             float suspensionTuningSpeedBonus, float breaksTuningSpeedBonus, float bodyTuningSpeedBonus,
             std::int32_t dailyRevenueBonus);

    // IEmployer
    EmployerSpecialization Specialization() const override { return _specialization; }
    Halcyra::Enums::ObjectsId CharacterId() const override { return _characterId; }
    float EngineTuningSpeedBonus() const override { return _engineTuningSpeedBonus; }
    float TransmissionTuningSpeedBonus() const override { return _transmissionTuningSpeedBonus; }
    float SuspensionTuningSpeedBonus() const override { return _suspensionTuningSpeedBonus; }
    float BreaksTuningSpeedBonus() const override { return _breaksTuningSpeedBonus; }
    float BodyTuningSpeedBonus() const override { return _bodyTuningSpeedBonus; }
    float SubscribersBonus() const override { return _subscribersBonus; }
    std::int32_t DailyRevenueBonus() const override { return _dailyRevenueBonus; }

private:
    // Set once by the constructor and without setters. Fields are initialised in this order
    // whatever the initialiser list says, so a reorder here should be matched there.
    EmployerSpecialization _specialization;
    float _engineTuningSpeedBonus;
    float _transmissionTuningSpeedBonus;
    float _suspensionTuningSpeedBonus;
    float _breaksTuningSpeedBonus;
    float _bodyTuningSpeedBonus;
    std::int32_t _dailyRevenueBonus;
    Halcyra::Enums::ObjectsId _characterId;
    float _subscribersBonus;
};

}  // namespace Boltwick::Career
