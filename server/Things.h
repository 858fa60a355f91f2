#pragma once
// A player's possessions and counters in the database: owned things under per-player instance
// ids, car looks, mounted parts, the profile counters and push tokens. Every function works
// inside the transaction of the connection it is given; writers must be called from
// Database::Write. Problems the player can cause (a foreign instance id) throw HttpError.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/datamodel/Profile.h"
#include "backend/datamodel/User.h"
#include "engine/base/Math.h"
#include "server/Catalogue.h"
#include "server/Sqlite.h"

namespace Boltwick::Server::Things {

// The id the game reads as "none"; it is never handed out.
inline constexpr std::int32_t MissingId = 65000;

// The writable counters of the profile, in the record's order.
const std::vector<std::string_view>& CounterNames();
bool IsCounter(std::string_view name);

// The initial counters of a new account (the game's own start values: 10000 soft money, 10 hard
// money, level 1 with 100 experience to the next level).
void CreateProfile(Connection& c, std::int64_t user);
Backend::DataModel::Profile Profile(Connection& c, std::int64_t user);
std::int32_t Counter(Connection& c, std::int64_t user, std::string_view name);
// Writes counters; names must be CounterNames, values already checked.
void SetCounters(Connection& c, std::int64_t user,
                 const std::vector<std::pair<std::string, std::int32_t>>& values);

// Records a new thing of the player and returns its instance id: positive, unique among the
// player's things, never MissingId. A car gets its catalogue paint and drive type; a garage
// replaces the player's garage (there is exactly one). Throws HttpError 409 when the player's
// ids are used up.
std::int32_t Add(Connection& c, const Catalogue& catalogue, std::int64_t user, ThingKind kind,
                 std::int32_t catalogueId, std::int64_t now);
// Forgets a car (with the parts mounted on it, which are sold with it) or a part. Throws
// HttpError 400 naming field when the player has no such thing of that kind.
void Remove(Connection& c, std::int64_t user, ThingKind kind, std::int32_t instance, std::string_view field);
// The catalogue id of the player's thing of that kind, or nullopt.
std::optional<std::int32_t> CatalogueIdOf(Connection& c, std::int64_t user, ThingKind kind,
                                          std::int32_t instance);

// Mounts a part on a car (moving it from another car if need be) or ejects it. Both throw
// HttpError 400 for ids that are not the player's car and part; ejecting a part that is not
// on that car is refused too.
void Mount(Connection& c, std::int64_t user, std::int32_t car, std::int32_t part);
void Eject(Connection& c, std::int64_t user, std::int32_t car, std::int32_t part);

// Changes an owned car's paint and/or drive type and returns the car as listed. Throws
// HttpError 400 ("id") when the player has no such car.
Backend::DataModel::User::Car ChangeCar(Connection& c, std::int64_t user, std::int32_t car,
                                        const std::optional<Engine::Color>& paint,
                                        std::optional<std::int32_t> driveType);

// The player's possessions as the player-data routes answer them, in instance-id order.
std::vector<Backend::DataModel::User::Car> Cars(Connection& c, std::int64_t user);
// Parts not mounted on any car (the inventory).
std::vector<Backend::DataModel::User::Part> Parts(Connection& c, std::int64_t user);
// The player's garage; all zero when there is none.
Backend::DataModel::User::Garage Garage(Connection& c, std::int64_t user);
std::vector<Backend::DataModel::User::Employer> Employers(Connection& c, std::int64_t user);
std::vector<Backend::DataModel::User::Equipment> Equipments(Connection& c, std::int64_t user);
// Catalogue ids of the published videos.
std::vector<std::int32_t> Videos(Connection& c, std::int64_t user);

void SavePushToken(Connection& c, std::int64_t user, std::string_view token, std::int64_t now);

}  // namespace Boltwick::Server::Things
