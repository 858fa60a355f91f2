#pragma once
// The light half of Json.h, for headers that declare a record's to_json / from_json or pass JSON
// values along: the value type (declared, not defined), the error, and the calls that are no
// templates. Json.h adds nlohmann's full header and the templates (Write, Read, ToValue,
// FromValue, ParseRecord); include it in the .cpp that reads or writes members. Safe on workers.
//  - Value, Error
//  - FloatValue, DoubleValue
//  - Parse, Dump (four-space indent), DumpCompact
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine::Json {

using Value = nlohmann::ordered_json;

// A JSON text that does not parse, or a member whose JSON type does not fit its field. Path
// names the member ("cars[2].speed"), empty for the text as a whole.
class Error : public std::runtime_error {
public:
    Error(std::string path, std::string problem);
    const std::string& Path() const { return path_; }
    const std::string& Problem() const { return problem_; }
    // The same problem one level further out: "speed" inside "cars[2]" is "cars[2].speed".
    Error Within(std::string_view outer) const;

private:
    std::string path_;
    std::string problem_;
};

// The float as a JSON number that dumps in its shortest round-trip form, always with a point
// or an exponent ("0.0", "0.5", "0.1", "1e+20"). NaN and infinities are not JSON: they become
// 0.0 and a warning naming the member is logged.
Value FloatValue(float value, std::string_view name = "");
// A double the same way (dumped in its shortest round-trip form); NaN/infinity as above.
Value DoubleValue(double value, std::string_view name = "");

// Indented with four spaces and line feeds, UTF-8; invalid UTF-8 in texts is written as U+FFFD.
std::string Dump(const Value& value);
// Without any whitespace (records sent to the backend).
std::string DumpCompact(const Value& value);
// Parses a whole JSON text (a leading byte-order mark is allowed). Throws Error on bad text.
Value Parse(std::string_view text);

}  // namespace Engine::Json
