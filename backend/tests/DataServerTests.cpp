// The repository's catalogue, served by the real backend and converted whole: every array in the
// records' count and order with every value, objects shared across the members, one download
// for the run, and the objects kept across a logout and a new login.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "ApiTestSupport.h"
#include "DataTestSupport.h"
#include "backend/Data.h"
#include "backend/datamodel/DataModel.h"
#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningStep.h"
#include "tuning/model/VisualTuningPart.h"

namespace Boltwick::Backend::Testing {
namespace {

// Reads the file into memory and parses it with the same FromJson the DM records use, so the
// expected values come straight from the catalogue on disk. An ifstream that fails to open does
// not throw: the text then stays empty and FromJson is handed an empty string.
DM::Data RepositoryCatalogue() {
    std::ifstream file(Server::Testing::InProcessServer::CataloguePath());
    std::stringstream text;
    text << file.rdbuf();
    return DM::FromJson<DM::Data>(text.str());
}

// Every icon id the catalogue names but the given ones.
std::vector<std::uint16_t> IconIds(const DM::Data& data, const std::set<std::int32_t>& without) {
    // A set, because many records can name the same icon: the ids come out sorted and without
    // repeats, and the library gets one sprite per id. Cars and game videos add nothing here.
    std::set<std::int32_t> ids;
    for (const auto& r : data.parts) ids.insert(r.icon_id);
    for (const auto& r : data.garages) ids.insert(r.icon_id);
    for (const auto& r : data.employers) ids.insert(r.icon_id);
    for (const auto& r : data.equipments) ids.insert(r.icon_id);
    for (const auto& r : data.tuning_containers) {
        ids.insert(r.icon_id);
        for (const auto& s : r.steps) ids.insert(s.icon_id);
    }
    std::vector<std::uint16_t> out;
    // The exclusion is tested on the full 32-bit id, before the cut to 16 bits. Ids 5 and 65541
    // would both pass as distinct and come out as 5 twice.
    for (const auto id : ids)
        if (!without.count(id)) out.push_back(static_cast<std::uint16_t>(id));
    return out;
}

// Fixture that holds the expected records beside a scene with their icons. The tests fetch members
// through Get and compare them with the record, while SpriteOf tells which sprite an icon id must
// have led to.
class CatalogueOnServer : public ServerBackend {
protected:
    // Awaited wraps the lazy member in a plain task, which Await then brings to its end. Called
    // again for the same member, it hands back the same array object, which the second test relies
    // on.
    template <class T>
    T Get(const Engine::LazyTask<T>& lazy) {
        return Await(Awaited(lazy));
    }
    // Counts the recorded requests whose method and route match exactly; the comparison yields 0
    // or 1, which is added to n. Requests made by Register and the like have other routes and do
    // not count.
    int DataRequests() const {
        int n = 0;
        for (const auto& route : recorder->Routes()) n += route == "GET api/data/";
        return n;
    }
    // Gives null for an id the scene holds no sprite for, so the icon checks below need no special
    // case: an object without an icon also gives null from Get(). The id is cut to 16 bits just as
    // IconIds did when the sprites were made.
    Engine::Sprite* SpriteOf(std::int32_t iconId) const {
        const auto found = scene->sprites.find(static_cast<std::uint16_t>(iconId));
        return found == scene->sprites.end() ? nullptr : found->second;
    }

