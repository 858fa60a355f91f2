#include "framework/storage/SaveText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/base/Json.h"

namespace Framework::Data::SaveText {
namespace {

using Engine::Json::Value;

// Where the library's number text switches to the exponent form (its to_chars).
constexpr int kLibraryMinExponent = -4;
constexpr int kLibraryMaxExponent = std::numeric_limits<double>::digits10;

// A number_float exactly as the library prints it: its own shortest round-trip digits, ".0"
// after whole values, null for what is not finite.
void AppendNumberFloat(Sink& out, double value) {
    if (!std::isfinite(value)) {
        out.Put("null");
        return;
    }
    constexpr std::size_t kMost = 64;
    char* at = out.Room(kMost);
    out.Advance(static_cast<std::size_t>(nlohmann::detail::to_chars(at, at + kMost, value) - at));
}

// The library's digits for a double are the shortest that read back as it, except that its
// method (Grisu2) gives longer ones when those lie very near the edge of the double's rounding
// interval. For the double nearest a float's shortest decimal, that decimal is the shortest, so
// while it lies well inside the interval the library writes exactly its digits. `error` is the
// decimal minus the double. Over every finite float, the library wrote other digits only where
// the decimal was beyond 0.9975 of the half-width from the double; 0.99 keeps a margin.
bool WellInside(double nearest, double error) {
    // `nearest` is positive and far from the subnormals (at least 1e-22): the half-width is the
    // power of two 53 binary places below its leading one, and half that below a power of two.
    const auto bits = std::bit_cast<std::uint64_t>(nearest);
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
    const bool narrowBelow = error < 0 && (bits & kFraction) == 0;
    const std::uint64_t halfWidthExponent = (bits >> 52) - 53 - (narrowBelow ? 1 : 0);
    const double halfWidth = std::bit_cast<double>(halfWidthExponent << 52);
    return std::fabs(error) < 0.99 * halfWidth;
}

// The decimal significand * 10^exponent of the float, laid out as the library lays out its digits.
void AppendOwnDigits(Sink& out, float value, std::uint32_t significand, int exponent) {
    constexpr std::size_t kMost = 32;
    char* const start = out.Room(kMost);
    char* at = start;
    if (std::signbit(value)) *at++ = '-';
    char* const digits = at;
    at = std::to_chars(digits, digits + 10, significand).ptr;
    at = nlohmann::detail::dtoa_impl::format_buffer(digits, static_cast<int>(at - digits), exponent,
                                                    kLibraryMinExponent, kLibraryMaxExponent);
    out.Advance(static_cast<std::size_t>(at - start));
}

// Controls, quotes and backslashes need escapes; bytes from 0x80 on need UTF-8 checks.
constexpr bool IsPlainByte(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}
// One load per byte on the common path (every member name and most texts are plain).
constexpr auto kPlain = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = IsPlainByte(static_cast<unsigned char>(c));
    return table;
}();
bool IsPlain(unsigned char c) {
    return kPlain[c];
}

void AppendEscapedAscii(Sink& out, std::string_view text) {
    // JSON's short escapes, letter for letter; other controls become \u00XX.
    static constexpr std::string_view kShort = "\b\t\n\f\r\"\\";
    static constexpr std::string_view kLetters = "btnfr\"\\";
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsPlain(c)) {
            out.Put(ch);
            continue;
        }
        out.Put('\\');
        if (const auto at = kShort.find(ch); at != std::string_view::npos) {
            out.Put(kLetters[at]);
        } else {
            out.Put("u00");
            out.Put(kHex[c >> 4]);
            out.Put(kHex[c & 0xF]);
        }
    }
}

void AppendTree(Sink& out, const Value& value, unsigned indent);

void AppendMembers(Sink& out, const Value& object, unsigned indent) {
    if (object.empty()) {
        out.Put("{}");
        return;
    }
    char open = '{';
    for (auto it = object.begin(); it != object.end(); ++it) {
        out.Put(open);
        open = ',';
        out.NewLine(indent + kIndent);
        AppendString(out, it.key());
        out.Put(": ");
        AppendTree(out, it.value(), indent + kIndent);
    }
    out.NewLine(indent);
    out.Put('}');
}

void AppendElements(Sink& out, const Value& array, unsigned indent) {
    if (array.empty()) {
        out.Put("[]");
        return;
    }
    char open = '[';
    for (const Value& element : array) {
        out.Put(open);
        open = ',';
        out.NewLine(indent + kIndent);
        AppendTree(out, element, indent + kIndent);
    }
    out.NewLine(indent);
    out.Put(']');
}

