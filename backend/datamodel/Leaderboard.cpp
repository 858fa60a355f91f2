/*
 * Maps leaderboard rows and the player's best results to and from JSON.
 */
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

BOLTWICK_WIRE_JSON(LeaderboardEntry, EntryFields)

namespace Leaderboard {

// Expanded inside Leaderboard because Best is declared there, and its conversions must be in the
// same namespace to match the header. BestFields is still found from the enclosing namespace.
BOLTWICK_WIRE_JSON(Best, BestFields)

}  // namespace Leaderboard

}  // namespace Boltwick::Backend::DataModel
