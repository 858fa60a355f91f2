/*
 * Writes request body JSON by appending to one growing string, and lays out existing JSON text for
 * reading. Serialize walks a flat list of keys and values, turns each key into text, and hands
 * each value to WrapValue, which picks the output by the stored kind. WrapValue ends its output
 * with a comma, so whoever closes an object or array, or needs the bare text, must drop the last
 * one first. FormatJson is separate: it scans characters without parsing or checking the JSON.
 */
#include "http_client/Json.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Boltwick::Backend::HTTP {

namespace {

// Merges the lambdas' call operators into one overload set for std::visit. Each number kind and
// bool needs its own lambda, or an implicit conversion could pick another or make the call
// ambiguous.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Drops the comma a WrapValue left after the last element.
void DropTrailingComma(std::string& builder) {
    if (!builder.empty() && builder.back() == ',') builder.pop_back();
}

template <class T>
std::string NumberText(T number) {
    if (!std::isfinite(number)) {
        // Not JSON: the request would be refused as a whole.
        Engine::Log::Warning("[HTTP] a request body number is not finite; written as 0");
        return "0";
    }
    if constexpr (std::is_same_v<T, float>)
        return Engine::FloatToText(number, Engine::NumberCulture::Invariant);
    else
        return Engine::DoubleToText(number, Engine::NumberCulture::Invariant);
}

// Adds no comma after the closing brace, unlike WrapValue; the callers add it.
void WriteRow(std::string& builder, const JsonValue::Row& row) {
    builder += '{';
    Json::WriteString(builder, std::get<0>(row));
    builder += ':';
    Json::WriteString(builder, std::get<1>(row));
    builder += ',';
    Json::WriteString(builder, std::get<2>(row));
    builder += ':';
    builder += std::to_string(std::get<3>(row));
    builder += '}';
}

// What a key is written as, before quoting.
std::string KeyText(const JsonValue& key) {
    // Returned bare because Serialize quotes and escapes the key; going through WrapValue would
    // quote it twice.
    if (const auto* text = std::get_if<std::string>(&key.Value())) return *text;
    if (std::holds_alternative<std::nullptr_t>(key.Value())) return {};
    if (const auto* raw = std::get_if<JsonValue::Raw>(&key.Value())) return raw->Text;
    // Other kinds borrow their value form: the number 7 is written as "7," and loses the comma, so
    // the key becomes "7".
    std::string json;
    Json::WrapValue(json, key);
    DropTrailingComma(json);
    return json;
}

}  // namespace

void Json::WriteString(std::string& builder, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    builder += '"';
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the control
        // character test below; unsigned, they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': builder += "\\\""; break;
            case '\\': builder += "\\\\"; break;
            case '\n': builder += "\\n"; break;
            case '\r': builder += "\\r"; break;
            case '\t': builder += "\\t"; break;
            case '\b': builder += "\\b"; break;
            case '\f': builder += "\\f"; break;
            default:
                if (u < 0x20) {
                    builder += "\\u00";
                    builder += Hex[u >> 4];
                    builder += Hex[u & 0xF];
                } else {
                    builder += c;
                }
        }
    }
    builder += '"';
}

void Json::WrapValue(std::string& builder, const JsonValue& value) {
    std::visit(Overloaded{
                   [&](std::nullptr_t) { builder += "null"; },
                   [&](const std::string& text) { WriteString(builder, text); },
                   [&](bool flag) { builder += flag ? "true" : "false"; },
                   [&](const std::vector<std::int32_t>& numbers) {
                       builder += '[';
                       for (const auto n : numbers) {
                           builder += std::to_string(n);
                           builder += ',';
                       }
                       // {1,2} stands here as [1,2, and loses its last comma; an empty list ends
                       // in [ and is left alone.
                       DropTrailingComma(builder);
                       builder += ']';
                   },
                   [&](const std::vector<JsonValue::Row>& rows) {
                       builder += '[';
                       for (const auto& row : rows) {
                           WriteRow(builder, row);
                           builder += ',';
                       }
                       DropTrailingComma(builder);
                       builder += ']';
                   },
                   [&](const JsonValue::Row& row) { WriteRow(builder, row); },
                   [&](std::int64_t number) { builder += std::to_string(number); },
                   [&](std::uint64_t number) { builder += std::to_string(number); },
                   [&](float number) { builder += NumberText(number); },
                   [&](double number) { builder += NumberText(number); },
                   [&](const JsonValue::Raw& raw) { builder += raw.Text; },
               },
               value.Value());
    builder += ',';
}

std::string Json::Serialize(const std::vector<JsonValue>& entries) {
    std::string builder = "{";
    // Steps by pairs, so "a", 1, "b" gives {"a":1,"b":null}. Repeated keys are all written, not
    // merged.
    for (std::size_t i = 0; i < entries.size(); i += 2) {
        WriteString(builder, KeyText(entries[i]));
        builder += ':';
        WrapValue(builder, i + 1 < entries.size() ? entries[i + 1] : JsonValue());
    }
    // With no pairs this leaves "{" alone, so the object reads {}.
    DropTrailingComma(builder);
    builder += '}';
    return builder;
}

void Json::IndentLine(std::string& builder, int indent) {
    for (int i = 0; i < indent; ++i) builder += "    ";
}

std::string Json::FormatJson(std::string_view text) {
    std::string builder;
    builder.reserve(text.size() * 2);
    bool inString = false;
    int indent = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // A quote after an odd run of backslashes is escaped and stays inside the string;
            // after an even run, as in \\", the backslashes escape each other and the quote ends
            // it.
            std::size_t backslashes = 0;
            for (std::size_t j = i; j > 0 && text[j - 1] == '\\'; --j) ++backslashes;
            if (backslashes % 2 == 0) inString = !inString;
            builder += c;
            continue;
        }
        // Commas, colons and brackets inside strings must not reach the layout switch.
        if (inString) {
            builder += c;
            continue;
        }
        switch (c) {
            case ',':
                builder += c;
                builder += '\n';
                IndentLine(builder, indent);
                break;
            case ':':
                builder += c;
                builder += ' ';
                break;
            case '{':
            case '[':
                builder += c;
                builder += '\n';
                IndentLine(builder, ++indent);
                break;
            case '}':
            case ']':
                builder += '\n';
                // Lowered before indenting, so the closer lines up with the line of its opener. A
                // surplus closer makes the level negative, which IndentLine treats as no indent.
                IndentLine(builder, --indent);
                builder += c;
                break;
            default:
                builder += c;
        }
    }
    return builder;
}

}  // namespace Boltwick::Backend::HTTP
