/*
 * Converts between JSON text, JSON values and C++ numbers, and builds the errors that name the
 * failing member. Mismatch and OutOfRange throw with the path known at that depth, and Within puts
 * the enclosing member in front as the error passes outward. FloatValue and DoubleValue share
 * NonFinite for NaN and infinities.
 */
#include "engine/base/Json.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace Engine::Json {

Error::Error(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : fmt::format("JSON member \"{}\": {}", path, problem)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

// Builds a new error from the bare problem, so the message prefix is not repeated: "wheels[2]"
// within "car" gives "car.wheels[2]".
Error Error::Within(std::string_view outer) const {
    if (path_.empty()) return Error(std::string(outer), problem_);
    // An index joins without a dot: "cars" + "[2]".
    const std::string joined =
        path_[0] == '[' ? fmt::format("{}{}", outer, path_) : fmt::format("{}.{}", outer, path_);
    return Error(joined, problem_);
}

namespace {

// JSON has no NaN or infinity, and nlohmann would write null, which Read skips as if the member
// were missing.
Value NonFinite(std::string_view name) {
    Log::Warning(fmt::format("[Json] member \"{}\" is not a finite number; written as 0.0", name));
    return Value(0.0);
}

}  // namespace

Value FloatValue(float value, std::string_view name) {
    if (!std::isfinite(value)) return NonFinite(name);
    // fmt writes the shortest text that reads back to the same float; as a double parsed from
    // that text, nlohmann writes the same digits again (and adds ".0" to whole values).
    const std::string text = fmt::format("{}", value);
    // Widening 0.1f directly would give 0.10000000149011612; through the text "0.1" it becomes the
    // double 0.1.
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return Value(d);
}

Value DoubleValue(double value, std::string_view name) {
    if (!std::isfinite(value)) return NonFinite(name);
    return Value(value);
}

// Non-ASCII text stays as UTF-8, and invalid bytes become U+FFFD where the default handler would
// throw.
std::string Dump(const Value& value) {
    return value.dump(4, ' ', false, Value::error_handler_t::replace);
}

std::string DumpCompact(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

Value Parse(std::string_view text) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Library exceptions become Error here, so callers have one type to catch; the empty path
        // leaves out the member prefix.
        throw Error("", fmt::format("JSON text does not parse: {}", e.what()));
    }
}

namespace Detail {

const char* TypeName(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
            return "null";
        case Value::value_t::object:
            return "an object";
        case Value::value_t::array:
            return "an array";
        case Value::value_t::string:
            return "a text";
        case Value::value_t::boolean:
            return "a bool";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
            return "an integer";
        case Value::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

void Mismatch(std::string_view path, const char* expected, const Value& found) {
    throw Error(std::string(path), fmt::format("expected {}, found {}", expected, TypeName(found)));
}

void OutOfRange(std::string_view path, const Value& found) {
    // Numbers are not secrets; the value helps to find the record.
    throw Error(std::string(path), fmt::format("the number {} does not fit the field", found.dump()));
}

// An empty path gives "[2]", the form Within joins without a dot.
std::string Index(std::string_view path, std::size_t i) {
    return fmt::format("{}[{}]", path, i);
}

}  // namespace Detail

}  // namespace Engine::Json
