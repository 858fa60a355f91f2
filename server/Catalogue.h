#pragma once
// The game's catalogue as the server holds it: read once at start from content/catalogue.json
// into the shared wire records, checked, and kept ready to answer (compact JSON and its gzip
// form), with the id lookups that purchases and new accounts need. Immutable after loading:
// safe to read from any thread.
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/datamodel/Data.h"

namespace Boltwick::Server {

// The kinds of things a player can own; the numbers are stored in the database.
enum class ThingKind : int {
    Car = 1,
    Part = 2,
    Garage = 3,
    Employer = 4,
    Equipment = 5,
    Video = 6,
};

// A catalogue file that cannot be read, does not parse, or breaks a rule of Problems.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the catalogue is looked for when the server's options name none, so the server finds the
// repository's content/ from any working folder.
struct CatalogueSearch {
    // The running program's path, the source tree it was built from, the working folder; an
    // empty one is skipped.
    std::string executable;
    std::string sourceDir;
    std::string workingDir;

    // This process's places: /proc/self/exe, the source tree of the build, the working folder.
    static CatalogueSearch ForThisProcess();

    // content/catalogue.json in the executable's folder or the nearest folder above it that has
    // one (a build tree inside the repository, or an install with content/ beside the program),
    // else in the source tree, else in the working folder. Empty when none of them has it.
    std::string Find() const;
    // The places Find looks in, for an error message.
    std::string Describe() const;
};

class Catalogue {
public:
    // Reads, parses and checks the file. Throws CatalogueError naming the file and every problem.
    static Catalogue Load(const std::string& path);
    // Checks a catalogue already in records. Throws CatalogueError.
    static Catalogue FromData(Backend::DataModel::Data data);

    // What is wrong with a catalogue, one line each; empty when it is usable. Checks: ids
    // positive and unique per kind, class names the game knows, steps that name existing parts,
    // one container per tuning type, each car's own steps in the per-car container, conditions
    // naming existing things, at least one garage.
    static std::vector<std::string> Problems(const Backend::DataModel::Data& data);

    const Backend::DataModel::Data& Data() const { return data_; }
    // The catalogue as compact JSON, and gzip-compressed.
    const std::string& Json() const { return json_; }
    const std::string& Gzip() const { return gzip_; }

    // Whether the catalogue has a thing of that kind with that id.
    bool Has(ThingKind kind, std::int32_t id) const;
    // The car record with that id (it must exist).
    const Backend::DataModel::Car& CarWithId(std::int32_t id) const;
    // The video record with that id, or null.
    const Backend::DataModel::GameVideo::GameVideo* VideoWithId(std::int32_t id) const;

    // What a new account starts with: the first garage open by default (else the first
    // garage), and every equipment item of level 1 or less, which the game treats as owned.
    std::int32_t StarterGarage() const { return starterGarage_; }
    const std::vector<std::int32_t>& StarterEquipment() const { return starterEquipment_; }

private:
    explicit Catalogue(Backend::DataModel::Data data);

    Backend::DataModel::Data data_;
    std::string json_;
    std::string gzip_;
    std::set<std::pair<int, std::int32_t>> ids_;
    std::int32_t starterGarage_ = 0;
    std::vector<std::int32_t> starterEquipment_;
};

}  // namespace Boltwick::Server
