/*
 * Finds a car's mounted parts and sums part prices, keeping no state between calls. The result of
 * the first can be passed to the second once it is known to hold a value.
 */
#include "tuning/model/TuningExtensions.h"

#include <algorithm>
#include <limits>

#include "framework/core/Core.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageIds.h"

namespace Boltwick::Tuning::Extensions {

std::optional<TuningExtensions::Parts> TuningExtensions::GetInstalledParts(std::int32_t carInstanceId,
                                                                           const Installed* installed) {
    if (installed == nullptr) {
        const DataTuning* data = Halcyra::Core::Get<DataTuning>();
        if (data == nullptr) return std::nullopt;
        installed = &data->Installed;
    }
    // Without a DataCar the id stays 65000 and is looked up as it is.
    if (carInstanceId == Garage::MissingId) {
        if (const auto* car = Halcyra::Core::Get<Garage::DataCar>()) carInstanceId = car->InstanceId;
    }
    Parts parts;
    const int index = installed->IndexOfKey(carInstanceId);
    // An unknown car gives an empty list, whereas nullopt means there was no dictionary to search.
    if (index < 0) return parts;
    const auto& mounted = installed->Values()[static_cast<std::size_t>(index)];
    for (int i = 0; i < mounted.Count(); ++i) {
        const auto& part = mounted.Values()[static_cast<std::size_t>(i)];
        // One part object mounted under two instance ids is listed, and so priced, once.
        if (part != nullptr && std::find(parts.begin(), parts.end(), part) == parts.end())
            parts.push_back(part);
    }
    return parts;
}

std::int32_t TuningExtensions::GetTuningPartsCost(const Parts& parts) {
    // Summed in 64 bits: two prices of 2,000,000,000 make 4,000,000,000, which is then capped to
    // 2,147,483,647.
    std::int64_t sum = 0;
    for (const auto& part : parts)
        if (part != nullptr) sum += part->Price();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Boltwick::Tuning::Extensions
