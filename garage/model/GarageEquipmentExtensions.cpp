/*
 * Answers questions about lists of equipment by scanning them from the front, keeping no results
 * between calls. Three local helpers do the shared work for levels, bonus sums and permissions,
 * the last two being told which interface getter to read. The lookups by single id and by group
 * fall back to the DataGarageEquipment component of the Core when the caller passes no collection.
 * The next level of an item takes two steps: its group is found first, then the element before the
 * first owned one is taken, so the order within a group matters.
 */
#include "garage/model/GarageEquipmentExtensions.h"

#include <algorithm>
#include <functional>

#include "framework/core/Core.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Extensions {

namespace {

// Compares the levels themselves, so the list may be in any order. Owned levels 1 and 3 with start
// 0 give 3; owned levels below start leave start as the answer.
std::int32_t HighestOwnedLevel(const GarageEquipmentExtensions::Equipments* equipments,
                               GarageEquipmentType type, std::int32_t start) {
    std::int32_t level = start;
    if (equipments == nullptr) return level;
    for (const auto& item : *equipments)
        if (item != nullptr && item->IsOwned() && item->Type() == type)
            level = std::max(level, item->EquipmentLevel());
    return level;
}

using Equipments = GarageEquipmentExtensions::Equipments;

// The getter is a member pointer of the interface, so std::invoke still reaches the item's own
// override. An item listed twice is counted twice.
float SumOf(const Equipments* equipments, float (IGarageEquipment::*property)() const) {
    float sum = 0;
    if (equipments == nullptr) return sum;
    for (const auto& item : *equipments)
        if (item != nullptr) sum += std::invoke(property, *item);
    return sum;
}

// One item with the permission is enough and ends the search; an empty list gives false.
bool AnyAllows(const Equipments* equipments, bool (IGarageEquipment::*permission)() const) {
    if (equipments == nullptr) return false;
    return std::any_of(equipments->begin(), equipments->end(),
                       [&](const auto& item) { return item != nullptr && std::invoke(permission, *item); });
}

}  // namespace

std::optional<std::vector<std::int32_t>> GarageEquipmentExtensions::GetIds(const Equipments* equipments) {
    if (equipments == nullptr || equipments->empty()) return std::nullopt;
    std::vector<std::int32_t> ids;
    ids.reserve(equipments->size());
    // The 0 keeps the ids in step with the elements: items 4, empty, 7 give 4, 0, 7.
    for (const auto& item : *equipments) ids.push_back(item != nullptr ? item->Id() : 0);
    return ids;
}

std::int32_t GarageEquipmentExtensions::GetEquipmentLevel(const Equipments* equipments,
                                                          GarageEquipmentType type) {
    return HighestOwnedLevel(equipments, type, 0);
}

std::int32_t GarageEquipmentExtensions::GetEquipmentLevelOfList(const Equipments* equipments,
                                                                GarageEquipmentType type) {
    return HighestOwnedLevel(equipments, type, 1);
}

std::shared_ptr<IGarageEquipment> GarageEquipmentExtensions::GetEquipmentWithThisId(
    std::uint16_t id, const Equipments* cachedEquipment) {
    // Only a null pointer selects the catalogue; an empty list is searched as it is and finds
    // nothing.
    if (cachedEquipment == nullptr) {
        const DataGarageEquipment* data = Halcyra::Core::Get<DataGarageEquipment>();
        if (data == nullptr) return nullptr;
        cachedEquipment = &data->All;
    }
    for (const auto& item : *cachedEquipment)
        if (item != nullptr && item->Id() == id) return item;
    return nullptr;
}

std::shared_ptr<IGarageEquipment> GarageEquipmentExtensions::GetEquipmentWithThisId(
    GarageEquipmentId id, const Equipments* cachedEquipment) {
    // The cast selects the 16-bit overload; passing id unchanged would call this same function
    // without end.
    return GetEquipmentWithThisId(static_cast<std::uint16_t>(id), cachedEquipment);
}

std::optional<Equipments> GarageEquipmentExtensions::GetEquipmentWithThisIds(
    const std::vector<std::int32_t>* ids) {
    const DataGarageEquipment* data = Halcyra::Core::Get<DataGarageEquipment>();
    if (data == nullptr) return std::nullopt;
    Equipments found(ids != nullptr ? ids->size() : 0);
    std::size_t next = 0;
    for (const auto& item : data->All) {
        // Must stay ahead of the search: for null ids found has no places, so the loop ends before
        // ids is dereferenced. It also stops the write below from running past the end when
        // several catalogue items share an id.
        if (next == found.size()) break;
        // Ids 7, 4, 4 against a catalogue of 4, 7 give 4, 7, empty: a repeated id adds a place but
        // no second item.
        if (item != nullptr && std::find(ids->begin(), ids->end(), item->Id()) != ids->end())
            found[next++] = item;
    }
    return found;
}

