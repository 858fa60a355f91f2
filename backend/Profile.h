#pragma once
// Profile: the player's counters on "api/profile/": the whole record or one counter read, one
// counter or the batched menu statistics written. No state; main thread; every request is
// authenticated (it waits for the account's header) and its failures reach whoever awaits it:
// ApiException for a refusal, the reading error for an answer of another type.
#include <cstdint>
#include <string>
#include <type_traits>

#include "backend/datamodel/Profile.h"
#include "engine/tasks/Task.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

class Profile {
public:
    // T is the whole DataModel::Profile (field empty: GET "api/profile/") or one counter as
    // std::int32_t (GET "api/profile/<field>/", answered as a bare integer).
    template <class T>
    static Engine::Task<T> Get(const std::string& field = {}) {
        static_assert(std::is_same_v<T, DataModel::Profile> || std::is_same_v<T, std::int32_t>,
                      "Profile::Get reads the profile record or one counter");
        return HTTP::HTTPv2::GET<T>(Route(field));
    }

    // PATCH "api/profile/" with {field: value}.
    static Engine::Task<void> UpdateProfile(std::string field, std::int32_t value);
    // PATCH "api/profile/" with the six statistics of the menu in one record.
    static Engine::Task<void> UpdateProfile(DataModel::Profile::MenuUpdate update);

private:
    static std::string Route(const std::string& field);
};

}  // namespace Boltwick::Backend
