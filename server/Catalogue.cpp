/*
 * Finds, loads and checks the game's catalogue, then keeps it in the forms the server needs.
 * CatalogueSearch picks a path; Load reads and parses that file and hands the data to FromData,
 * which refuses it if Problems reports anything. Only then does the constructor run, building the
 * JSON text, its gzip form, the id index and the starter items once. The constructor and the
 * lookups rely on what Problems has established, such as unique ids and at least one garage, so a
 * rule dropped there can break code further down.
 */
#include "server/Catalogue.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "backend/datamodel/Wire.h"
#include "engine/compression/Compression.h"

#ifndef BOLTWICK_SOURCE_DIR
#error "BOLTWICK_SOURCE_DIR must name the source tree: the catalogue search falls back on it"
#endif

namespace Boltwick::Server {

namespace DM = Backend::DataModel;

namespace {

// Ids are widened to 64 bits so that one check serves every item type. A repeat is reported from
// the second occurrence on, so an id used three times gives two messages, and a repeated 0 is
// reported both as not positive and as a duplicate.
template <class T, class IdOf>
void CheckIds(const std::vector<T>& items, const char* what, IdOf idOf, std::vector<std::string>& problems) {
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int64_t id = idOf(items[i]);
        if (id <= 0) problems.push_back(fmt::format("{}[{}] has id {}, which is not positive", what, i, id));
        if (!seen.insert(id).second) problems.push_back(fmt::format("{} id {} appears twice", what, id));
    }
}

void CheckIcon(std::int32_t icon, const std::string& where, std::vector<std::string>& problems) {
    if (icon < 0 || icon > 65535)
        problems.push_back(fmt::format("{} has icon id {} outside 0..65535", where, icon));
}

}  // namespace

