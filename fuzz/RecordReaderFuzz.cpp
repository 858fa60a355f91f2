// Reads arbitrary text as each backend record. A read may refuse the text (Engine::Json::Error)
// but must never crash or throw anything else, and whatever it accepts must survive writing
// and reading again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/datamodel/DataModel.h"

namespace {

namespace DM = Boltwick::Backend::DataModel;

[[noreturn]] void Fail() {
    std::abort();
}

template <class T>
void Check(const Engine::Json::Value& json) {
    T record;
    try {
        record = DM::FromValue<T>(json);
    } catch (const Engine::Json::Error&) {
        return;
    }
    if (!(DM::FromJson<T>(DM::ToJson(record)) == record)) Fail();
}

// The presence flag is not written, so only the elements must survive.
template <class T>
void CheckArray(const Engine::Json::Value& json) {
    DM::Array<T> record;
    try {
        record = DM::FromValue<DM::Array<T>>(json);
    } catch (const Engine::Json::Error&) {
        return;
    }
    if (!(DM::FromJson<DM::Array<T>>(DM::ToJson(record)).array == record.array)) Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::Json::Value json;
    try {
        json = Engine::Json::Parse(text);
    } catch (const Engine::Json::Error&) {
        return 0;
    }
    Check<DM::Data>(json);
    Check<DM::User::Garage>(json);
    Check<DM::User::Car>(json);
    Check<DM::Profile>(json);
    Check<DM::Profile::MenuUpdate>(json);
    Check<DM::Tune>(json);
    Check<DM::Ghost::Out>(json);
    Check<DM::RemoteConfig::HTTPConfig>(json);
    Check<DM::Auth::Login>(json);
    Check<DM::Auth::Registration>(json);
    Check<DM::Auth::Token>(json);
    Check<DM::Auth::User>(json);
    Check<DM::Auth::Error::Login>(json);
    Check<DM::Auth::Error::Registration>(json);
    Check<DM::Auth::Error::Username>(json);
    Check<DM::Void>(json);
    CheckArray<DM::User::Car>(json);
    CheckArray<DM::User::Part>(json);
    CheckArray<DM::User::Employer>(json);
    CheckArray<DM::User::Equipment>(json);
    CheckArray<DM::GameVideo::GameVideo>(json);
    CheckArray<DM::Ghost>(json);
    CheckArray<DM::LeaderboardEntry>(json);
    CheckArray<DM::Leaderboard::Best>(json);
    return 0;
}
