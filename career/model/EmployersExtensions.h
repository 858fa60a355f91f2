#pragma once
// Lookups over the employee catalogue. Main thread, like the Core they read.
#include <cstdint>
#include <memory>
#include <vector>

#include "career/model/Employer.h"

namespace Boltwick::Career {

class EmployersExtensions {
public:
    using Employers = std::vector<std::shared_ptr<IEmployer>>;

    // The first employer of cachedAllEmployers (by default DataEmployers.All of the current Core;
    // none without one) whose Id is id; null when none matches.
    static std::shared_ptr<IEmployer> GetEmployerWithThisId(std::int32_t id,
                                                            const Employers* cachedAllEmployers = nullptr);
};

}  // namespace Boltwick::Career