// Gathers every problem instead of stopping at the first, so that a broken catalogue can be mended
// in one go; an empty result means it is accepted. Order matters inside: part ids are collected
// before the containers that refer to them, and per-car steps before the cars that list them.
std::vector<std::string> Catalogue::Problems(const DM::Data& data) {
    std::vector<std::string> problems;
    CheckIds(
        data.cars, "cars", [](const DM::Car& c) { return c.id; }, problems);
    CheckIds(
        data.parts, "parts", [](const DM::Tuning::Part& p) { return p.id; }, problems);
    CheckIds(
        data.garages, "garages", [](const DM::Garage& g) { return g.id; }, problems);
    CheckIds(
        data.employers, "employers", [](const DM::Employer& e) { return e.id; }, problems);
    CheckIds(
        data.equipments, "equipments", [](const DM::Equipment& e) { return e.id; }, problems);
    CheckIds(
        data.game_videos, "game_videos", [](const DM::GameVideo::GameVideo& v) { return v.id; }, problems);
    if (data.garages.empty()) problems.push_back("there is no garage");

    std::set<std::int32_t> parts;
    for (const auto& p : data.parts) {
        parts.insert(p.id);
        const auto where = fmt::format("part {}", p.id);
        CheckIcon(p.icon_id, where, problems);
        // The class name decides which other fields must be filled in: a drive type for drive-type
        // items, a fitting tuning type and an object for visual ones. Stats parts need nothing
        // more, and any other name is refused.
        if (p.class_name == "DriveTypeTuning") {
            if (p.drive_type == DM::DriveType::None ||
                static_cast<int>(p.drive_type) > static_cast<int>(DM::DriveType::FourWheel))
                problems.push_back(where + " is a drive-type item without a drive type");
        } else if (p.class_name == "VisualTuningPart") {
            if (p.type != DM::TuningType::BodyVisual && p.type != DM::TuningType::Wheels)
                problems.push_back(where + " is a visual item but neither a body nor wheels");
            if (p.default_object_id == Halcyra::Enums::ObjectsId::None)
                problems.push_back(where + " is a visual item without an object to show");
        } else if (p.class_name != "StatsTuningPart") {
            problems.push_back(fmt::format("{} has the class name \"{}\", which the game cannot build", where,
                                           p.class_name));
        }
    }

    std::set<int> types;
    // Declared outside the container loop, so a step id must be unique across all containers, not
    // just within its own.
    std::set<std::uint16_t> steps, perCarSteps;
    for (const auto& c : data.tuning_containers) {
        CheckIcon(c.icon_id, "container " + c.name, problems);
        const int type = static_cast<int>(c.type);
        if (type < 0 || type > static_cast<int>(DM::TuningType::Wheels))
            problems.push_back(fmt::format("container {} has the unknown type {}", c.name, type));
        // Each real tuning type may have one container, while containers of type None may repeat,
        // since they hold the per-car steps.
        if (c.type != DM::TuningType::None && !types.insert(type).second)
            problems.push_back(fmt::format("two containers have the type {}", type));
        for (const auto& s : c.steps) {
            const auto where = fmt::format("step {}", s.id);
            CheckIcon(s.icon_id, where, problems);
            if (s.id == 0) problems.push_back("a step of container " + c.name + " has id 0");
            if (!steps.insert(s.id).second) problems.push_back(where + " appears twice");
            // Steps in a None container are remembered for the car check below and may carry any
            // type of their own. Steps elsewhere must have the type of their container.
            if (c.type == DM::TuningType::None) {
                perCarSteps.insert(s.id);
            } else if (s.type != c.type) {
                problems.push_back(fmt::format("{} has type {} inside container {} of type {}", where,
                                               static_cast<int>(s.type), c.name, type));
            }
            for (const auto t : s.tuning)
                if (!parts.count(t))
                    problems.push_back(fmt::format("{} offers part {}, which does not exist", where, t));
        }
    }
    // The range is tested before the narrowing cast, because 65537 would otherwise wrap to 1 and
    // match an unrelated step. A step that exists only in a typed container is refused here too.
    for (const auto& car : data.cars)
        for (const auto s : car.individual_tuning_steps)
            if (s < 0 || s > 65535 || !perCarSteps.count(static_cast<std::uint16_t>(s)))
                problems.push_back(
                    fmt::format("car {} lists step {}, which is not a per-car step", car.id, s));

    for (const auto& g : data.garages) {
        CheckIcon(g.icon_id, fmt::format("garage {}", g.id), problems);
        if (g.scene_id <= 0 || g.scene_id > 65535)
            problems.push_back(fmt::format("garage {} has the scene {}", g.id, g.scene_id));
    }
    for (const auto& e : data.equipments) {
        CheckIcon(e.icon_id, fmt::format("equipment {}", e.id), problems);
        // Type 0 is refused as well as anything beyond Cameras, the highest type accepted.
        if (e.type < 1 || e.type > static_cast<int>(DM::GarageEquipmentType::Cameras))
            problems.push_back(fmt::format("equipment {} has the unknown type {}", e.id, e.type));
        if (e.equipment_level < 1)
            problems.push_back(fmt::format("equipment {} has level {}", e.id, e.equipment_level));
    }
    for (const auto& e : data.employers) CheckIcon(e.icon_id, fmt::format("employer {}", e.id), problems);

    // These lookups scan the lists, which is enough for a check made once per load.
    auto hasEmployer = [&](int id) {
        for (const auto& e : data.employers)
            if (e.id == id) return true;
        return false;
    };
    auto hasGarage = [&](int id) {
        for (const auto& g : data.garages)
            if (g.id == id) return true;
        return false;
    };
    auto hasCar = [&](int id) {
        for (const auto& c : data.cars)
            if (c.id == id) return true;
        return false;
    };
    for (const auto& v : data.game_videos) {
        // As with parts, the class name selects the one field that is checked; the other fields of
        // a condition are ignored. A video without conditions passes.
        for (const auto& c : v.conditions) {
            const auto where = fmt::format("video {} has a condition", v.id);
            if (c.class_name == "EmployeeCondition") {
                if (!hasEmployer(c.employee_id))
                    problems.push_back(fmt::format("{} on the unknown employee {}", where, c.employee_id));
            } else if (c.class_name == "EquipmentCondition") {
                const int t = static_cast<int>(c.type);
                if (t < 1 || t > static_cast<int>(DM::GarageEquipmentType::Cameras))
                    problems.push_back(fmt::format("{} on the unknown equipment type {}", where, t));
            } else if (c.class_name == "GarageCondition") {
                if (!hasGarage(c.garage_id))
                    problems.push_back(fmt::format("{} on the unknown garage {}", where, c.garage_id));
            } else if (c.class_name == "VehicleCondition") {
                if (!hasCar(c.car_id))
                    problems.push_back(fmt::format("{} on the unknown car {}", where, c.car_id));
            } else {
                problems.push_back(
                    fmt::format("{} of the class \"{}\", which the game cannot build", where, c.class_name));
            }
        }
    }
    return problems;
}

