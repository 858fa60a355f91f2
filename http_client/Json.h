#pragma once
// The small JSON writer of the HTTP client: key/value pair bodies as one compact JSON object,
// and an indenter for reading JSON text. Records go through the engine's JSON mapper instead.
//  - JsonValue: one entry (a key or a value) of the kinds the writer knows
//  - Json::Serialize, Json::WrapValue: compact JSON of flat key/value pairs
//  - Json::FormatJson, Json::IndentLine: JSON laid out on lines, four spaces per level
// Pure functions, safe on workers.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace Boltwick::Backend::HTTP {

// One entry of Json::Serialize. Text is UTF-8.
class JsonValue {
public:
    // An object of two members: key a with the text b, then key c with the number d.
    using Row = std::tuple<std::string, std::string, std::string, std::int32_t>;
    // Written unquoted, exactly as given: the "its own text form" kind.
    struct Raw {
        std::string Text;
    };
    using Storage = std::variant<std::nullptr_t, std::string, bool, std::vector<std::int32_t>, std::vector<Row>, Row,
                                 std::int64_t, std::uint64_t, float, double, Raw>;

    JsonValue() : value_(nullptr) {}
    JsonValue(std::nullptr_t) : value_(nullptr) {}
    JsonValue(std::string text) : value_(std::move(text)) {}
    JsonValue(std::string_view text) : value_(std::string(text)) {}
    // Needed: without it a literal would pick the bool constructor.
    JsonValue(const char* text) : value_(text ? Storage(std::string(text)) : Storage(nullptr)) {}
    JsonValue(bool flag) : value_(flag) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>, int> = 0>
    JsonValue(T number) : value_(static_cast<std::int64_t>(number)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>, int> = 0>
    JsonValue(T number) : value_(static_cast<std::uint64_t>(number)) {}
    JsonValue(float number) : value_(number) {}
    JsonValue(double number) : value_(number) {}
    JsonValue(std::vector<std::int32_t> numbers) : value_(std::move(numbers)) {}
    JsonValue(std::vector<Row> rows) : value_(std::move(rows)) {}
    JsonValue(Row row) : value_(std::move(row)) {}
    JsonValue(Raw raw) : value_(std::move(raw)) {}

    const Storage& Value() const { return value_; }

private:
    Storage value_;
};

class Json {
public:
    // The JSON object of the pairs (entries[0], entries[1]), (entries[2], entries[3]), ... in
    // order, compact. Values are written by the kind table of WrapValue; a key that is not a
    // text is written through its text form (bool as true/false, numbers and arrays as their
    // JSON), quoted and escaped. No pairs give {}, an empty array value []; a last key without a
    // value gets null. Never throws for any input.
    static std::string Serialize(const std::vector<JsonValue>& entries);

    // Appends one value and a comma: null, "text" (escaped), true/false, [1,2,3],
    // [{"a":"b","c":4},...], {"a":"b","c":4}, integers in decimal, floats in the general form
    // with up to 7 significant digits (doubles with up to 15) and "." whatever the device
    // language, Raw as given. A NaN or infinite number is written as 0 and logged.
    static void WrapValue(std::string& builder, const JsonValue& value);

    // The JSON text laid out for reading: a line break after "," and after "{" or "[" (then one
    // more level of indent), one space after ":", a line break and one level less before "}" or
    // "]". Strings (with their escaped quotes) are copied unchanged. Line feeds only.
    static std::string FormatJson(std::string_view text);

    // Appends indent times four spaces; nothing for 0 or less.
    static void IndentLine(std::string& builder, int indent);

    // Appends the text between double quotes with ", \ and the characters below U+0020 escaped.
    static void WriteString(std::string& builder, std::string_view text);
};

}  // namespace Boltwick::Backend::HTTP
