/*
 * Maps a listed run and an uploaded run to and from JSON, each through its own field list.
 */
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

// Unlike a listed run, an upload carries location, mode and track, but neither uuid nor username.
// Location and mode go as integers, so Drift is 3.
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

BOLTWICK_WIRE_JSON(Ghost, GhostFields)
BOLTWICK_WIRE_JSON(Ghost::Out, OutFields)

}  // namespace Boltwick::Backend::DataModel