void AppendTree(Sink& out, const Value& value, unsigned indent) {
    switch (value.type()) {
        case Value::value_t::object:
            AppendMembers(out, value, indent);
            return;
        case Value::value_t::array:
            AppendElements(out, value, indent);
            return;
        case Value::value_t::string:
            AppendString(out, value.get_ref<const std::string&>());
            return;
        case Value::value_t::boolean:
            out.Put(value.get<bool>() ? std::string_view("true") : "false");
            return;
        case Value::value_t::number_integer:
            AppendInteger(out, value.get<std::int64_t>());
            return;
        case Value::value_t::number_unsigned:
            AppendUnsigned(out, value.get<std::uint64_t>());
            return;
        case Value::value_t::number_float:
            AppendNumberFloat(out, value.get<double>());
            return;
        case Value::value_t::null:
            out.Put("null");
            return;
        default: {
            // Binary and discarded values never come from a record: the library's own writer, at this depth.
            std::string piece;
            nlohmann::detail::serializer<Value> writer(
                nlohmann::detail::output_adapter<char, std::string>(piece), ' ',
                Value::error_handler_t::replace);
            writer.dump(value, true, false, kIndent, indent);
            out.Put(piece);
        }
    }
}

template <class Integer>
void AppendDecimal(Sink& out, Integer value) {
    constexpr std::size_t kMost = 24;
    char* at = out.Room(kMost);
    out.Advance(static_cast<std::size_t>(std::to_chars(at, at + kMost, value).ptr - at));
}

}  // namespace

void Sink::Grow(std::size_t size) {
    const std::size_t used = static_cast<std::size_t>(at_ - buffer_.data());
    buffer_.resize(std::max(2 * buffer_.size(), used + size + 4096));
    at_ = buffer_.data() + used;
    end_ = buffer_.data() + buffer_.size();
}

void AppendValue(Sink& out, const Value& value, unsigned indent) {
    AppendTree(out, value, indent);
}

void AppendStringSlow(Sink& out, std::string_view text) {
    std::size_t plain = 0;
    while (plain + 8 <= text.size() && Bytes::IsPlainWord(Bytes::Load8(text.data() + plain))) plain += 8;
    while (plain < text.size() && IsPlain(static_cast<unsigned char>(text[plain]))) ++plain;
    if (plain == text.size()) {
        char* at = out.Room(text.size() + 2);
        at[0] = '"';
        std::memcpy(at + 1, text.data(), text.size());
        at[text.size() + 1] = '"';
        out.Advance(text.size() + 2);
        return;
    }
    bool ascii = true;
    for (std::size_t i = plain; i < text.size() && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (!ascii) {
        // Other scripts, or broken UTF-8 to replace: the library's own escaping, byte for byte.
        out.Put(Value(std::string(text)).dump(-1, ' ', false, Value::error_handler_t::replace));
        return;
    }
    out.Put('"');
    out.Put(text.substr(0, plain));
    AppendEscapedAscii(out, text.substr(plain));
    out.Put('"');
}

void AppendInteger(Sink& out, std::int64_t value) {
    AppendDecimal(out, value);
}

void AppendUnsigned(Sink& out, std::uint64_t value) {
    AppendDecimal(out, value);
}

void AppendFloat(Sink& out, float value, std::string_view name) {
    if (!std::isfinite(value)) {
        AppendNumberFloat(out, Engine::Json::FloatValue(value, name).get<double>());
        return;
    }
    // What FloatValue does: the float's shortest decimal (the digits fmt's "{}" writes), read as
    // the nearest double, which the library then prints with its own digits.
    if (value == 0.0f) {
        AppendNumberFloat(out, static_cast<double>(value));
        return;
    }
    const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
    const double digits = static_cast<double>(decimal.significand);
    double nearest = 0;
    // Fewer than 2^53 digits times an exact power of ten: one correctly rounded operation.
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimal.exponent >= 0 && decimal.exponent <= 22) {
        const double ten = kTens[decimal.exponent];
        nearest = digits * ten;
        // The product's rounding error, exactly.
        if (WellInside(nearest, std::fma(digits, ten, -nearest))) {
            AppendOwnDigits(out, value, decimal.significand, decimal.exponent);
            return;
        }
    } else if (decimal.exponent < 0 && decimal.exponent >= -22) {
        const double ten = kTens[-decimal.exponent];
        nearest = digits / ten;
        // The quotient's remainder is exact; over the divisor it is the rounding error.
        if (WellInside(nearest, std::fma(-nearest, ten, digits) / ten)) {
            AppendOwnDigits(out, value, decimal.significand, decimal.exponent);
            return;
        }
    } else {
        char text[32];
        const auto end =
            fmt::format_to_n(text, sizeof text, "{}e{}", decimal.significand, decimal.exponent).out;
        std::from_chars(text, end, nearest);
    }
    AppendNumberFloat(out, std::signbit(value) ? -nearest : nearest);
}

void AppendDouble(Sink& out, double value, std::string_view name) {
    AppendNumberFloat(out,
                      std::isfinite(value) ? value : Engine::Json::DoubleValue(value, name).get<double>());
}

}  // namespace Framework::Data::SaveText
