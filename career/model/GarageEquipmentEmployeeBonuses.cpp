// The employee bonus sums of GarageEquipmentExtensions: they live with the employee catalogue,
// which the garage model cannot reach.
#include <functional>

#include "career/model/EmployersExtensions.h"
#include "garage/model/GarageEquipmentExtensions.h"

namespace Boltwick::Garage::Extensions {

namespace {

using Employers = GarageEquipmentExtensions::Employers;
using EmployerIds = GarageEquipmentExtensions::EmployerIds;

// Adds up one property over employees already at hand. The property is a pointer to member called
// through std::invoke, so one loop serves different bonuses. A null list and null entries add
// nothing: 0.25, null and 0.5 give 0.75.
template <class Property>
float SumOf(const Employers* employers, Property property) {
    float sum = 0;
    if (employers == nullptr) return sum;
    for (const auto& employer : *employers)
        if (employer != nullptr) sum += static_cast<float>(std::invoke(property, *employer));
    return sum;
}

// The same sum when only ids are known. Each id is looked up on its own, so an id that finds no
// employee adds nothing and an id listed twice counts twice.
template <class Property>
float SumOf(const EmployerIds* ids, const Employers* allEmployers, Property property) {
    float sum = 0;
    // Only the id list is checked here; allEmployers goes on to the lookup as it is, null
    // included.
    if (ids == nullptr) return sum;
    for (const std::int32_t id : *ids)
        if (auto employer = Career::EmployersExtensions::GetEmployerWithThisId(id, allEmployers))
            sum += static_cast<float>(std::invoke(property, *employer));
    return sum;
}

}  // namespace

using Career::IEmployer;

// The result is the plain sum, with no cap. A result of 0 does not tell a missing list from
// employees without a bonus.
float GarageEquipmentExtensions::GetEngineTuningSpeedBonus(const Employers* employers) {
    return SumOf(employers, &IEmployer::EngineTuningSpeedBonus);
}

// Resolves the ids against allEmployers first, then adds the same property as the overload above.
float GarageEquipmentExtensions::GetEngineTuningSpeedBonus(const EmployerIds* ids,
                                                           const Employers* allEmployers) {
    return SumOf(ids, allEmployers, &IEmployer::EngineTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetTransmissionTuningSpeedBonus(const Employers* employers) {
    return SumOf(employers, &IEmployer::TransmissionTuningSpeedBonus);
}

// An id that allEmployers does not resolve lowers the sum silently; nothing is logged or returned
// to show it.
float GarageEquipmentExtensions::GetTransmissionTuningSpeedBonus(const EmployerIds* ids,
                                                                 const Employers* allEmployers) {
    return SumOf(ids, allEmployers, &IEmployer::TransmissionTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetSuspensionTuningSpeedBonus(const Employers* employers) {
    return SumOf(employers, &IEmployer::SuspensionTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetSuspensionTuningSpeedBonus(const EmployerIds* ids,
                                                               const Employers* allEmployers) {
    return SumOf(ids, allEmployers, &IEmployer::SuspensionTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetBreaksTuningSpeedBonus(const Employers* employers) {
    return SumOf(employers, &IEmployer::BreaksTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetBreaksTuningSpeedBonus(const EmployerIds* ids,
                                                           const Employers* allEmployers) {
    return SumOf(ids, allEmployers, &IEmployer::BreaksTuningSpeedBonus);
}

// The order of the employees has no meaning for the sum beyond float rounding.
float GarageEquipmentExtensions::GetBodyTuningSpeedBonus(const Employers* employers) {
    return SumOf(employers, &IEmployer::BodyTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetBodyTuningSpeedBonus(const EmployerIds* ids,
                                                         const Employers* allEmployers) {
    return SumOf(ids, allEmployers, &IEmployer::BodyTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetWheelsTuningSpeedBonus(const Employers* employers) {
    return SumOf(employers, &IEmployer::BodyTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetWheelsTuningSpeedBonus(const EmployerIds* ids,
                                                           const Employers* allEmployers) {
    return SumOf(ids, allEmployers, &IEmployer::BodyTuningSpeedBonus);
}

// Takes ids only and follows the same rules as the tuning sums: null ids give 0, and repeated ids
// are added again.
float GarageEquipmentExtensions::GetDailyRevenueBonus(const EmployerIds* ids, const Employers* allEmployers) {
    return SumOf(ids, allEmployers, &IEmployer::DailyRevenueBonus);
}

}  // namespace Boltwick::Garage::Extensions
