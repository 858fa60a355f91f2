#pragma once
// Purchase: things bought for game money recorded on "api/purchase/", and possessions removed
// from it. No state; main thread; authenticated requests whose failures reach whoever awaits
// them (ApiException for a refusal, with the server's text as its body).
#include <cstdint>
#include <string>

#include "engine/tasks/Task.h"

namespace Boltwick::Backend {

class Purchase {
public:
    // POST {idField: id} ("car_id", "part_id", ... with a catalogue id); ends with the instance
    // id the backend gives the new possession. An answer that is no decimal integer fails it.
    static Engine::Task<std::int32_t> PurchaseAsync(std::string idField, std::int32_t id);
    // DELETE {item: id} ("car" or "part" with an instance id).
    static Engine::Task<void> Delete(std::string item, std::int32_t id);
};

}  // namespace Boltwick::Backend
