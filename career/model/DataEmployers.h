#pragma once
// The employee catalogue and the player's hires in a scene's Core, as far as the garage's places
// and bonuses read them. The employee systems fill it.
#include <cstdint>
#include <memory>
#include <vector>

#include "career/model/Employer.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Career {

// Hire instance id -> employer id (an EmployerId value), in hiring order.
class HiredEmployersData : public External::CustomDictionary<std::int32_t, std::int32_t> {
public:
    HiredEmployersData() : CustomDictionary(10) {}
};

class DataEmployers final : public Components::DataComponent<DataEmployers> {
public:
    using Employers = std::vector<std::shared_ptr<IEmployer>>;

    // The employee catalogue in catalogue order.
    Employers All;
    HiredEmployersData Hired;
};

}  // namespace Boltwick::Career
