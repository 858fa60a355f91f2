#include "backend/datamodel/RemoteConfig.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel::RemoteConfig {

namespace {

template <class R, class F>
void HTTPConfigFields(R& r, const F& field) {
    field("attempts", r.attempts);
    field("timeout", r.timeout);
    field("retry_delay", r.retry_delay);
}

}  // namespace

void to_json(Engine::Json::Value& json, const HTTPConfig& record) {
    HTTPConfigFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, HTTPConfig& record) {
    HTTPConfigFields(record, Detail::Reader{json});
}

}  // namespace Boltwick::Backend::DataModel::RemoteConfig
