// Reads arbitrary bytes as a binary save: the input once as a whole file and once as the payload
// behind a header of the right record. A read may refuse the bytes (StorageError) but must never
// crash or throw anything else, and a record it accepts must write back to exactly those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "framework/storage/BinarySave.h"

namespace Fuzz {

struct Part {
    std::int32_t Id = 0;
    std::int32_t Level = 0;
};
void to_json(Engine::Json::Value& j, const Part& p) {
    Engine::Json::Write(j, "Id", p.Id);
    Engine::Json::Write(j, "Level", p.Level);
}
void from_json(const Engine::Json::Value& j, Part& p) {
    Engine::Json::Read(j, "Id", p.Id);
    Engine::Json::Read(j, "Level", p.Level);
}

// A saved record with the field kinds of the game's own: numbers, a text, lists, nested records.
struct Record {
    std::int32_t Money = 0;
    std::string Nick;
    std::vector<std::int32_t> Cars;
    std::vector<Part> Parts;
};
void to_json(Engine::Json::Value& j, const Record& r) {
    Engine::Json::Write(j, "Money", r.Money);
    Engine::Json::Write(j, "Nick", r.Nick);
    Engine::Json::Write(j, "Cars", r.Cars);
    Engine::Json::Write(j, "Parts", r.Parts);
}
void from_json(const Engine::Json::Value& j, Record& r) {
    Engine::Json::Read(j, "Money", r.Money);
    Engine::Json::Read(j, "Nick", r.Nick);
    Engine::Json::Read(j, "Cars", r.Cars);
    Engine::Json::Read(j, "Parts", r.Parts);
}

}  // namespace Fuzz

namespace {

using Framework::Data::BinarySave;

void Check(const std::string& bytes) {
    Fuzz::Record record;
    try {
        record = BinarySave::Decode<Fuzz::Record>(bytes);
    } catch (const Framework::Data::StorageError&) {
        return;
    }
    if (BinarySave::Encode(record) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Check(std::string(input));
    Check(BinarySave::Frame(BinarySave::TypeName<Fuzz::Record>(), input));
    return 0;
}
