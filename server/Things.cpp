/*
 * Keeps one player's possessions, counters and push tokens as SQLite rows keyed by user id. A row
 * in things gives a possession its kind and catalogue id under a per-player instance id; car_looks
 * and mounts refer to that id for paint, drive type and mounted parts. Functions that take an
 * instance id first look it up together with the user and the expected kind, then write or read.
 * Several writers run more than one statement and may throw between them, so they count on the
 * caller's transaction to undo the earlier ones. Counters go through a fixed table from name to
 * ready-made SQL.
 */
#include "server/Things.h"

#include <limits>
#include <map>

#include <fmt/format.h>

#include "server/Errors.h"

namespace Boltwick::Server::Things {

namespace DM = Backend::DataModel;

namespace {

// Column names cannot be SQL parameters, so every counter has its own fixed statements.
struct CounterSql {
    // Views the literal that the macro makes from the column name, so it stays valid for the whole
    // program.
    std::string_view name;
    // These must stay string literals: Prepare keys its cache by the pointer, so each counter gets
    // its own cached statement per connection.
    const char* select;
    const char* update;
};

// BOLTWICK_COUNTER(level) gives the name "level", "SELECT level FROM profiles WHERE user_id = ?1"
// and "UPDATE profiles SET level = ?2 WHERE user_id = ?1". The pieces are joined at compile time,
// and ?1 is the user in both statements.
#define BOLTWICK_COUNTER(column)                                        \
    CounterSql {                                                        \
#column, "SELECT " #column " FROM profiles WHERE user_id = ?1", \
            "UPDATE profiles SET " #column " = ?2 WHERE user_id = ?1"   \
    }

// Only columns listed here can be read or written by name, and CounterNames() returns them in this
// order. Profile() has its own SELECT list, so a new counter has to be added there as well.
const CounterSql Counters[] = {
    BOLTWICK_COUNTER(soft_money),
    BOLTWICK_COUNTER(hard_money),
    BOLTWICK_COUNTER(level),
    BOLTWICK_COUNTER(exp),
    BOLTWICK_COUNTER(exp_min_range),
    BOLTWICK_COUNTER(exp_max_range),
    BOLTWICK_COUNTER(progress),
    BOLTWICK_COUNTER(completed_race),
    BOLTWICK_COUNTER(completed_distance),
    BOLTWICK_COUNTER(win_races),
    BOLTWICK_COUNTER(subscribers_from_cars),
    BOLTWICK_COUNTER(subscribers_from_racing),
    BOLTWICK_COUNTER(tuning_speed_bonus),
    BOLTWICK_COUNTER(subscribers_bonus),
    BOLTWICK_COUNTER(revenue_bonus),
    BOLTWICK_COUNTER(revenue_per_day),
};

#undef BOLTWICK_COUNTER

// Compares names exactly, including case. The pointer leads into the static table and so never
// dangles; null means the name is not a counter.
const CounterSql* FindCounter(std::string_view name) {
    for (const auto& c : Counters)
        if (c.name == name) return &c;
    return nullptr;
}

// Takes the user's next instance id and stores the one after it. The read and the update are
// separate statements, so both must run in one write transaction or two callers could get the same
// id. The stored number only moves forward here, so removing a thing does not free its id.
std::int32_t NewInstanceId(Connection& c, std::int64_t user) {
    std::int64_t id = 0;
    {
        // The inner scope ends this handle, and so resets the SELECT, before the UPDATE below
        // changes the same row.
        auto st = c.Prepare("SELECT next_instance FROM users WHERE id = ?1");
        st.Bind(1, user);
        if (!st.Step()) throw HttpError(404, NonFieldErrors, "No such account.");
        id = st.Int(0);
    }
    // A stored value below 1 is lifted to 1, which keeps every id positive.
    if (id < 1) id = 1;
    // Both the id and its successor step over 65000. With 64999 stored, 64999 is handed out and
    // 65001 is stored; with 65000 stored, 65001 is handed out and 65002 is stored.
    if (id == MissingId) ++id;
    std::int64_t next = id + 1;
    if (next == MissingId) ++next;
    // The arithmetic is in 64 bits, so the limit can be passed without overflow: 2147483647 is
    // still handed out and 2147483648 stored, and the next call stops here before it writes
    // anything.
    if (id > std::numeric_limits<std::int32_t>::max())
        throw HttpError(409, NonFieldErrors, "This account has used up its instance ids.");
    auto st = c.Prepare("UPDATE users SET next_instance = ?2 WHERE id = ?1");
    st.Bind(1, user).Bind(2, next).Run();
    return static_cast<std::int32_t>(id);
}

// Returns (kind, catalogue id). The user is part of the lookup, so another player's instance id is
// simply not found and gives nullopt.
std::optional<std::pair<int, std::int32_t>> Thing(Connection& c, std::int64_t user, std::int32_t instance) {
    auto st = c.Prepare("SELECT kind, catalogue_id FROM things WHERE user_id = ?1 AND instance_id = ?2");
    st.Bind(1, user).Bind(2, instance);
    if (!st.Step()) return std::nullopt;
    return std::pair{static_cast<int>(st.Int(0)), static_cast<std::int32_t>(st.Int(1))};
}

// Collects a message under field instead of throwing, so a caller can check several ids and report
// them together. An id that does not exist and one of another kind get the same message.
void RequireKind(Connection& c, std::int64_t user, std::int32_t instance, ThingKind kind,
                 std::string_view field, FieldErrors& errors) {
    const auto thing = Thing(c, user, instance);
    if (!thing || thing->first != static_cast<int>(kind)) {
        const char* what = kind == ThingKind::Car ? "car" : "part";
        errors.Add(field, fmt::format("You have no {} with the id {}.", what, instance));
    }
}

}  // namespace

// The list is built from the counter table on the first call and shared afterwards. The
// initialisation of a local static is thread-safe, and the reference stays valid for the rest of
// the program.
const std::vector<std::string_view>& CounterNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& c : Counters) all.push_back(c.name);
        return all;
    }();
    return names;
}

