#include "backend/datamodel/Ghost.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel {

namespace {

template <class R, class F>
void GhostFields(R& r, const F& field) {
    field("uuid", r.uuid);
    field("car", r.car);
    field("username", r.username);
    field("value", r.value);
    field("data", r.data);
}

template <class R, class F>
void OutFields(R& r, const F& field) {
    field("location", r.location);
    field("mode", r.mode);
    field("track", r.track);
    field("car", r.car);
    field("value", r.value);
    field("data", r.data);
}

}  // namespace

void to_json(Engine::Json::Value& json, const Ghost& record) {
    GhostFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Ghost& record) {
    GhostFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Ghost::Out& record) {
    OutFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Ghost::Out& record) {
    OutFields(record, Detail::Reader{json});
}

}  // namespace Boltwick::Backend::DataModel
