/*
 * Builds the profile routes for reads and sends both kinds of write as a PATCH to the bare route,
 * where the body, not the address, names the counters to change.
 */
#include "backend/Profile.h"

#include <utility>

#include "backend/datamodel/Extensions.h"

namespace Boltwick::Backend {

namespace DM = DataModel;
using HTTP::HTTPv2;

std::string Profile::Route(const std::string& field) {
    // "level" gives "api/profile/level/", with the closing slash; an empty field gives the route
    // of the whole record.
    return Extensions::IsNotNullOrEmpty(field) ? "api/profile/" + field + "/" : "api/profile/";
}

Engine::Task<void> Profile::UpdateProfile(std::string field, std::int32_t value) {
    // Made outside the co_await: g++ 12 destroys a braced temporary in one twice.
    auto request = HTTPv2::PATCH<DM::Void>("api/profile/", std::pair{std::move(field), value});
    co_await std::move(request);
}

Engine::Task<void> Profile::UpdateProfile(DM::Profile::MenuUpdate update) {
    auto request = HTTPv2::PATCH<DM::Void>("api/profile/", update);
    co_await std::move(request);
}

}  // namespace Boltwick::Backend