bool IsCounter(std::string_view name) {
    return FindCounter(name) != nullptr;
}

// Counters not named in the INSERT take their column defaults from the schema. The range 0 to 100
// belongs to level 1 and has to change together with it.
void CreateProfile(Connection& c, std::int64_t user) {
    auto st = c.Prepare(
        "INSERT INTO profiles (user_id, soft_money, hard_money, level, exp, exp_min_range, exp_max_range) "
        "VALUES (?1, 10000, 10, 1, 0, 0, 100)");
    st.Bind(1, user).Run();
}

DM::Profile Profile(Connection& c, std::int64_t user) {
    auto st = c.Prepare(
        "SELECT soft_money, hard_money, level, exp, exp_min_range, exp_max_range, progress, completed_race, "
        "completed_distance, win_races, subscribers_from_cars, subscribers_from_racing, tuning_speed_bonus, "
        "subscribers_bonus, revenue_bonus, revenue_per_day FROM profiles WHERE user_id = ?1");
    st.Bind(1, user);
    if (!st.Step()) throw HttpError(404, NonFieldErrors, "No profile for this account.");
    // Column numbers count from 0 in the order of the SELECT list above. Inserting a column in the
    // middle shifts each number after it, so list and assignments must be edited together.
    auto i = [&](int column) { return static_cast<std::int32_t>(st.Int(column)); };
    DM::Profile p;
    // The profile has no id of its own: both fields carry the user id, narrowed to 32 bits.
    p.id = static_cast<std::int32_t>(user);
    p.user = static_cast<std::int32_t>(user);
    p.soft_money = i(0);
    p.hard_money = i(1);
    p.level = i(2);
    p.exp = i(3);
    p.exp_min_range = i(4);
    p.exp_max_range = i(5);
    p.progress = i(6);
    p.completed_race = i(7);
    p.completed_distance = i(8);
    p.win_races = i(9);
    p.subscribers_from_cars = i(10);
    p.subscribers_from_racing = i(11);
    p.tuning_speed_bonus = i(12);
    p.subscribers_bonus = i(13);
    p.revenue_bonus = i(14);
    p.revenue_per_day = i(15);
    return p;
}

std::int32_t Counter(Connection& c, std::int64_t user, std::string_view name) {
    const auto* counter = FindCounter(name);
    // The name is settled before any SQL runs; an unknown counter and a missing profile both
    // answer 404 but with different messages.
    if (counter == nullptr) throw HttpError(404, NonFieldErrors, "No such counter.");
    auto st = c.Prepare(counter->select);
    st.Bind(1, user);
    if (!st.Step()) throw HttpError(404, NonFieldErrors, "No profile for this account.");
    return static_cast<std::int32_t>(st.Int(0));
}

