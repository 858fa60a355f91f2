/*
 * Maps the HTTP client settings to and from JSON.
 */
#include "backend/datamodel/RemoteConfig.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel::RemoteConfig {

namespace {

template <class R, class F>
void HTTPConfigFields(R& r, const F& field) {
    field("attempts", r.attempts);
    field("timeout", r.timeout);
    // A float, so half a second is possible as 0.5; attempts and timeout are whole numbers.
    field("retry_delay", r.retry_delay);
}

}  // namespace

BOLTWICK_WIRE_JSON(HTTPConfig, HTTPConfigFields)

}  // namespace Boltwick::Backend::DataModel::RemoteConfig
