/*
 * Maps the player's counters, their batched update and the tuning mount body to and from JSON. The
 * three field lists are independent, so a counter shared by the profile and its update has to be
 * changed in both.
 */
#include "backend/datamodel/Profile.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel {

namespace {

template <class R, class F>
void ProfileFields(R& r, const F& field) {
    field("id", r.id);
    field("user", r.user);
    field("soft_money", r.soft_money);
    field("hard_money", r.hard_money);
    field("level", r.level);
    field("exp", r.exp);
    field("exp_min_range", r.exp_min_range);
    field("exp_max_range", r.exp_max_range);
    field("progress", r.progress);
    field("completed_race", r.completed_race);
    field("completed_distance", r.completed_distance);
    field("win_races", r.win_races);
    field("subscribers_from_cars", r.subscribers_from_cars);
    field("subscribers_from_racing", r.subscribers_from_racing);
    field("tuning_speed_bonus", r.tuning_speed_bonus);
    field("subscribers_bonus", r.subscribers_bonus);
    field("revenue_bonus", r.revenue_bonus);
    field("revenue_per_day", r.revenue_per_day);
}

// All six keys also occur in ProfileFields, though in another order. Nothing here tests whether a
// value has changed, so fill in every member before sending: one left alone is handed over as 0,
// not as the current counter.
template <class R, class F>
void MenuUpdateFields(R& r, const F& field) {
    field("subscribers_from_cars", r.subscribers_from_cars);
    field("subscribers_from_racing", r.subscribers_from_racing);
    field("subscribers_bonus", r.subscribers_bonus);
    field("tuning_speed_bonus", r.tuning_speed_bonus);
    field("revenue_per_day", r.revenue_per_day);
    field("revenue_bonus", r.revenue_bonus);
}

template <class R, class F>
void TuneFields(R& r, const F& field) {
    field("car", r.car);
    field("part", r.part);
}

}  // namespace

// The nested MenuUpdate gets its own pair of conversions, at namespace level like the others.
BOLTWICK_WIRE_JSON(Profile, ProfileFields)
BOLTWICK_WIRE_JSON(Profile::MenuUpdate, MenuUpdateFields)
BOLTWICK_WIRE_JSON(Tune, TuneFields)

}  // namespace Boltwick::Backend::DataModel