namespace {

constexpr const char* CatalogueFile = "content/catalogue.json";

bool IsFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

CatalogueSearch CatalogueSearch::ForThisProcess() {
    CatalogueSearch search;
    std::error_code failed;
    // This link exists on Linux. Where it cannot be read, executable stays empty and Find skips
    // the walk up from the program.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) search.executable = executable.string();
    search.sourceDir = BOLTWICK_SOURCE_DIR;
    // The same error code can be used again because a successful call clears it, so an earlier
    // failure does not carry over.
    const auto working = std::filesystem::current_path(failed);
    if (!failed) search.workingDir = working.string();
    return search;
}

// Tries the program's own folder and then each one above it. For /opt/game/bin/server that is
// /opt/game/bin, /opt/game, /opt and /, each with content/catalogue.json added. The nearest file
// wins, ahead of the source tree and the working folder. Returns an empty string when none has it.
std::string CatalogueSearch::Find() const {
    if (!executable.empty()) {
        auto folder = std::filesystem::path(executable).parent_path();
        while (!folder.empty()) {
            if (IsFile(folder / CatalogueFile)) return (folder / CatalogueFile).string();
            // The root is its own parent, so without this test the loop would never end. A
            // relative path ends at an empty folder instead.
            if (folder == folder.parent_path()) break;
            folder = folder.parent_path();
        }
    }
    for (const auto* folder : {&sourceDir, &workingDir}) {
        if (!folder->empty() && IsFile(std::filesystem::path(*folder) / CatalogueFile))
            return (std::filesystem::path(*folder) / CatalogueFile).string();
    }
    return {};
}

// Names the places in the order Find tries them; keep the two in step.
std::string CatalogueSearch::Describe() const {
    std::string places = fmt::format("{} beside or above {}", CatalogueFile,
                                     executable.empty() ? "the program (unknown)" : executable);
    if (!sourceDir.empty()) places += ", in " + sourceDir;
    if (!workingDir.empty()) places += ", in " + workingDir;
    return places;
}

// Reading, parsing and checking failures all leave here as CatalogueError with the path in the
// message, so a caller has one type to catch.
Catalogue Catalogue::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CatalogueError("cannot read the catalogue " + path);
    std::stringstream text;
    text << in.rdbuf();
    DM::Data data;
    try {
        data = DM::FromJson<DM::Data>(text.str());
    } catch (const Engine::Json::Error& e) {
        throw CatalogueError(
            fmt::format("the catalogue {} is not valid: {} {}", path, e.Path(), e.Problem()));
    }
    try {
        return FromData(std::move(data));
    } catch (const CatalogueError& e) {
        // FromData knows nothing of files, so its message is wrapped here to add the path.
        throw CatalogueError(fmt::format("the catalogue {}: {}", path, e.what()));
    }
}

// Joins all problems into one message, separated by semicolons. The data is moved only after the
// check has passed.
Catalogue Catalogue::FromData(DM::Data data) {
    const auto problems = Problems(data);
    if (!problems.empty()) {
        std::string all;
        for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p;
        throw CatalogueError(all);
    }
    return Catalogue(std::move(data));
}

Catalogue::Catalogue(DM::Data data) : data_(std::move(data)) {
    // Written from the parsed data, not copied from the file, so the text follows data_ rather
    // than the file's own layout. Compression at the highest level is paid for once, here.
    json_ = DM::ToJson(data_);
    gzip_ = Engine::Compression::ToString(
        Engine::Compression::GzipDeflate(Engine::Compression::AsBytes(json_), 9));
    for (const auto& c : data_.cars) ids_.emplace(static_cast<int>(ThingKind::Car), c.id);
    for (const auto& p : data_.parts) ids_.emplace(static_cast<int>(ThingKind::Part), p.id);
    for (const auto& g : data_.garages) ids_.emplace(static_cast<int>(ThingKind::Garage), g.id);
    for (const auto& e : data_.employers) ids_.emplace(static_cast<int>(ThingKind::Employer), e.id);
    for (const auto& e : data_.equipments) ids_.emplace(static_cast<int>(ThingKind::Equipment), e.id);
    for (const auto& v : data_.game_videos) ids_.emplace(static_cast<int>(ThingKind::Video), v.id);

    // The first garage is the fallback when none is open by default; front() has an element
    // because Problems refuses a catalogue without garages. If several are open by default, the
    // first in file order is taken.
    starterGarage_ = data_.garages.front().id;
    for (const auto& g : data_.garages) {
        if (g.is_open_by_default) {
            starterGarage_ = g.id;
            break;
        }
    }
    // Levels below 1 were refused earlier, so this picks exactly the equipment of level 1.
    for (const auto& e : data_.equipments)
        if (e.equipment_level <= 1) starterEquipment_.push_back(e.id);
}

// The kind is part of the key because ids are unique only within a kind: car 3 and part 3 can both
// exist.
bool Catalogue::Has(ThingKind kind, std::int32_t id) const {
    return ids_.count({static_cast<int>(kind), id}) != 0;
}

// Throws for an unknown id, so test a client's id with Has first. The reference points into data_.
const DM::Car& Catalogue::CarWithId(std::int32_t id) const {
    for (const auto& c : data_.cars)
        if (c.id == id) return c;
    throw std::out_of_range(fmt::format("no car {} in the catalogue", id));
}

// Unlike CarWithId, an unknown id gives null here, which the caller must test for.
const DM::GameVideo::GameVideo* Catalogue::VideoWithId(std::int32_t id) const {
    for (const auto& v : data_.game_videos)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace Boltwick::Server
