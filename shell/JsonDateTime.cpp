/*
 * Converts between engine dates and the saved count by shifting with one constant,
 * DateTime::FileTimeOffset, subtracted on the way in and added on the way out.
 */
#include "shell/JsonDateTime.h"

#include "framework/storage/SaveFields.h"

namespace Boltwick::Save {

using Engine::DateTime;
using Engine::DateTimeKind;

namespace {
// The counts that name a date of the engine: MinValue to MaxValue.
constexpr std::int64_t kFirstCount = -DateTime::FileTimeOffset;
constexpr std::int64_t kLastCount = DateTime::MaxTicks - DateTime::FileTimeOffset;
}  // namespace

JsonDateTime::JsonDateTime(const DateTime& date) {
    // The kind is not stored, so a local date comes back as the same instant in UTC.
    const DateTime utc = date.Kind() == DateTimeKind::Local ? date.ToUniversalTime() : date;
    Value = utc.Ticks() - DateTime::FileTimeOffset;
}

JsonDateTime::operator DateTime() const {
    // Both ends are tested before the addition, since a count near the 64-bit maximum would
    // overflow. A count of 0 passes both tests and gives FileTimeOffset ticks.
    if (Value <= kFirstCount) return DateTime::MinValue().WithKind(DateTimeKind::Utc);
    if (Value >= kLastCount) return DateTime::MaxValue().WithKind(DateTimeKind::Utc);
    return DateTime(Value + DateTime::FileTimeOffset, DateTimeKind::Utc);
}

std::string JsonDateTime::ToString() const {
    return ToDateTime().ToString();
}

void to_json(Engine::Json::Value& json, const JsonDateTime& date) {
    Framework::Data::SaveFieldsToJson(json, date);
}

void from_json(const Engine::Json::Value& json, JsonDateTime& date) {
    Framework::Data::SaveFieldsFromJson(json, date);
}

}  // namespace Boltwick::Save