std::shared_ptr<IGarageEquipment> GarageEquipmentExtensions::GetCurrentEquipment(const Equipments* group) {
    if (group == nullptr) return nullptr;
    // No levels are compared here, so the answer is the highest one only while the group runs from
    // high to low.
    for (const auto& item : *group)
        if (item != nullptr && item->IsOwned()) return item;
    return nullptr;
}

std::shared_ptr<IGarageEquipment> GarageEquipmentExtensions::GetNextLevelEquipment(const Equipments* group) {
    if (group == nullptr) return nullptr;
    for (std::size_t i = 0; i < group->size(); ++i) {
        const auto& item = (*group)[i];
        // With levels 3, 2, 1 and the last two owned, the search stops at index 1 and returns
        // index 0, level 3. The test for 0 keeps the unsigned i - 1 from wrapping round.
        if (item != nullptr && item->IsOwned()) return i == 0 ? nullptr : (*group)[i - 1];
    }
    return nullptr;
}

std::optional<Equipments> GarageEquipmentExtensions::GetParentGroup(const IGarageEquipment* equipment,
                                                                    const Groups* groups) {
    if (equipment == nullptr) return std::nullopt;
    if (groups == nullptr) {
        const DataGarageEquipment* data = Halcyra::Core::Get<DataGarageEquipment>();
        if (data == nullptr) return std::nullopt;
        groups = &data->Groups;
    }
    const auto& values = groups->Values();
    // Bounded by Count and not by the size of the array, which can hold spare slots.
    for (int i = 0; i < groups->Count(); ++i) {
        const Equipments& group = values[static_cast<std::size_t>(i)];
        // Goes by the kind of the elements and not by the dictionary key, so an empty group never
        // matches.
        const bool holdsKind = std::any_of(group.begin(), group.end(), [&](const auto& item) {
            return item != nullptr && item->Type() == equipment->Type();
        });
        // Copies the list but shares its items; later changes to the dictionary's group do not
        // reach the copy.
        if (holdsKind) return group;
    }
    return std::nullopt;
}

std::shared_ptr<IGarageEquipment> GarageEquipmentExtensions::GetNextLevelEquipment(
    const IGarageEquipment* equipment, const Groups* groups) {
    // The local optional keeps the copied group alive during the call below; the returned pointer
    // shares the item, so it outlives that copy.
    const auto group = GetParentGroup(equipment, groups);
    return group ? GetNextLevelEquipment(&*group) : nullptr;
}

bool GarageEquipmentExtensions::IsSuspensionBreaksTuningAllowed(const Equipments* equipments) {
    return AnyAllows(equipments, &IGarageEquipment::AllowSuspensionBreaksTuning);
}

bool GarageEquipmentExtensions::IsEngineTransmissionTuningAllowed(const Equipments* equipments) {
    return AnyAllows(equipments, &IGarageEquipment::AllowEngineTransmissionTuning);
}

float GarageEquipmentExtensions::GetSuspensionBrakesTuningSpeedBonus(const Equipments* equipments) {
    return SumOf(equipments, &IGarageEquipment::SuspensionBreaksTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetEngineTransmissionTuningSpeedBonus(const Equipments* equipments) {
    return SumOf(equipments, &IGarageEquipment::EngineTransmissionTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetBodyTransmissionTuningSpeedBonus(const Equipments* equipments) {
    return SumOf(equipments, &IGarageEquipment::EngineTransmissionTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetWheelsTuningSpeedBonus(const Equipments* equipments) {
    return SumOf(equipments, &IGarageEquipment::SuspensionBreaksTuningSpeedBonus);
}

float GarageEquipmentExtensions::GetVideoEditingSpeedBonus(const Equipments* equipments) {
    return SumOf(equipments, &IGarageEquipment::VideoEditingSpeedBonus);
}

float GarageEquipmentExtensions::GetSubscribersPerRaceBonus(const Equipments* equipments) {
    return SumOf(equipments, &IGarageEquipment::SubscribersPerRaceBonus);
}

}  // namespace Boltwick::Garage::Extensions
