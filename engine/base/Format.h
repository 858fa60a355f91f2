#pragma once
// Text formatting for what players read.
//  - Composite formatting: "{0}", "{1:00}", "{0:F1}", "{0,6}", "{{" and "}}"
//  - Number formats: "0", "00", "0.##", "F<n>", "D<n>", "G<n>"
//  - Default float-to-text: general form, 7 significant digits
//  - Durations from a TimeSpan by custom patterns: "mm\:ss\:ff", "hh\:mm\:ss", "m"
//  - Saturating float to int32 conversions
//  - UpperFirst with Unicode simple case mapping
// Number texts use the device language's decimal separator unless the invariant culture is asked
// for; JSON and request texts must ask for it. Everything here is safe on workers.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/DateTime.h"

namespace Engine {

// Device: the decimal separator of Application::DeviceLanguage(); Invariant: always '.'.
enum class NumberCulture { Device, Invariant };

// The decimal separator a culture writes.
char DecimalSeparatorOf(NumberCulture culture);

// A malformed pattern, an unsupported format or a placeholder without an argument.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Number formats ----
// Formats: "" or "G" (general, 7 significant digits for float, 15 for double); "G<n>";
// "F<n>"/"f<n>" (exactly n decimals, "F" alone is 2); "D<n>" (integers only: at least n digits);
// custom patterns of '0' (a digit always written), '#' (a digit if significant) and one '.',
// with literal text before and after ("0", "00", "0.0", "#.##", "0 km").
// Rounding for "F" and custom patterns is half away from zero, applied to the value's decimal
// digits at the type's precision (7 for float, 15 for double), so 2.675f with "F2" is "2.68".
// A result that rounds to zero has no minus sign. NaN is "NaN", infinities "Infinity" and
// "-Infinity". Throws FormatError for any other format.
std::string FormatNumber(std::int64_t value, std::string_view format,
                         NumberCulture culture = NumberCulture::Device);
std::string FormatNumber(std::uint64_t value, std::string_view format,
                         NumberCulture culture = NumberCulture::Device);
std::string FormatNumber(double value, std::string_view format,
                         NumberCulture culture = NumberCulture::Device);
std::string FormatNumber(float value, std::string_view format, NumberCulture culture = NumberCulture::Device);
template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
std::string FormatNumber(T value, std::string_view format, NumberCulture culture = NumberCulture::Device) {
    if constexpr (std::is_signed_v<T>)
        return FormatNumber(static_cast<std::int64_t>(value), format, culture);
    else
        return FormatNumber(static_cast<std::uint64_t>(value), format, culture);
}

// Default float-to-text: at most 7 significant digits, no trailing zeros, no decimal point for
// whole values ("1500", "2.5", "-1"); scientific ("1.234568E+07", "1E-06") only when the decimal
// exponent is 7 or more or below -5. Not the JSON form (Json.h).
std::string FloatToText(float value, NumberCulture culture = NumberCulture::Device);
// The same general form with 15 significant digits.
std::string DoubleToText(double value, NumberCulture culture = NumberCulture::Device);

// ---- Durations ----
// Custom pattern tokens: d..dddddddd (whole days, at least that many digits), h/hh (hours 0-23),
// m/mm (minutes 0-59), s/ss (seconds 0-59), f..fffffff (fraction of the second truncated to
// that many digits); literals are escaped ("\:") or quoted ('text'). One letter writes as many
// digits as needed, two letters at least two. Components are those of the span without its
// sign: no sign is written, and larger units the pattern omits are dropped ("mm" of 1 h 5 min
// is "05"). Throws FormatError for any other character or a token that is too long.
std::string FormatDuration(TimeSpan span, std::string_view pattern);

// ---- Composite formatting ----
// One argument of a composite format. Holds text by view: it must not outlive what it views,
// which Format() guarantees for its own arguments.
class FormatArg {
public:
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                               int> = 0>
    FormatArg(T value) {  // NOLINT: implicit by design
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            signed_ = value;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
        }
    }
    FormatArg(bool value) : kind_(Kind::Bool), signed_(value ? 1 : 0) {}
    FormatArg(char value) : kind_(Kind::Char), signed_(value) {}
    FormatArg(float value) : kind_(Kind::Float), float_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
    FormatArg(TimeSpan value) : kind_(Kind::Span), span_(value) {}
    FormatArg(DateTime value) : kind_(Kind::Date), date_(value) {}

    // The argument's text for a placeholder's format (empty when none): numbers by FormatNumber
    // (no format: the general form), bools "True"/"False", spans by FormatDuration (no format:
    // TimeSpan::ToString), dates and texts as they are (a format on them is a FormatError).
    std::string ToText(std::string_view format, NumberCulture culture) const;

private:
    enum class Kind { Signed, Unsigned, Bool, Char, Float, Double, Text, Span, Date };
    Kind kind_;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    float float_ = 0;
    double double_ = 0;
    std::string_view text_;
    TimeSpan span_;
    DateTime date_;
};

// Fills "{index[,alignment][:format]}" placeholders from args; each index may be used any
// number of times; "{{" and "}}" write braces. A positive alignment pads on the left to that
// many characters, a negative one on the right. Throws FormatError for an index without an
// argument, an unbalanced brace or a bad format.
std::string FormatList(NumberCulture culture, std::string_view pattern,
                       std::initializer_list<FormatArg> args);
std::string FormatList(NumberCulture culture, std::string_view pattern, const std::vector<FormatArg>& args);

// Composite formatting with the device language's decimal separator.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatList(NumberCulture::Device, pattern, std::initializer_list<FormatArg>{FormatArg(args)...});
}

// Composite formatting with '.' whatever the language.
template <class... Args>
std::string FormatInvariant(std::string_view pattern, const Args&... args) {
    return FormatList(NumberCulture::Invariant, pattern,
                      std::initializer_list<FormatArg>{FormatArg(args)...});
}

// ---- Saturating conversions ----
// Float to int32 without the undefined behaviour of a cast: NaN gives 0, values beyond the
// int32 range (infinities too) give the nearest limit.
std::int32_t TruncToInt32(double value);  // toward zero
std::int32_t RoundToInt32(double value);  // to nearest, halves to even
std::int32_t FloorToInt32(double value);
std::int32_t CeilToInt32(double value);

// ---- Case ----
// The Unicode simple uppercase mapping of a code point (Unicode 14, every script with case);
// code points without one map to themselves.
char32_t ToUpperSimple(char32_t codePoint);
// The text with its first code point upper-cased by simple case mapping, the rest unchanged.
// An empty text, or one that starts with an invalid byte, is returned as it is.
std::string UpperFirst(std::string_view text);

}  // namespace Engine