    // Members are initialised in the order they are declared: missingIcon reads record, and scene
    // reads both. Moving this line below either of them would make them read an object that is not
    // built yet.
    const DM::Data record = RepositoryCatalogue();
    // The first part's icon is left out of the library: its objects are built without one.
    const std::int32_t missingIcon = record.parts.at(0).icon_id;
    // The scene exists before a test body starts, so members that need icons find a sprite library
    // from the first frame. Conversions of such members wait as long as there is none.
    std::unique_ptr<SpriteCore> scene = std::make_unique<SpriteCore>(IconIds(record, {missingIcon}));
};

TEST_F(CatalogueOnServer, TheRepositoryCatalogueConvertsWhole) {
    // An empty list would let the loop below pass without checking a single car.
    ASSERT_FALSE(record.cars.empty());
    Register("catalogue-whole");
    Data::Initialize();
    // Two awaits before the answer arrives.
    auto early = Awaited(Data::cars());
    // Both tasks are created before either is awaited to its end, so the second joins a download
    // still under way. Awaiting them one after the other would test a finished member instead.
    auto earlyToo = Awaited(Data::cars());
    const auto cars = Await(std::move(early));
    EXPECT_EQ(Await(std::move(earlyToo)), cars) << "one array object for every await";

    // Fatal, since the loop indexes both arrays with the same i. Pairing by index also checks the
    // order: two swapped cars would fail on their ids.
    ASSERT_EQ(cars->size(), record.cars.size());
    std::set<const Garage::IBrand*> brands;
    for (std::size_t i = 0; i < cars->size(); ++i) {
        const auto& r = record.cars[i];
        const auto& car = *(*cars)[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(car.Id(), r.id);
        EXPECT_EQ(car.Name(), r.name);
        EXPECT_EQ(car.IsOpenByDefault(), r.is_open_by_default);
        // A car starts open when its record says open by default. Parts differ: they start closed
        // whatever the record says.
        EXPECT_EQ(car.IsOpen(), r.is_open_by_default);
        EXPECT_EQ(car.Brand()->Name(), r.brand);
        // Collects addresses, not names, so two cars with the same brand name still count as two.
        // The cars array stays alive, which keeps the addresses distinct until the count is
        // compared.
        brands.insert(car.Brand().get());
        EXPECT_EQ(car.Price(), r.price);
        EXPECT_EQ(car.PremiumPrice(), r.premium_price);
        EXPECT_EQ(car.IsNotBuyable(), r.is_not_buyable);
        EXPECT_EQ(car.Mass(), r.mass);
        EXPECT_EQ(car.EnginePower(), r.engine_power);
        EXPECT_EQ(car.Acceleration(), r.acceleration);
        EXPECT_EQ(car.Speed(), r.speed);
        EXPECT_EQ(car.Breaks(), r.breaks);
        EXPECT_EQ(car.Subscribers(), r.subscribers);
        EXPECT_EQ(car.PaintColor(), r.paint_color);
        EXPECT_EQ(car.TemplateId(), r.prefab_id);
        EXPECT_EQ(car.DummyTemplateId(), r.dummy_prefab_id);
        EXPECT_EQ(car.DriveType(), r.drive_type);
        ASSERT_EQ(car.IndividualTuningSteps().size(), r.individual_tuning_steps.size());
        // The converted steps are enum values and the record holds plain integers, so the cast
        // brings them to one type. Order matters here, as the lists are compared position by
        // position.
        for (std::size_t s = 0; s < r.individual_tuning_steps.size(); ++s)
            EXPECT_EQ(static_cast<std::int32_t>(car.IndividualTuningSteps()[s]),
                      r.individual_tuning_steps[s]);
    }
    EXPECT_EQ(brands.size(), cars->size()) << "a brand object per car";

    const auto parts = Get(Data::parts());
    ASSERT_EQ(parts->size(), record.parts.size());
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const auto& r = record.parts[i];
        const auto& part = (*parts)[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(part->Id(), r.id);
        EXPECT_EQ(part->Name(), r.name);
        EXPECT_EQ(part->Description(), r.description);
        // Compares sprite pointers. For the first part, and any other record with the same icon
        // id, both sides are null.
        EXPECT_EQ(part->Icon().Get(), SpriteOf(r.icon_id));
        EXPECT_EQ(part->Type(), r.type);
        EXPECT_EQ(part->IsOwned(), r.is_owned);
        EXPECT_EQ(part->Price(), r.price);
        EXPECT_EQ(part->PremiumPrice(), r.premium_price);
        EXPECT_EQ(part->IsNotBuyable(), r.is_not_buyable);
        EXPECT_EQ(part->IsOpenByDefault(), r.is_open_by_default);
        EXPECT_FALSE(part->IsOpen());
        EXPECT_EQ(part->Duration(), r.duration);
        // The record's class name decides which class to expect. A visual part is checked in full
        // inside this block, and the continue at its end keeps it away from the stats checks,
        // where its bonuses would be compared with the record's.
        if (r.class_name == "VisualTuningPart") {
            const auto* visual = dynamic_cast<const Tuning::VisualTuningPart*>(part.get());
            ASSERT_NE(visual, nullptr);
            EXPECT_EQ(visual->DefaultObjectId(), r.default_object_id);
            // The bonus is zero for a visual part even when its record carries one, so it is
            // compared with a constant instead of r.max_speed_bonus.
            EXPECT_EQ(visual->MaxSpeedBonus(), 0.0f);
            EXPECT_FALSE(visual->IsChoosed());
            ASSERT_EQ(visual->IndividualCarParts().size(), r.individual_car_parts.size());
            for (std::size_t n = 0; n < r.individual_car_parts.size(); ++n) {
                const auto& node = *visual->IndividualCarParts()[n];
                // This comparison holds only for car ids that fit 16 bits. The conversion keeps
                // the low half, so a record with 65538 would come back as 2 and fail here.
                EXPECT_EQ(static_cast<std::int32_t>(node.CarId()), r.individual_car_parts[n].car_id);
                EXPECT_EQ(node.Scale().x, r.individual_car_parts[n].scale_x);
                EXPECT_EQ(node.Scale().y, r.individual_car_parts[n].scale_y);
                EXPECT_EQ(node.Scale().z, r.individual_car_parts[n].scale_z);
            }
            continue;
        }
        // A drive type part must pass this cast as well, because the stats checks below run for
        // both classes. The second cast then has to succeed exactly when the record says
        // DriveTypeTuning, which catches a wrong class in either direction.
        const auto* stats = dynamic_cast<const Tuning::StatsTuningPart*>(part.get());
        ASSERT_NE(stats, nullptr);
        const auto* drive = dynamic_cast<const Tuning::DriveTypeTuning*>(part.get());
        EXPECT_EQ(drive != nullptr, r.class_name == "DriveTypeTuning");
        if (drive != nullptr) {
            EXPECT_EQ(drive->DriveType(), r.drive_type);
        }
        EXPECT_EQ(stats->IsChoosed(), r.is_choosed);
        EXPECT_EQ(stats->MaxSpeedBonus(), r.max_speed_bonus);
        EXPECT_EQ(stats->AccelerationBonus(), r.acceleration_bonus);
        EXPECT_EQ(stats->ControlsBonus(), r.control_bonus);
        EXPECT_EQ(stats->SubscribersBonus(), r.subscribers_bonus);
        EXPECT_EQ(stats->NewSubscribers(), r.new_subscribers);
    }
    EXPECT_FALSE((*parts)[0]->Icon()) << "its icon id is not in the library";

    // Containers: the typed ones in record order; each step's items are the very objects of
    // parts, following the step's id list. Steps: the typed containers' steps, then the per-car ones.
    const auto containers = Get(Data::tuningContainers());
    const auto steps = Get(Data::steps());
    // These hold pointers into record, which is a const member of the fixture and so outlives them
    // without moving its elements.
    std::vector<const DM::Tuning::Step*> typedSteps, individualSteps;
    // Counts converted containers apart from the records, because a record of type None has no
    // counterpart among them. With the records None, Body, Engine, the last two pair with
    // containers 0 and 1.
    std::size_t c = 0;
    for (const auto& r : record.tuning_containers) {
        // The steps are gathered before the None records are skipped, since per-car steps still
        // have to appear in steps. Skipping first would lose them from the expected list.
        auto& into = r.type == DM::TuningType::None ? individualSteps : typedSteps;
        for (const auto& s : r.steps) into.push_back(&s);
        if (r.type == DM::TuningType::None) continue;
        // Guards the index on the next line, which also moves c on. The check after the loop
        // covers the other direction: a converted container no record accounts for.
        ASSERT_LT(c, containers->size());
        const auto& container = *(*containers)[c++];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(container.Name(), r.name);
        EXPECT_EQ(container.Type(), r.type);
        EXPECT_EQ(container.Icon().Get(), SpriteOf(r.icon_id));
        EXPECT_FALSE(container.IsNotPersistent());
        ASSERT_EQ(container.Steps().size(), r.steps.size());
    }
    EXPECT_EQ(c, containers->size());
    // Builds the expected order of steps: those of the typed containers in record order, then the
    // per-car ones, wherever their containers stood in the file.
    std::vector<const DM::Tuning::Step*> stepRecords = typedSteps;
    stepRecords.insert(stepRecords.end(), individualSteps.begin(), individualSteps.end());
    ASSERT_EQ(steps->size(), stepRecords.size());
    // One running index over all containers: the first step of the second container must be the
    // element right after the last step of the first. It stays in range because each container's
    // step count was already matched with its record.
    std::size_t inContainers = 0;
    for (const auto& container : *containers)
        for (const auto& step : container->Steps())
            EXPECT_EQ(step, (*steps)[inContainers++]) << "the same object";
    EXPECT_EQ(inContainers, typedSteps.size());
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const auto& r = *stepRecords[i];
        const auto& step = *(*steps)[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(step.Id(), r.id);
        EXPECT_EQ(step.Name(), r.name);
        EXPECT_EQ(step.Type(), r.type);
        EXPECT_EQ(step.Icon().Get(), SpriteOf(r.icon_id));
        EXPECT_EQ(step.IsOpenByDefault(), r.is_open_by_default);
        EXPECT_EQ(step.IsOpen(), r.is_open_by_default);
        EXPECT_EQ(step.IsOwned(), r.is_owned);
        EXPECT_EQ(step.Duration(), r.duration);
        EXPECT_EQ(step.IsOrderDepended(), r.is_order_depended);
        EXPECT_EQ(step.IsMultiCompletable(), r.is_multi_completable);
        // Any class name but these two stands for a plain TuningStep, which is no failure. The
        // result is bound by reference, as a type_info cannot be copied.
        const std::type_info& kind = r.class_name == "PaintStep"       ? typeid(Tuning::PaintStep)
                                     : r.class_name == "DriveTypeStep" ? typeid(Tuning::DriveTypeStep)
                                                                       : typeid(Tuning::TuningStep);
        // Typeid of the reference gives the object's own class, so a derived class in place of a
        // plain TuningStep fails, where a dynamic_cast would let it through.
        EXPECT_EQ(typeid(step), kind);
        // Rebuilds the expected items from the id list: an id listed twice adds its part twice,
        // and an id no part has adds nothing. Comparing the shared pointers then demands the same
        // objects, not equal copies.
        std::vector<std::shared_ptr<Tuning::ITuning>> items;
        for (const std::int32_t id : r.tuning)
            for (const auto& part : *parts)
                if (part->Id() == id) items.push_back(part);
        EXPECT_EQ(step.Tuning(), items);
    }

    const auto garages = Get(Data::garages());
    ASSERT_EQ(garages->size(), record.garages.size());
    for (std::size_t i = 0; i < garages->size(); ++i) {
        const auto& r = record.garages[i];
        const auto& garage = *(*garages)[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(garage.Id(), r.id);
        EXPECT_EQ(garage.Name(), r.name);
        EXPECT_EQ(garage.Description(), r.description);
        EXPECT_EQ(garage.Price(), r.price);
        EXPECT_EQ(garage.PremiumPrice(), r.premium_price);
        EXPECT_EQ(garage.IsNotBuyable(), r.is_not_buyable);
        EXPECT_EQ(garage.Icon().Get(), SpriteOf(r.icon_id));
        EXPECT_EQ(garage.IsOpenByDefault(), r.is_open_by_default);
        EXPECT_EQ(garage.IsOwned(), r.is_owned);
        EXPECT_EQ(garage.SceneId(), r.scene_id);
        EXPECT_EQ(garage.EquipmentSlotsCount(), r.equipment_slots_count);
        EXPECT_EQ(garage.EmployersSlotsCount(), r.employers_slots_count);
        EXPECT_EQ(garage.CarSlotsCount(), r.car_slots_count);
        EXPECT_EQ(garage.LiftersLevel(), r.lifters_level);
        EXPECT_EQ(garage.WorkbrenchesLevel(), r.workbrenches_level);
        EXPECT_EQ(garage.ComputersLevel(), r.computers_level);
        EXPECT_EQ(garage.CamerasLevel(), r.cameras_level);
    }

    const auto employers = Get(Data::employers());
    ASSERT_EQ(employers->size(), record.employers.size());
    for (std::size_t i = 0; i < employers->size(); ++i) {
        const auto& r = record.employers[i];
        const auto& employer = *(*employers)[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(employer.Id(), r.id);
        EXPECT_EQ(employer.Name(), r.name);
        EXPECT_EQ(employer.Description(), r.description);
        EXPECT_EQ(employer.Icon().Get(), SpriteOf(r.icon_id));
        EXPECT_EQ(employer.Price(), r.price);
        EXPECT_EQ(employer.PremiumPrice(), r.premium_price);
        EXPECT_EQ(employer.IsNotBuyable(), r.is_not_buyable);
        // Compared with a constant: a freshly converted employer is not owned.
        EXPECT_FALSE(employer.IsOwned());
        EXPECT_EQ(employer.CharacterId(), r.character_id);
        EXPECT_EQ(employer.Specialization(), r.specialization);
        EXPECT_EQ(employer.EngineTuningSpeedBonus(), r.engine_tuning_speed_bonus);
        EXPECT_EQ(employer.TransmissionTuningSpeedBonus(), r.transmission_tuning_speed_bonus);
        EXPECT_EQ(employer.SuspensionTuningSpeedBonus(), r.suspension_tuning_speed_bonus);
        EXPECT_EQ(employer.BreaksTuningSpeedBonus(), r.breaks_tuning_speed_bonus);
        EXPECT_EQ(employer.BodyTuningSpeedBonus(), r.body_tuning_speed_bonus);
        EXPECT_EQ(employer.SubscribersBonus(), r.subscribers_bonus);
        EXPECT_EQ(employer.DailyRevenueBonus(), r.daily_revenue_bonus);
    }

    const auto equipments = Get(Data::equipments());
    ASSERT_EQ(equipments->size(), record.equipments.size());
    for (std::size_t i = 0; i < equipments->size(); ++i) {
        const auto& r = record.equipments[i];
        const auto& item = *(*equipments)[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(item.Id(), r.id);
        EXPECT_EQ(item.Name(), r.name);
        EXPECT_EQ(item.Description(), r.description);
        EXPECT_EQ(item.Icon().Get(), SpriteOf(r.icon_id));
        EXPECT_EQ(item.IsOwned(), r.is_owned);
        EXPECT_EQ(item.Price(), r.price);
        EXPECT_EQ(item.PremiumPrice(), r.premium_price);
        EXPECT_EQ(item.IsNotBuyable(), r.is_not_buyable);
        EXPECT_EQ(item.IsOpenByDefault(), r.is_open_by_default);
        // The record keeps the type as a plain integer, so the enum is cast back before comparing.
        EXPECT_EQ(static_cast<std::int32_t>(item.Type()), r.type);
        EXPECT_EQ(item.EquipmentLevel(), r.equipment_level);
        EXPECT_EQ(item.AllowSuspensionBreaksTuning(), r.allow_suspension_breaks_tuning);
        EXPECT_EQ(item.AllowEngineTransmissionTuning(), r.allow_engine_transmission_tuning);
        EXPECT_EQ(item.SuspensionBreaksTuningSpeedBonus(), r.suspension_breaks_tuning_speed_bonus);
        EXPECT_EQ(item.EngineTransmissionTuningSpeedBonus(), r.engine_transmission_tuning_speed_bonus);
        EXPECT_EQ(item.SubscribersPerRaceBonus(), r.subscribers_per_race_bonus);
        EXPECT_EQ(item.VideoEditingSpeedBonus(), r.video_editing_speed_bonus);
        EXPECT_EQ(item.VideoShootingSpeedBonus(), r.video_shooting_speed_bonus);
    }

    // The balance is compared whole with its record type, not value by value.
    EXPECT_EQ(Get(Data::balance()), record.balance);

    const auto videos = Get(Data::gameVideos());
    ASSERT_EQ(videos->size(), record.game_videos.size());
    for (std::size_t i = 0; i < videos->size(); ++i) {
        const auto& r = record.game_videos[i];
        const auto& video = *(*videos)[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(video.Id(), r.id);
        EXPECT_EQ(video.Name(), r.name);
        EXPECT_EQ(video.Price(), r.price);
        EXPECT_EQ(video.PremiumPrice(), r.premium_price);
        EXPECT_EQ(video.ShootingDuration(), r.shootingDuration);
        EXPECT_EQ(video.EditingDuration(), r.editingDuration);
        EXPECT_EQ(video.AverageMoneyReward(), r.averageMoneyReward);
        EXPECT_EQ(video.AverageSubscribersReward(), r.averageSubscribersReward);
        EXPECT_EQ(video.Url(), r.url);
        ASSERT_EQ(video.Conditions().size(), r.conditions.size());
        for (std::size_t n = 0; n < r.conditions.size(); ++n) {
            const auto& cr = r.conditions[n];
            const auto* condition = video.Conditions()[n].get();
            if (cr.class_name == "EmployeeCondition") {
                const auto* e = dynamic_cast<const Tasks::EmployeeCondition*>(condition);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->EmployeeId, cr.employee_id);
            } else if (cr.class_name == "EquipmentCondition") {
                const auto* e = dynamic_cast<const Tasks::EquipmentCondition*>(condition);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->Type, cr.type);
                EXPECT_EQ(e->Level, cr.level);
            } else if (cr.class_name == "GarageCondition") {
                const auto* g = dynamic_cast<const Tasks::GarageCondition*>(condition);
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(g->GarageId, cr.garage_id);
            } else {
                // A name other than the three above must have produced a vehicle condition;
                // otherwise the cast gives null and the message shows the class name.
                const auto* v = dynamic_cast<const Tasks::VehicleCondition*>(condition);
                ASSERT_NE(v, nullptr) << cr.class_name;
                EXPECT_EQ(v->CarId, cr.car_id);
            }
        }
    }

    // Asked at the end, once all the members have been fetched: Initialize, the two early awaits
    // and the later ones together caused a single download.
    EXPECT_EQ(DataRequests(), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0);
    // The icon left out of the library is met during conversion, so this also shows that a missing
    // icon is not logged as an error.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

TEST_F(CatalogueOnServer, TheObjectsOutliveALogoutAndANewLoginWithTheirState) {
    Register("catalogue-first");
    const auto cars = Get(Data::cars());
    const auto garages = Get(Data::garages());
    (*cars)[0]->Own();
    // Finds a garage still closed, so that Unlock makes a visible change. The iterator stays
    // usable after the new login because garages keeps its array alive.
    const auto closed =
        std::find_if(garages->begin(), garages->end(), [](const auto& g) { return !g->IsOpen(); });
    ASSERT_NE(closed, garages->end());
    (*closed)->Unlock();

    // A logout drops the token; another account signs in.
    HTTPv2::SetToken(std::nullopt);
    // Lets the loop run without a token, so anything that reacts to the logout has frames to do so
    // before the second account registers.
    loop.Frames(2);
    Register("catalogue-second");
    // Comparing the array objects themselves: a fresh conversion would give equal values but
    // another array, and the ownership and unlocking set above would be gone with the old one.
    EXPECT_EQ(Get(Data::cars()), cars);
    EXPECT_TRUE((*Get(Data::cars()))[0]->IsOwned());
    EXPECT_TRUE((*closed)->IsOpen());
    EXPECT_EQ(Get(Data::garages()), garages);
    EXPECT_EQ(DataRequests(), 1) << "not downloaded again in the run";
}

}  // namespace
}  // namespace Boltwick::Backend::Testing
