#pragma once
// Lookups over garage equipment: the level a garage reaches in one kind, and the ids of a list of
// items; the items of a kind's group; an item's card rows; and the bonus sums of equipment and of
// employees that tuning and the channel read. Main thread, like the Core they read.
//
// Sequences may hold empty elements (the values array of a CustomDictionary keeps spare slots):
// every operation skips them. The equipment sums do not look at IsOwned: callers pass the owned
// items.
//
// Two groups of members live in the libraries that can reach what they need; a target calling
// them links that library too:
//  - GetInfoProperties (the localized card rows): the garage library (garage/);
//  - the employee sums (employees and the employee catalogue): career_model (career/model/).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/collections/CustomDictionary.h"
#include "garage/model/GarageIds.h"
#include "garage/model/IGarage.h"
#include "ui_framework/widgets/ItemWidgets.h"

namespace Boltwick::Career {
class IEmployer;
}  // namespace Boltwick::Career

namespace Boltwick::Garage::Extensions {

class GarageEquipmentExtensions {
public:
    using Equipments = std::vector<std::shared_ptr<IGarageEquipment>>;

    // Null for no array or an empty one; else each element's Id, 0 for an empty element.
    static std::optional<std::vector<std::int32_t>> GetIds(const Equipments* equipments);
    // The highest EquipmentLevel among the owned elements of the kind; 0 when there is none, no
    // array or an empty one.
    static std::int32_t GetEquipmentLevel(const Equipments* equipments, GarageEquipmentType type);
    // The list form starts from 1: it gives 1 when there is none, or no list or an empty one.
    static std::int32_t GetEquipmentLevelOfList(const Equipments* equipments, GarageEquipmentType type);

    using Groups = External::CustomDictionary<GarageEquipmentType, Equipments>;
    using Employers = std::vector<std::shared_ptr<Career::IEmployer>>;
    using EmployerIds = std::vector<std::int32_t>;

    // ---- lookups ----
    // The first item of cachedEquipment (by default DataGarageEquipment.All of the current Core;
    // none without one) whose Id is the 16-bit id; null when none matches.
    static std::shared_ptr<IGarageEquipment> GetEquipmentWithThisId(
        std::uint16_t id, const Equipments* cachedEquipment = nullptr);
    static std::shared_ptr<IGarageEquipment> GetEquipmentWithThisId(
        GarageEquipmentId id, const Equipments* cachedEquipment = nullptr);
    // None without DataGarageEquipment; else as many places as ids (none for null), filled from
    // the front in catalogue order with the catalogue items whose Id is among ids; places left
    // over stay empty.
    static std::optional<Equipments> GetEquipmentWithThisIds(const std::vector<std::int32_t>* ids);

    // ---- groups (each runs from the highest level to the lowest) ----
    // The first owned element: the highest level owned. Null when none is owned.
    static std::shared_ptr<IGarageEquipment> GetCurrentEquipment(const Equipments* group);
    // The element just before the current one (the next level up); null when the current one is
    // the first or nothing is owned.
    static std::shared_ptr<IGarageEquipment> GetNextLevelEquipment(const Equipments* group);
    // The first group, in insertion order of groups (by default DataGarageEquipment.Groups; none
    // without one), holding an element of the equipment's Type; none for no equipment.
    static std::optional<Equipments> GetParentGroup(const IGarageEquipment* equipment,
                                                    const Groups* groups = nullptr);
    // The next level up within the equipment's group; null without equipment or group.
    static std::shared_ptr<IGarageEquipment> GetNextLevelEquipment(const IGarageEquipment* equipment,
                                                                   const Groups* groups = nullptr);

    // ---- the card (defined in the garage library) ----
    // Rows without a title whose value is the bonus in the device language's general number form,
    // "% " and the localized text: the engine and the transmission rows for an engine and
    // transmission bonus above 0, the suspension and the brakes rows for a suspension and brakes
    // bonus above 0, the subscribers row for a subscribers bonus above 0. No row for the video
    // bonuses; none for no equipment.
    static std::vector<::UI::CustomPropertySettings> GetInfoProperties(const IGarageEquipment* equipment);

    // ---- what the equipment allows (false for no sequence) ----
    static bool IsSuspensionBreaksTuningAllowed(const Equipments* equipments);
    static bool IsEngineTransmissionTuningAllowed(const Equipments* equipments);

    // ---- bonus sums over equipment (0 for no sequence) ----
    static float GetSuspensionBrakesTuningSpeedBonus(const Equipments* equipments);
    static float GetEngineTransmissionTuningSpeedBonus(const Equipments* equipments);
    // The engine and transmission bonus, as the body's part of the tuning table takes it.
    static float GetBodyTransmissionTuningSpeedBonus(const Equipments* equipments);
    // The suspension and brakes bonus.
    static float GetWheelsTuningSpeedBonus(const Equipments* equipments);
    static float GetVideoEditingSpeedBonus(const Equipments* equipments);
    static float GetSubscribersPerRaceBonus(const Equipments* equipments);

    // ---- bonus sums over employees (defined in career_model; 0 for no sequence) ----
    // Each over employees, or over employer ids looked up in allEmployers (by default
    // DataEmployers.All of the current Core), where an id without an employer adds nothing.
    static float GetEngineTuningSpeedBonus(const Employers* employers);
    static float GetEngineTuningSpeedBonus(const EmployerIds* ids, const Employers* allEmployers = nullptr);
    static float GetTransmissionTuningSpeedBonus(const Employers* employers);
    static float GetTransmissionTuningSpeedBonus(const EmployerIds* ids,
                                                 const Employers* allEmployers = nullptr);
    static float GetSuspensionTuningSpeedBonus(const Employers* employers);
    static float GetSuspensionTuningSpeedBonus(const EmployerIds* ids,
                                               const Employers* allEmployers = nullptr);
    static float GetBreaksTuningSpeedBonus(const Employers* employers);
    static float GetBreaksTuningSpeedBonus(const EmployerIds* ids, const Employers* allEmployers = nullptr);
    static float GetBodyTuningSpeedBonus(const Employers* employers);
    static float GetBodyTuningSpeedBonus(const EmployerIds* ids, const Employers* allEmployers = nullptr);
    // The employees' body bonus.
    static float GetWheelsTuningSpeedBonus(const Employers* employers);
    static float GetWheelsTuningSpeedBonus(const EmployerIds* ids, const Employers* allEmployers = nullptr);
    // The integer bonuses added as floats.
    static float GetDailyRevenueBonus(const EmployerIds* ids, const Employers* allEmployers = nullptr);
};

}  // namespace Boltwick::Garage::Extensions
