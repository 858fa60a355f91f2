/*
 * Maps game videos and their unlock conditions to and from JSON; a video's list of conditions is
 * converted through the condition's own field list.
 */
#include "backend/datamodel/GameVideo.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel::GameVideo {

namespace {

// All six fields are visited whatever class_name says, so a "GarageCondition" also hands over
// car_id, at its default of 0 if unset. employee_id and garage_id hold only 0 to 65535.
template <class R, class F>
void ConditionFields(R& r, const F& field) {
    field("class_name", r.class_name);
    field("employee_id", r.employee_id);
    field("type", r.type);
    field("level", r.level);
    field("garage_id", r.garage_id);
    field("car_id", r.car_id);
}

template <class R, class F>
void GameVideoFields(R& r, const F& field) {
    field("id", r.id);
    field("name", r.name);
    field("price", r.price);
    field("premium_price", r.premium_price);
    field("shootingDuration", r.shootingDuration);
    field("editingDuration", r.editingDuration);
    field("averageMoneyReward", r.averageMoneyReward);
    field("averageSubscribersReward", r.averageSubscribersReward);
    field("url", r.url);
    field("conditions", r.conditions);
}

}  // namespace

BOLTWICK_WIRE_JSON(Condition, ConditionFields)
BOLTWICK_WIRE_JSON(GameVideo, GameVideoFields)

}  // namespace Boltwick::Backend::DataModel::GameVideo
