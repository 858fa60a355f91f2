/*
 * Sends both changes with the same DM::Tune body, car first, so the verb alone tells mounting from
 * ejecting. Neither method is a coroutine: the request starts at the call, even if the returned
 * task is dropped.
 */
#include "backend/Tunes.h"

#include "backend/datamodel/Profile.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

namespace DM = DataModel;
using HTTP::HTTPv2;

Engine::Task<void> Tunes::MountAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId) {
    HTTPv2::POST<DM::Void>("api/tune/", DM::Tune{carInstanceId, tuningInstanceId}).Forget();
    return Engine::Task<void>::Completed();
}

Engine::Task<void> Tunes::EjectAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId) {
    HTTPv2::DELETE<DM::Void>("api/tune/", DM::Tune{carInstanceId, tuningInstanceId}).Forget();
    return Engine::Task<void>::Completed();
}

}  // namespace Boltwick::Backend
