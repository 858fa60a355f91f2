/*
 * Finds an employee by catalogue id with a linear scan.
 */
#include "career/model/EmployersExtensions.h"

#include "career/model/DataEmployers.h"
#include "framework/core/Core.h"

namespace Boltwick::Career {

std::shared_ptr<IEmployer> EmployersExtensions::GetEmployerWithThisId(std::int32_t id,
                                                                      const Employers* cachedAllEmployers) {
    if (cachedAllEmployers == nullptr) {
        const DataEmployers* data = Halcyra::Core::Get<DataEmployers>();
        // Without employee data in the Core, the result is the same null as for an unknown id.
        if (data == nullptr) return nullptr;
        cachedAllEmployers = &data->All;
    }
    // Null entries are skipped, and with duplicate ids the earliest in the catalogue wins.
    for (const auto& employer : *cachedAllEmployers)
        if (employer != nullptr && employer->Id() == id) return employer;
    return nullptr;
}

}  // namespace Boltwick::Career