// Writes one UPDATE per pair in list order, so a repeated name ends with its last value. An
// unknown name throws after the pairs before it have been written, and the caller's transaction
// must roll those back.
void SetCounters(Connection& c, std::int64_t user,
                 const std::vector<std::pair<std::string, std::int32_t>>& values) {
    for (const auto& [name, value] : values) {
        const auto* counter = FindCounter(name);
        if (counter == nullptr) throw HttpError(400, name, "Unknown field.");
        // The handle lives for one pass only, so the cached statement is reset before the same
        // counter could come up again.
        auto st = c.Prepare(counter->update);
        st.Bind(1, user).Bind(2, value).Run();
    }
}

// Writes the things row and, for a car, its car_looks row. Cars() joins the two tables, so a car
// without its look would not be listed.
std::int32_t Add(Connection& c, const Catalogue& catalogue, std::int64_t user, ThingKind kind,
                 std::int32_t catalogueId, std::int64_t now) {
    // Deleting before the insert leaves one garage per player. The new garage gets a fresh
    // instance id rather than taking over the old one.
    if (kind == ThingKind::Garage) {
        auto st = c.Prepare("DELETE FROM things WHERE user_id = ?1 AND kind = ?2");
        st.Bind(1, user).Bind(2, static_cast<int>(ThingKind::Garage)).Run();
    }
    const auto instance = NewInstanceId(c, user);
    {
        auto st = c.Prepare(
            "INSERT INTO things (user_id, instance_id, kind, catalogue_id, created_at) VALUES (?1, ?2, ?3, "
            "?4, ?5)");
        st.Bind(1, user)
            .Bind(2, instance)
            .Bind(3, static_cast<int>(kind))
            .Bind(4, catalogueId)
            .Bind(5, now)
            .Run();
    }
    if (kind == ThingKind::Car) {
        // The catalogue's look is copied into the player's own row, so ChangeCar can later alter
        // this car without touching the catalogue or another car of the same model.
        const auto& car = catalogue.CarWithId(catalogueId);
        auto st = c.Prepare(
            "INSERT INTO car_looks (user_id, instance_id, paint_r, paint_g, paint_b, paint_a, drive_type) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        st.Bind(1, user)
            .Bind(2, instance)
            .Bind(3, static_cast<double>(car.paint_color.r))
            .Bind(4, static_cast<double>(car.paint_color.g))
            .Bind(5, static_cast<double>(car.paint_color.b))
            .Bind(6, static_cast<double>(car.paint_color.a))
            .Bind(7, static_cast<int>(car.drive_type))
            .Run();
    }
    return instance;
}

void Remove(Connection& c, std::int64_t user, ThingKind kind, std::int32_t instance, std::string_view field) {
    FieldErrors errors;
    RequireKind(c, user, instance, kind, field, errors);
    if (!errors.Empty()) throw HttpError(400, errors);
    if (kind == ThingKind::Car) {
        // The subquery finds the parts through mounts, so this has to run while the car's mounts
        // still exist, that is before the car itself is deleted.
        auto st = c.Prepare(
            "DELETE FROM things WHERE user_id = ?1 AND instance_id IN "
            "(SELECT part_instance FROM mounts WHERE user_id = ?1 AND car_instance = ?2)");
        st.Bind(1, user).Bind(2, instance).Run();
    }
    // The kind is not repeated here because RequireKind has already matched it for this very id.
    auto st = c.Prepare("DELETE FROM things WHERE user_id = ?1 AND instance_id = ?2");
    st.Bind(1, user).Bind(2, instance).Run();
}

// A thing of another kind is answered like a missing one. Nothing is thrown, so the caller decides
// what absence means.
std::optional<std::int32_t> CatalogueIdOf(Connection& c, std::int64_t user, ThingKind kind,
                                          std::int32_t instance) {
    const auto thing = Thing(c, user, instance);
    if (!thing || thing->first != static_cast<int>(kind)) return std::nullopt;
    return thing->second;
}

void Mount(Connection& c, std::int64_t user, std::int32_t car, std::int32_t part) {
    FieldErrors errors;
    // Both ids are checked before anything is thrown, so one answer can name the car and the part
    // together.
    RequireKind(c, user, car, ThingKind::Car, "car", errors);
    RequireKind(c, user, part, ThingKind::Part, "part", errors);
    if (!errors.Empty()) throw HttpError(400, errors);
    // The conflict key is player and part, which keeps a part on at most one car. If part 7 sits
    // on car 2 and is mounted on car 3, its row is rewritten to car 3 and no second row appears.
    // Note that ?2 is the part and ?3 the car, the reverse of the argument order.
    auto st = c.Prepare(
        "INSERT INTO mounts (user_id, part_instance, car_instance) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (user_id, part_instance) DO UPDATE SET car_instance = excluded.car_instance");
    st.Bind(1, user).Bind(2, part).Bind(3, car).Run();
}

void Eject(Connection& c, std::int64_t user, std::int32_t car, std::int32_t part) {
    FieldErrors errors;
    RequireKind(c, user, car, ThingKind::Car, "car", errors);
    RequireKind(c, user, part, ThingKind::Part, "part", errors);
    if (!errors.Empty()) throw HttpError(400, errors);
    auto st = c.Prepare("DELETE FROM mounts WHERE user_id = ?1 AND part_instance = ?2 AND car_instance = ?3");
    st.Bind(1, user).Bind(2, part).Bind(3, car).Run();
    // Changes() counts the latest statement only, so it must be read straight after the DELETE.
    // Zero means the part is unmounted or sits on another car.
    if (c.Changes() == 0)
        throw HttpError(400, "part", fmt::format("The part {} is not mounted on the car {}.", part, car));
}

DM::User::Car ChangeCar(Connection& c, std::int64_t user, std::int32_t car,
                        const std::optional<Engine::Color>& paint, std::optional<std::int32_t> driveType) {
    FieldErrors errors;
    RequireKind(c, user, car, ThingKind::Car, "id", errors);
    if (!errors.Empty()) throw HttpError(400, errors);
    // Paint and drive type are written independently. With neither given, nothing changes and the
    // car is returned as it stands.
    if (paint) {
        auto st = c.Prepare(
            "UPDATE car_looks SET paint_r = ?3, paint_g = ?4, paint_b = ?5, paint_a = ?6 "
            "WHERE user_id = ?1 AND instance_id = ?2");
        st.Bind(1, user)
            .Bind(2, car)
            .Bind(3, static_cast<double>(paint->r))
            .Bind(4, static_cast<double>(paint->g))
            .Bind(5, static_cast<double>(paint->b))
            .Bind(6, static_cast<double>(paint->a))
            .Run();
    }
    if (driveType) {
        auto st = c.Prepare("UPDATE car_looks SET drive_type = ?3 WHERE user_id = ?1 AND instance_id = ?2");
        // The number is stored as given and later cast to DriveType by Cars(), so its range has to
        // be settled by the caller.
        st.Bind(1, user).Bind(2, car).Bind(3, *driveType).Run();
    }
    // Reading back through Cars() gives the stored values together with the mounted parts, at the
    // price of loading all the player's cars.
    for (auto& listed : Cars(c, user))
        if (listed.id == car) return listed;
    // RequireKind has already found the car, so this is reached only when it has no car_looks row
    // and the join in Cars() drops it.
    throw HttpError(400, "id", fmt::format("You have no car with the id {}.", car));
}

// Runs two queries: the first builds the cars, the second hands each mounted part to its car.
// byInstance maps an instance id to a position in the vector; positions survive the vector's
// growth, while pointers to its elements would not.
std::vector<DM::User::Car> Cars(Connection& c, std::int64_t user) {
    std::vector<DM::User::Car> cars;
    std::map<std::int32_t, std::size_t> byInstance;
    {
        auto st = c.Prepare(
            "SELECT t.instance_id, t.catalogue_id, l.paint_r, l.paint_g, l.paint_b, l.paint_a, l.drive_type "
            "FROM things t JOIN car_looks l ON l.user_id = t.user_id AND l.instance_id = t.instance_id "
            "WHERE t.user_id = ?1 AND t.kind = ?2 ORDER BY t.instance_id");
        st.Bind(1, user).Bind(2, static_cast<int>(ThingKind::Car));
        while (st.Step()) {
            DM::User::Car car;
            car.id = static_cast<std::int32_t>(st.Int(0));
            car.car = static_cast<std::int32_t>(st.Int(1));
            car.data.paint_color =
                Engine::Color{static_cast<float>(st.Real(2)), static_cast<float>(st.Real(3)),
                              static_cast<float>(st.Real(4)), static_cast<float>(st.Real(5))};
            car.data.drive_type = static_cast<DM::DriveType>(st.Int(6));
            // The size before push_back is the index this car is about to get: 0 for the first.
            // The id has to be read before the car is moved away.
            byInstance[car.id] = cars.size();
            cars.push_back(std::move(car));
        }
    }
    auto st = c.Prepare(
        "SELECT m.car_instance, m.part_instance, t.catalogue_id FROM mounts m "
        "JOIN things t ON t.user_id = m.user_id AND t.instance_id = m.part_instance "
        "WHERE m.user_id = ?1 ORDER BY m.car_instance, m.part_instance");
    st.Bind(1, user);
    while (st.Step()) {
        const auto it = byInstance.find(static_cast<std::int32_t>(st.Int(0)));
        // A mount whose car is not in the list above is passed over.
        if (it == byInstance.end()) continue;
        cars[it->second].parts.push_back(
            {static_cast<std::int32_t>(st.Int(1)), static_cast<std::int32_t>(st.Int(2))});
    }
    return cars;
}

std::vector<DM::User::Part> Parts(Connection& c, std::int64_t user) {
    std::vector<DM::User::Part> parts;
    // A part with a mounts row is left out here because Cars() lists it under its car, so the two
    // answers do not overlap.
    auto st = c.Prepare(
        "SELECT t.instance_id, t.catalogue_id FROM things t WHERE t.user_id = ?1 AND t.kind = ?2 AND NOT "
        "EXISTS "
        "(SELECT 1 FROM mounts m WHERE m.user_id = t.user_id AND m.part_instance = t.instance_id) "
        "ORDER BY t.instance_id");
    st.Bind(1, user).Bind(2, static_cast<int>(ThingKind::Part));
    while (st.Step())
        parts.push_back({static_cast<std::int32_t>(st.Int(0)), static_cast<std::int32_t>(st.Int(1))});
    return parts;
}

namespace {

// (instance id, catalogue id) of one kind, in instance order.
std::vector<std::pair<std::int32_t, std::int32_t>> OfKind(Connection& c, std::int64_t user, ThingKind kind) {
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    auto st = c.Prepare(
        "SELECT instance_id, catalogue_id FROM things WHERE user_id = ?1 AND kind = ?2 ORDER BY instance_id");
    st.Bind(1, user).Bind(2, static_cast<int>(kind));
    while (st.Step())
        rows.emplace_back(static_cast<std::int32_t>(st.Int(0)), static_cast<std::int32_t>(st.Int(1)));
    return rows;
}

}  // namespace

DM::User::Garage Garage(Connection& c, std::int64_t user) {
    const auto rows = OfKind(c, user, ThingKind::Garage);
    if (rows.empty()) return {};
    // Rows come in ascending instance order, so the last one is the garage added latest.
    return {rows.back().first, rows.back().second};
}

std::vector<DM::User::Employer> Employers(Connection& c, std::int64_t user) {
    std::vector<DM::User::Employer> out;
    // The record is filled by position: instance id, owner, catalogue id.
    for (const auto& [instance, id] : OfKind(c, user, ThingKind::Employer))
        out.push_back({instance, static_cast<std::int32_t>(user), id});
    return out;
}

std::vector<DM::User::Equipment> Equipments(Connection& c, std::int64_t user) {
    std::vector<DM::User::Equipment> out;
    for (const auto& [instance, id] : OfKind(c, user, ThingKind::Equipment))
        out.push_back({instance, static_cast<std::int32_t>(user), id});
    return out;
}

std::vector<std::int32_t> Videos(Connection& c, std::int64_t user) {
    std::vector<std::int32_t> out;
    // The instance id is dropped, so a video held twice appears twice.
    for (const auto& [instance, id] : OfKind(c, user, ThingKind::Video)) out.push_back(id);
    return out;
}

// A known token only gets its time renewed; a different one is added beside the player's earlier
// tokens.
void SavePushToken(Connection& c, std::int64_t user, std::string_view token, std::int64_t now) {
    auto st = c.Prepare(
        "INSERT INTO push_tokens (user_id, token, updated_at) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (user_id, token) DO UPDATE SET updated_at = excluded.updated_at");
    st.Bind(1, user).Bind(2, token).Bind(3, now).Run();
}

}  // namespace Boltwick::Server::Things
