#include "backend/datamodel/Leaderboard.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel {

namespace {

template <class R, class F>
void EntryFields(R& r, const F& field) {
    field("value", r.value);
    field("username", r.username);
    field("car", r.car);
}

template <class R, class F>
void BestFields(R& r, const F& field) {
    field("location", r.location);
    field("mode", r.mode);
    field("track", r.track);
    field("value", r.value);
}

}  // namespace

void to_json(Engine::Json::Value& json, const LeaderboardEntry& record) {
    EntryFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, LeaderboardEntry& record) {
    EntryFields(record, Detail::Reader{json});
}

namespace Leaderboard {

void to_json(Engine::Json::Value& json, const Best& record) {
    BestFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Best& record) {
    BestFields(record, Detail::Reader{json});
}

}  // namespace Leaderboard

}  // namespace Boltwick::Backend::DataModel
