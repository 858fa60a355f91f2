#include "backend/Purchase.h"

#include <utility>

#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

using HTTP::HTTPv2;

Engine::Task<std::int32_t> Purchase::PurchaseAsync(std::string idField, std::int32_t id) {
    // Made outside the co_await: g++ 12 destroys a braced temporary in one twice.
    auto request = HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{std::move(idField), id});
    co_return co_await std::move(request);
}

Engine::Task<void> Purchase::Delete(std::string item, std::int32_t id) {
    auto request = HTTPv2::DELETE<DataModel::Void>("api/purchase/", std::pair{std::move(item), id});
    co_await std::move(request);
}

}  // namespace Boltwick::Backend
