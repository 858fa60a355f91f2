/*
 * Downloads the catalogue record and converts it, on demand, into the game's model objects. Each
 * member of State is a lazy task that awaits what it needs: the record and the sprite library come
 * first, parts need both, tuning containers need the parts, and steps need the parts and the
 * containers. Results and failures are kept for the engine context, so later callers share the
 * same objects or meet the same error. Parts, steps and conditions name their class as text, and
 * small tables of names and maker functions choose the type to build.
 */
#include "backend/Data.h"

#include <string_view>
#include <utility>

#include "engine/base/ContextLocal.h"
#include "engine/base/Log.h"
#include "engine/tasks/Awaitables.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/core/Core.h"
#include "http_client/HTTPv2.h"
#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningStep.h"
#include "tuning/model/VisualTuningPart.h"

namespace Boltwick::Backend {

namespace DM = DataModel;
using AssetLibraries::SpritesLibrary;

namespace {

using Sprite = Engine::Ref<Engine::Sprite>;
using Parts = std::vector<std::shared_ptr<Tuning::ITuning>>;

// An id the library lacks gives no image.
Sprite Icon(const SpritesLibrary& library, std::int32_t iconId) {
    // The lookup uses a 16-bit id, so the record's 32-bit number is narrowed first: 70 stays 70,
    // while 65537 would ask for image 1.
    return Sprite(library.Get(static_cast<std::uint16_t>(iconId)));
}

template <class T>
Data::Array<T> NewArray(std::size_t capacity) {
    auto array = std::make_shared<std::vector<std::shared_ptr<T>>>();
    // Reserving adds no elements. The array starts empty and the converters append to it, so a
    // record they skip leaves no null entry behind.
    array->reserve(capacity);
    return array;
}

// ---- the class_name tables (exact, case-sensitive names) ----

template <class Part>
std::shared_ptr<Part> MakeStatsPart(const DM::Tuning::Part& r, Sprite icon) {
    // Works for any part class whose constructor takes exactly this list, which is why the stats
    // and drive-type parts share it. The arguments are matched by position alone, so a change of
    // order in either constructor must be repeated here.
    return std::make_shared<Part>(r.id, r.name, r.description, std::move(icon), r.type, r.is_open_by_default,
                                  r.is_owned, r.is_choosed, r.duration, r.price, r.premium_price,
                                  r.is_not_buyable, r.max_speed_bonus, r.acceleration_bonus, r.control_bonus,
                                  r.subscribers_bonus, r.new_subscribers);
}

std::shared_ptr<Tuning::ITuning> MakeDriveTypeTuning(const DM::Tuning::Part& r, Sprite icon) {
    auto part = MakeStatsPart<Tuning::DriveTypeTuning>(r, std::move(icon));
    // The drive type is not in the shared constructor list. It is set now, while the pointer still
    // has its concrete type; after the return the part is known just as an ITuning.
    part->driveType = r.drive_type;
    return part;
}

std::shared_ptr<Tuning::ITuning> MakeStatsTuningPart(const DM::Tuning::Part& r, Sprite icon) {
    return MakeStatsPart<Tuning::StatsTuningPart>(r, std::move(icon));
}

// A visual item never carries the record's stat bonuses.
std::shared_ptr<Tuning::ITuning> MakeVisualTuningPart(const DM::Tuning::Part& r, Sprite icon) {
    Tuning::VisualTuningPart::Nodes nodes;
    // A part without per-car settings gets an empty node list, not a null one. Each setting
    // becomes one node that pairs a car id, narrowed to 16 bits, with a scale vector.
    nodes.reserve(r.individual_car_parts.size());
    for (const auto& setting : r.individual_car_parts)
        nodes.push_back(std::make_shared<Tuning::IndividualCarPartSettingsNode>(
            static_cast<Garage::CarId>(static_cast<std::uint16_t>(setting.car_id)),
            Engine::Vector3(setting.scale_x, setting.scale_y, setting.scale_z)));
    // The order differs from MakeStatsPart: here the bonuses stand before the icon, and the type
    // follows the duration. The three zeros fill the bonus places.
    return std::make_shared<Tuning::VisualTuningPart>(
        r.id, r.name, r.description, 0.0f, 0.0f, 0.0f, std::move(icon), r.is_owned, r.price, r.premium_price,
        r.is_not_buyable, r.is_open_by_default, r.duration, r.type, r.default_object_id, std::move(nodes));
}

struct PartClass {
    std::string_view name;
    std::shared_ptr<Tuning::ITuning> (*make)(const DM::Tuning::Part&, Sprite);
};
// A new part class needs a row here, or its records make the whole parts conversion throw. Plain
// function pointers and string views let the table be a compile-time constant.
constexpr PartClass PartClasses[] = {
    {"DriveTypeTuning", MakeDriveTypeTuning},
    {"StatsTuningPart", MakeStatsTuningPart},
    {"VisualTuningPart", MakeVisualTuningPart},
};

std::shared_ptr<Tuning::ITuning> GetITuning(const DM::Tuning::Part& record, const SpritesLibrary& library) {
    for (const auto& kind : PartClasses)
        if (kind.name == record.class_name) return kind.make(record, Icon(library, record.icon_id));
    // One unknown class name ends the conversion of all parts, not just of this record. The tuning
    // containers and the steps await the parts, so they fail with the same error; cars, garages
    // and employers are unaffected.
    throw ArgumentOutOfRangeException("class_name", record.class_name);
}

template <class Step>
std::shared_ptr<Tuning::ITuningStep> MakeStep(const DM::Tuning::Step& r, Sprite icon, Parts items) {
    return std::make_shared<Step>(r.id, r.name, r.type, std::move(icon), r.is_open_by_default, r.duration,
                                  std::move(items), r.is_multi_completable, r.is_order_depended, r.is_owned);
}

struct StepClass {
    std::string_view name;
    std::shared_ptr<Tuning::ITuningStep> (*make)(const DM::Tuning::Step&, Sprite, Parts);
};
constexpr StepClass StepClasses[] = {
    {"PaintStep", MakeStep<Tuning::PaintStep>},
    {"DriveTypeStep", MakeStep<Tuning::DriveTypeStep>},
};

// Any other class name, an absent one too, is a plain step: never an error.
std::shared_ptr<Tuning::ITuningStep> MakeStepOfClass(const DM::Tuning::Step& r, Sprite icon, Parts items) {
    // The icon and items are moved out only in the row that matches, and that row returns at once.
    // When no row matches, both are still intact for the plain step below.
    for (const auto& kind : StepClasses)
        if (kind.name == r.class_name) return kind.make(r, std::move(icon), std::move(items));
    return MakeStep<Tuning::TuningStep>(r, std::move(icon), std::move(items));
}

// A step's items follow its id list: every item with that id, in array order, for each listed id;
// an id no item has adds nothing, an id listed twice adds its items twice.
std::vector<std::shared_ptr<Tuning::ITuningStep>> GetITuningSteps(const DM::Tuning::Container& container,
                                                                  const Parts& items,
                                                                  const SpritesLibrary& library) {
    std::vector<std::shared_ptr<Tuning::ITuningStep>> steps;
    steps.reserve(container.steps.size());
    for (const auto& step : container.steps) {
        Parts offered;
        // With items of ids 7, 9 and 7 and a step listing 9, 4, 7, the 9 adds the second item, the
        // 4 adds nothing, and the 7 adds the first and third: three entries in all. The pointers
        // are shared with the parts array, so a step offers the same objects and not copies.
        for (const std::int32_t id : step.tuning)
            for (const auto& item : items)
                if (item->Id() == id) offered.push_back(item);
        steps.push_back(MakeStepOfClass(step, Icon(library, step.icon_id), std::move(offered)));
    }
    return steps;
}

struct ConditionClass {
    std::string_view name;
    std::shared_ptr<Tasks::ICondition> (*make)(const DM::GameVideo::Condition&);
};
// The lambdas capture nothing, so they convert to the plain function pointers the rows hold. Each
// one reads just the record fields its condition needs; the type and level, for example, matter to
// EquipmentCondition alone.
constexpr ConditionClass ConditionClasses[] = {
    {"EmployeeCondition",
     [](const DM::GameVideo::Condition& r) -> std::shared_ptr<Tasks::ICondition> {
         return std::make_shared<Tasks::EmployeeCondition>(r.employee_id);
     }},
    {"EquipmentCondition",
     [](const DM::GameVideo::Condition& r) -> std::shared_ptr<Tasks::ICondition> {
         return std::make_shared<Tasks::EquipmentCondition>(r.type, r.level);
     }},
    {"GarageCondition",
     [](const DM::GameVideo::Condition& r) -> std::shared_ptr<Tasks::ICondition> {
         return std::make_shared<Tasks::GarageCondition>(r.garage_id);
     }},
    {"VehicleCondition",
     [](const DM::GameVideo::Condition& r) -> std::shared_ptr<Tasks::ICondition> {
         return std::make_shared<Tasks::VehicleCondition>(r.car_id);
     }},
};

std::shared_ptr<Tasks::ICondition> GetCondition(const DM::GameVideo::Condition& record) {
    for (const auto& kind : ConditionClasses)
        if (kind.name == record.class_name) return kind.make(record);
    // Unlike a step, a condition has no plain form to fall back on. An unknown name therefore
    // fails the whole list of game videos, and the error does not say which name it was.
    throw ArgumentOutOfRangeException();
}

// Tests once per update tick, first at the next one; never ends without a library.
Engine::Task<std::shared_ptr<SpritesLibrary>> GetSpriteLibrary() {
    // The library is asked for through Core, so a Core instance must exist before the second wait
    // starts polling.
    co_await Engine::WaitUntil([] { return Halcyra::Core::Instance() != nullptr; });
    std::shared_ptr<SpritesLibrary> library;
    // The lambda may write to the local by reference because the local lives in the coroutine
    // frame, which lasts across the ticks of the wait.
    co_await Engine::WaitUntil([&library] {
        // A library that is not yet registered, or not held by a shared pointer, gives null here,
        // and the wait goes on to the next tick.
        SpritesLibrary* found = Halcyra::Core::Get<SpritesLibrary>();
        // Held from here on, so the library outlives the scene whose Core registered it.
        library = found != nullptr ? found->weak_from_this().lock() : nullptr;
        return library != nullptr;
    });
    co_return library;
}

}  // namespace

// The parameter name stays empty in this form; GetCondition throws it.
ArgumentOutOfRangeException::ArgumentOutOfRangeException()
    : std::out_of_range("Specified argument was out of the range of valid values.") {}

// The message becomes what(). For an unknown part class that is the class name from the record,
// while the parameter name is kept apart as "class_name".
ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, const std::string& message)
    : std::out_of_range(message), paramName_(std::move(paramName)) {}

