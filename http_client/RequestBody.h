#pragma once
// What a request sends, made into its bytes once when the request is made; every attempt sends
// the same bytes.
//   {} or nullptr           no body at all (no upload, no Content-Type)
//   "json text"             the text's bytes, unchanged: the caller made the JSON
//   std::pair{key, value}   a one-member object by Json::Serialize: {"soft_money":120}
//   a record                the record's compact JSON by the wire mapper (DataModel::ToJson)
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "backend/datamodel/Wire.h"
#include "engine/base/Json.h"
#include "http_client/Json.h"

namespace Boltwick::Backend::HTTP {

namespace Detail {
template <class R>
concept WireRecord = Engine::Json::Detail::HasToJson<R> && !std::is_convertible_v<const R&, std::string_view>;
}

class RequestBody {
public:
    // No body.
    RequestBody() = default;
    RequestBody(std::nullptr_t) {}
    // JSON text made by the caller. Invalid UTF-8 is repaired (U+FFFD) with a warning.
    RequestBody(std::string text);
    RequestBody(const char* text) : RequestBody(text ? std::string(text) : std::string()) {}
    // One key and a value of any kind JsonValue takes.
    template <class K, class V>
        requires std::is_convertible_v<const K&, std::string_view> && std::is_constructible_v<JsonValue, const V&>
    RequestBody(const std::pair<K, V>& pair)
        : RequestBody(std::string(Json::Serialize({JsonValue(std::string_view(pair.first)), JsonValue(pair.second)}))) {}
    // A wire record with to_json.
    template <Detail::WireRecord R>
    RequestBody(const R& record) : bytes_(DataModel::ToJson(record)) {}

    // The bytes to upload; nullopt for no body.
    const std::optional<std::string>& Bytes() const { return bytes_; }

private:
    std::optional<std::string> bytes_;
};

}  // namespace Boltwick::Backend::HTTP