// Every converted car gets a brand object of its own.
class Data::Brand final : public Garage::IBrand {
public:
    // Takes its own copy of the name, so a car's brand does not depend on how long the downloaded
    // record is held.
    explicit Brand(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const override { return _name; }

private:
    std::string _name;
};

// Made on first use, the members in this order.
struct Data::State {
    // Building State runs no download and no conversion; each task starts when it is first
    // awaited. The awaits between members must stay free of cycles: if parts awaited the steps,
    // for instance, both would wait for each other forever.
    Engine::LazyTask<std::shared_ptr<const DM::Data>> data{&Data::Load};
    Engine::LazyTask<std::shared_ptr<SpritesLibrary>> spritesLibrary{&GetSpriteLibrary};
    Engine::LazyTask<Array<Garage::Car>> cars{&Data::GetCars};
    Engine::LazyTask<Array<Tuning::ITuning>> parts{&Data::GetParts};
    Engine::LazyTask<Array<Garage::Garage>> garages{&Data::GetGarages};
    // The converter takes an argument and a lazy task calls its function with none, so a lambda
    // fixes it to false: the shared list leaves out containers of type None.
    Engine::LazyTask<Array<Tuning::TuningContainer>> tuningContainers{
        [] { return Data::GetTuningContainers(false); }};
    Engine::LazyTask<Array<Career::Employer>> employers{&Data::GetEmployers};
    Engine::LazyTask<Array<Garage::GarageEquipment>> equipments{&Data::GetEquipments};
    Engine::LazyTask<DM::Balance> balance{&Data::GetBalance};
    Engine::LazyTask<Array<Tuning::ITuningStep>> steps{&Data::GetSteps};
    Engine::LazyTask<Array<ContentMaking::GameVideo>> gameVideos{&Data::GetGameVideos};
};

Data::State& Data::S() {
    // The state belongs to the engine context, so a reset of the engine starts with fresh tasks
    // and a new download.
    return Engine::ContextLocal<State>();
}

void Data::Initialize() {
    // Starts the download early so that later readers find it under way or done. Nobody awaits
    // this task, but a failure is still kept in the data member and reaches whoever awaits that.
    AwaitData().Forget();
}

Engine::Task<void> Data::AwaitData() {
    // Waits for the record alone. No conversion starts here, so the sprite library is not needed
    // yet.
    co_await S().data;
}

const Engine::LazyTask<Data::Array<Garage::Car>>& Data::cars() {
    // This and the accessors below return a reference into the context's state without starting
    // anything; the work begins when the task is awaited.
    return S().cars;
}
const Engine::LazyTask<Data::Array<Tuning::ITuning>>& Data::parts() {
    return S().parts;
}
const Engine::LazyTask<Data::Array<Garage::Garage>>& Data::garages() {
    return S().garages;
}
const Engine::LazyTask<Data::Array<Tuning::TuningContainer>>& Data::tuningContainers() {
    return S().tuningContainers;
}
const Engine::LazyTask<Data::Array<Career::Employer>>& Data::employers() {
    return S().employers;
}
const Engine::LazyTask<Data::Array<Garage::GarageEquipment>>& Data::equipments() {
    return S().equipments;
}
const Engine::LazyTask<DM::Balance>& Data::balance() {
    return S().balance;
}
const Engine::LazyTask<Data::Array<Tuning::ITuningStep>>& Data::steps() {
    return S().steps;
}
const Engine::LazyTask<Data::Array<ContentMaking::GameVideo>>& Data::gameVideos() {
    return S().gameVideos;
}

Engine::Task<std::shared_ptr<const DM::Data>> Data::Load() {
    // The retry is a loop because a co_await is not allowed inside a catch handler. The handler
    // just logs, and the next turn sends the request again; any other exception leaves the loop
    // and becomes the stored failure.
    for (;;) {
        try {
            // Waits for a token, retries network trouble without limit, fails on a refusal or an
            // answer it cannot read; those failures stay for the run.
            auto record = co_await HTTP::HTTPv2::GET<DM::Data>("api/data/");
            // The record is moved into one shared const object. The converters read from it side
            // by side, and none of them can change what another sees.
            co_return std::make_shared<const DM::Data>(std::move(record));
        } catch (const HTTP::SessionChangedException&) {
            // Not a failure of the catalogue: the request only ended because the account
            // changed, and the catalogue is the same for every account.
            Engine::Log::Info("[Catalogue] the account changed during the download; asking again");
        }
    }
}

Engine::Task<Data::Array<Garage::Car>> Data::GetCars() {
    // A car has no icon, so this waits for the record and not for the sprite library. The local
    // pointer keeps the record alive while the loop runs.
    const auto data = co_await S().data;
    auto cars = NewArray<Garage::Car>(data->cars.size());
    for (const auto& r : data->cars) {
        std::vector<Tuning::TuningStepId> steps;
        steps.reserve(r.individual_tuning_steps.size());
        for (const std::int32_t step : r.individual_tuning_steps)
            steps.push_back(static_cast<Tuning::TuningStepId>(step));
        cars->push_back(std::make_shared<Garage::Car>(
            r.id, r.name, r.is_open_by_default, std::make_shared<Brand>(r.brand), r.price, r.premium_price,
            r.is_not_buyable, r.mass, r.engine_power, r.acceleration, r.speed, r.breaks, r.subscribers,
            r.paint_color, r.prefab_id, r.drive_type, std::move(steps), r.dummy_prefab_id));
    }
    co_return cars;
}

Engine::Task<Data::Array<Tuning::ITuning>> Data::GetParts() {
    // The library is awaited first, so a failed download shows up here only after a library has
    // been found. The garages, employers and equipment use the same order.
    const auto library = co_await S().spritesLibrary;
    const auto data = co_await S().data;
    auto parts = NewArray<Tuning::ITuning>(data->parts.size());
    for (const auto& r : data->parts) parts->push_back(GetITuning(r, *library));
    co_return parts;
}

Engine::Task<Data::Array<Garage::Garage>> Data::GetGarages() {
    const auto library = co_await S().spritesLibrary;
    const auto data = co_await S().data;
    // The id and the scene id are narrowed to 16 bits for the model; the record holds them in a
    // wider type.
    auto garages = NewArray<Garage::Garage>(data->garages.size());
    for (const auto& r : data->garages)
        garages->push_back(std::make_shared<Garage::Garage>(
            static_cast<std::uint16_t>(r.id), r.name, r.description, r.price, r.premium_price,
            r.is_not_buyable, Icon(*library, r.icon_id), r.is_open_by_default, r.is_owned,
            static_cast<std::uint16_t>(r.scene_id), r.equipment_slots_count, r.employers_slots_count,
            r.car_slots_count, r.lifters_level, r.workbrenches_level, r.computers_level, r.cameras_level));
    co_return garages;
}

Engine::Task<Data::Array<Tuning::TuningContainer>> Data::GetTuningContainers(bool noneTypeOnly) {
    const auto items = co_await S().parts;
    // The parts are finished by now, and they needed the library and the record themselves. These
    // two awaits merely fetch the finished values.
    const auto library = co_await S().spritesLibrary;
    const auto data = co_await S().data;
    auto containers = NewArray<Tuning::TuningContainer>(data->tuning_containers.size());
    for (const auto& r : data->tuning_containers) {
        // Keeps one of two groups. With false, a container of type None gives true != false and is
        // skipped, and the rest give false != false and stay; with true it is the reverse. Each
        // container thus belongs to exactly one of the two calls.
        if ((r.type == Tuning::TuningType::None) != noneTypeOnly) continue;
        auto steps = GetITuningSteps(r, *items, *library);
        containers->push_back(std::make_shared<Tuning::TuningContainer>(
            r.name, r.type, Icon(*library, r.icon_id), std::move(steps), false));
    }
    co_return containers;
}

Engine::Task<Data::Array<Career::Employer>> Data::GetEmployers() {
    const auto library = co_await S().spritesLibrary;
    const auto data = co_await S().data;
    auto employers = NewArray<Career::Employer>(data->employers.size());
    // Each record gives exactly one employer, so the array has the record's length and order. An
    // icon id the library lacks costs the employer its image, not its place.
    for (const auto& r : data->employers)
        employers->push_back(std::make_shared<Career::Employer>(
            r.id, r.subscribers_bonus, r.character_id, r.name, r.description, r.specialization,
            Icon(*library, r.icon_id), false, r.price, r.premium_price, r.is_not_buyable,
            r.engine_tuning_speed_bonus, r.transmission_tuning_speed_bonus, r.suspension_tuning_speed_bonus,
            r.breaks_tuning_speed_bonus, r.body_tuning_speed_bonus, r.daily_revenue_bonus));
    co_return employers;
}

Engine::Task<Data::Array<Garage::GarageEquipment>> Data::GetEquipments() {
    const auto library = co_await S().spritesLibrary;
    const auto data = co_await S().data;
    auto equipments = NewArray<Garage::GarageEquipment>(data->equipments.size());
    // The equipment type is a plain cast of the number, with no table to look it up in, so no type
    // value makes this conversion throw.
    for (const auto& r : data->equipments)
        equipments->push_back(std::make_shared<Garage::GarageEquipment>(
            static_cast<std::uint16_t>(r.id), r.name, r.description, Icon(*library, r.icon_id), r.is_owned,
            r.price, r.premium_price, r.is_not_buyable, r.is_open_by_default,
            static_cast<Garage::GarageEquipmentType>(r.type), r.equipment_level,
            r.allow_suspension_breaks_tuning, r.allow_engine_transmission_tuning,
            r.suspension_breaks_tuning_speed_bonus, r.engine_transmission_tuning_speed_bonus,
            r.subscribers_per_race_bonus, r.video_editing_speed_bonus, r.video_shooting_speed_bonus));
    co_return equipments;
}

Engine::Task<DM::Balance> Data::GetBalance() {
    const auto data = co_await S().data;
    // The balance is copied out of the shared const record, because the task hands it on by value.
    co_return data->balance;
}

Engine::Task<Data::Array<Tuning::ITuningStep>> Data::GetSteps() {
    // Only to wait for the items; the per-car containers below convert against them.
    co_await S().parts;
    // Called directly and not through State, so these None containers are converted here and
    // dropped when the task ends. Their steps live on through the shared pointers in the result.
    const auto individual = co_await GetTuningContainers(true);
    // Comes from the shared member, so these steps are the very objects that readers of the tuning
    // containers hold.
    const auto typed = co_await S().tuningContainers;
    auto steps = NewArray<Tuning::ITuningStep>(0);
    // Typed containers go first, then the individual ones, and each container's steps keep their
    // order. Typed containers with steps 1, 2 and 3, and an individual one with step 9, give 1, 2,
    // 3, 9. Repeated steps are not merged. The loop runs over pointers to the two arrays, hence
    // the double dereference below.
    for (const auto* containers : {&typed, &individual})
        for (const auto& container : **containers)
            steps->insert(steps->end(), container->Steps().begin(), container->Steps().end());
    co_return steps;
}

Engine::Task<Data::Array<ContentMaking::GameVideo>> Data::GetGameVideos() {
    const auto data = co_await S().data;
    auto videos = NewArray<ContentMaking::GameVideo>(data->game_videos.size());
    for (const auto& r : data->game_videos) {
        ContentMaking::GameVideo::ConditionList conditions;
        conditions.reserve(r.conditions.size());
        // Conditions keep the record's order, and a video without any gets an empty list. The list
        // is then moved into the video, so each video owns its own conditions.
        for (const auto& condition : r.conditions) conditions.push_back(GetCondition(condition));
        videos->push_back(std::make_shared<ContentMaking::GameVideo>(
            r.id, r.name, r.shootingDuration, r.editingDuration, r.price, r.premium_price,
            r.averageMoneyReward, r.averageSubscribersReward, r.url, std::move(conditions)));
    }
    co_return videos;
}

}  // namespace Boltwick::Backend
