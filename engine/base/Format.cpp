/*
 * Turns numbers, durations and composite patterns into text, and also upper-cases single
 * characters and rounds doubles to 32-bit integers. A number is first reduced to a Decimal, a sign
 * with decimal digits and an exponent, so that rounding and layout work on digit strings; the
 * format string then selects the general, fixed, integer or custom layout. FormatList parses a
 * pattern and passes each placeholder's argument to FormatArg::ToText, which sends it by kind to
 * FormatNumber, FormatDuration or a plain conversion. Format strings that cannot be handled throw
 * FormatError, while infinities and NaN become words whatever the format.
 */
#include "engine/base/Format.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/base/Application.h"
#include "engine/base/Utf8.h"

namespace Engine {
namespace {

// Significant digits taken from a float or double. Later digits are never produced, so 0.1f with
// "F10" prints 0.1000000000 and not the binary remainder.
constexpr int FloatPrecision = 7;
constexpr int DoublePrecision = 15;

// A finite number as decimal digits: value = 0.<digits> x 10^exponent, digits without leading
// or trailing zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    // Place of the point relative to the first digit: 1200 is "12" with exponent 4, 0.05 is "5"
    // with exponent -1.
    int exponent = 0;

    // Works only on stripped digits, since "00" would not count as zero; the functions that fill
    // or round a Decimal strip it before returning.
    bool IsZero() const { return digits.empty(); }

    void StripTrailingZeros() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // FixedDigits writes as many integer digits as the exponent says, so a leftover exponent
        // would print zero as a row of zeros.
        if (digits.empty()) exponent = 0;
    }

    // Keeps fractionDigits digits after the point, rounding half away from zero.
    void RoundToFraction(int fractionDigits) {
        // Number of leading digits that survive. For 12.345 with two fraction digits, digits 12345
        // and exponent 2 give keep 4; the next digit is 5, so 1234 becomes 1235.
        const long keep = static_cast<long>(exponent) + fractionDigits;
        if (keep >= static_cast<long>(digits.size())) return;
        // The first digit lies at least two places beyond the last kept one, so the value is below
        // half a unit: 0.009 to one place gives 0.
        if (keep < 0) {
            digits.clear();
            exponent = 0;
            return;
        }
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            // Carries through trailing nines. When they run out, or nothing was kept, a new
            // leading 1 moves the point: 9.96 to one place goes 99, 00, 100 with exponent 2, which
            // strips to 1 and means 10.
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
        StripTrailingZeros();
    }

    // Keeps at most n significant digits, rounding half away from zero.
    void RoundToSignificant(int n) {
        if (static_cast<int>(digits.size()) > n) RoundToFraction(n - exponent);
    }
};

// Takes the sign apart from the magnitude so that the lowest 64-bit integer fits.
Decimal FromUnsigned(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude != 0) {
        d.digits = fmt::format("{}", magnitude);
        // Set before stripping, while the length still counts all integer digits: 1200 has
        // exponent 4 and keeps it when the digits shrink to 12.
        d.exponent = static_cast<int>(d.digits.size());
        d.StripTrailingZeros();
    }
    return d;
}

// The value's digits correctly rounded to the given number of significant digits.
Decimal FromDouble(double value, int precision) {
    // Needs a finite value, because the text of the others has no exponent to split at;
    // FormatFloating handles them before calling.
    Decimal d;
    // True for negative zero as well; Sign later drops the minus of any zero.
    d.negative = std::signbit(value);
    if (value == 0) return d;
    // "d.ddddde+XX": exactly precision digits, rounded from the binary value.
    const std::string text = fmt::format("{:.{}e}", std::fabs(value), precision - 1);
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    // The text has one digit before the point and Decimal has none, hence the extra 1: 1.5 prints
    // with e+00 and gets exponent 1.
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    d.StripTrailingZeros();
    return d;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

std::string Sign(const Decimal& d) {
    // Must be given the rounded value to avoid "-0.00": -0.001 rounded to two places has no digits
    // left and gets no minus.
    return d.negative && !d.IsZero() ? "-" : "";
}

// Fixed notation of rounded digits with at least minInteger integer digits and minFraction
// fraction digits.
std::string FixedDigits(const Decimal& d, int minInteger, int minFraction, char separator) {
    std::string integer;
    for (int i = 0; i < d.exponent; ++i)
        integer.push_back(
            static_cast<std::size_t>(i) < d.digits.size() ? d.digits[static_cast<std::size_t>(i)] : '0');
    if (static_cast<int>(integer.size()) < minInteger)
        integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
    std::string fraction;
    // A negative exponent starts the loop below zero and yields the zeros after the point: 0.05
    // starts at -1, giving 0 and then 5.
    for (int i = d.exponent; i < static_cast<int>(d.digits.size()); ++i)
        fraction.push_back(i < 0 ? '0' : d.digits[static_cast<std::size_t>(i)]);
    if (static_cast<int>(fraction.size()) < minFraction)
        fraction.append(static_cast<std::size_t>(minFraction) - fraction.size(), '0');
    std::string out = integer;
    if (!fraction.empty()) {
        out.push_back(separator);
        out += fraction;
    }
    return out;
}

std::string General(Decimal d, int precision, char separator) {
    d.RoundToSignificant(precision);
    if (d.IsZero()) return "0";
    const int exponent10 = d.exponent - 1;
    std::string out = Sign(d);
    // exponent10 is the power of the first digit. At float precision 1234567 has 6 and stays
    // fixed, while 12345678 has 7 and becomes 1.234568E+07; 0.00001 stays fixed and 0.000001
    // becomes 1E-06.
    if (exponent10 >= precision || exponent10 < -5) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back(separator);
            out.append(d.digits, 1);
        }
        out += fmt::format("E{}{:02}", exponent10 < 0 ? '-' : '+', std::abs(exponent10));
        return out;
    }
    return out + FixedDigits(d, 1, 0, separator);
}

// Reads the precision digits after a standard format letter; -1 when there are none.
int PrecisionOf(std::string_view format) {
    // -1 tells a bare letter from an explicit 0: "F" means two decimals, "F0" none.
    if (format.size() == 1) return -1;
    if (format.size() > 3) throw FormatError(fmt::format("Format: bad precision in \"{}\"", format));
    int n = 0;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9') throw FormatError(fmt::format("Format: bad precision in \"{}\"", format));
        n = n * 10 + (c - '0');
    }
    return n;
}

// A letter followed only by digits counts as standard even if the letter is unknown; FormatDecimal
// then throws instead of printing it as custom text. "F2" is standard, "0.00" is not.
bool IsStandard(std::string_view format) {
    if (format.empty()) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    for (char k : format.substr(1))
        if (k < '0' || k > '9') return false;
    return true;
}

// A custom pattern: literal prefix, placeholders '0' '#' with at most one '.', literal suffix.
std::string Custom(Decimal d, std::string_view format, char separator) {
    const std::size_t first = format.find_first_of("0#.");
    if (first == std::string_view::npos) return std::string(format);
    std::size_t last = format.find_last_of("0#.");
    const std::string_view body = format.substr(first, last - first + 1);
    const std::string_view prefix = format.substr(0, first), suffix = format.substr(last + 1);
    for (std::string_view literal : {prefix, suffix}) {
        for (std::size_t i = 0; i < literal.size(); ++i) {
            const char c = literal[i];
            // Characters with a special meaning in custom patterns, and an E or e that would start
            // an exponent, are refused rather than copied as ordinary text.
            const bool exponentMark = (c == 'E' || c == 'e') && i + 1 < literal.size() &&
                                      std::string_view("+-0").find(literal[i + 1]) != std::string_view::npos;
            if (std::string_view(",%;\\'\"").find(c) != std::string_view::npos || exponentMark)
                throw FormatError(fmt::format("Format: unsupported custom format \"{}\"", format));
        }
    }
    int minInteger = 0, minFraction = 0, maxFraction = 0;
    bool afterPoint = false;
    for (char c : body) {
        if (c == '.') {
            if (afterPoint) throw FormatError(fmt::format("Format: two decimal points in \"{}\"", format));
            afterPoint = true;
        } else if (c != '0' && c != '#') {
            throw FormatError(fmt::format("Format: unsupported custom format \"{}\"", format));
        } else if (afterPoint) {
            ++maxFraction;
            // The last '0' sets the minimum, so a '#' to its left is forced too: "0.0#0" always
            // prints three fraction digits.
            if (c == '0') minFraction = maxFraction;
        } else if (c == '0' || minInteger > 0) {
            // A '0' forces every integer position to its right as well.
            ++minInteger;
        }
    }
    // Rounding comes before Sign so that -0.4 with "0" gives 0 and no minus. The sign goes in
    // front of the prefix: -5 with "$0" gives -$5.
    d.RoundToFraction(maxFraction);
    return Sign(d) + std::string(prefix) + FixedDigits(d, minInteger, minFraction, separator) +
           std::string(suffix);
}

std::string FormatDecimal(const Decimal& d, bool isInteger, int precision, std::string_view format,
                          char separator) {
    if (!IsStandard(format)) return Custom(d, format, separator);
    const int n = PrecisionOf(format);
    switch (format[0]) {
        case 'G':
        case 'g':
            return General(d, n > 0 ? n : (isInteger ? 19 : precision), separator);
        case 'F':
        case 'f': {
            Decimal r = d;
            const int decimals = n < 0 ? 2 : n;
            r.RoundToFraction(decimals);
            return Sign(r) + FixedDigits(r, 1, decimals, separator);
        }
        case 'D':
        case 'd':
            if (!isInteger) throw FormatError("Format: \"D\" needs an integer");
            // The sign is not counted in the width: -42 with "D5" gives -00042.
            return Sign(d) + FixedDigits(d, n < 0 ? 1 : n, 0, separator);
        default:
            throw FormatError(fmt::format("Format: unsupported number format \"{}\"", format));
    }
}

std::string FormatFloating(double value, int precision, std::string_view format, NumberCulture culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    const char separator = DecimalSeparatorOf(culture);
    const Decimal d = FromDouble(value, precision);
    // An empty format has to be caught here, because FormatDecimal would take it for a custom
    // pattern without placeholders and return nothing.
    if (format.empty()) return General(d, precision, separator);
    return FormatDecimal(d, false, precision, format, separator);
}

std::int32_t Saturate(double rounded) {
    // The limits are tested before the cast, which is undefined for NaN and for values outside the
    // integer's range. NaN becomes 0, and 3e9 becomes 2147483647.
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// Appends the number with at least minDigits digits.
void AppendPadded(std::string& out, std::uint64_t value, int minDigits) {
    out += fmt::format("{:0{}}", value, minDigits);
}

}  // namespace

char DecimalSeparatorOf(NumberCulture culture) {
    return culture == NumberCulture::Invariant ? '.' : DecimalSeparator(Application::DeviceLanguage());
}

std::string FormatNumber(std::int64_t value, std::string_view format, NumberCulture culture) {
    // Negating in unsigned arithmetic gives 2^63 for the lowest value, where signed negation would
    // overflow.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const Decimal d = FromUnsigned(magnitude, value < 0);
    if (format.empty()) return Sign(d) + FixedDigits(d, 1, 0, '.');
    return FormatDecimal(d, true, 19, format, DecimalSeparatorOf(culture));
}

std::string FormatNumber(std::uint64_t value, std::string_view format, NumberCulture culture) {
    const Decimal d = FromUnsigned(value, false);
    if (format.empty()) return FixedDigits(d, 1, 0, '.');
    return FormatDecimal(d, true, 20, format, DecimalSeparatorOf(culture));
}

std::string FormatNumber(double value, std::string_view format, NumberCulture culture) {
    return FormatFloating(value, DoublePrecision, format, culture);
}

// The float widens to double without change; the seven-digit precision keeps the digits beyond
// float accuracy out of the text, so 0.1f prints as 0.1.
std::string FormatNumber(float value, std::string_view format, NumberCulture culture) {
    return FormatFloating(value, FloatPrecision, format, culture);
}

std::string FloatToText(float value, NumberCulture culture) {
    return FormatFloating(value, FloatPrecision, "", culture);
}

std::string DoubleToText(double value, NumberCulture culture) {
    return FormatFloating(value, DoublePrecision, "", culture);
}

std::string FormatDuration(TimeSpan span, std::string_view pattern) {
    const std::int64_t ticks = span.Ticks();
    // Only the magnitude is formatted, so -90 s and 90 s give the same text and a caller that
    // wants a sign adds it. Unsigned negation also covers the lowest tick count.
    const std::uint64_t t =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // The character after a backslash is copied as it is, which is how separators get in:
        // mm\:ss is accepted, mm:ss throws.
        if (c == '\\') {
            if (i + 1 >= pattern.size()) throw FormatError("FormatDuration: pattern ends in an escape");
            out.push_back(pattern[i + 1]);
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            // The text runs to the next quote of the same sort, so the other sort may appear
            // inside; a backslash in it is copied as an ordinary character.
            const std::size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos)
                throw FormatError(fmt::format("FormatDuration: unclosed quote in \"{}\"", pattern));
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'd':
                if (n > 8)
                    throw FormatError(fmt::format("FormatDuration: token too long in \"{}\"", pattern));
                AppendPadded(out, t / TimeSpan::TicksPerDay, n);
                break;
            case 'h':
            case 'm':
            case 's': {
                if (n > 2)
                    throw FormatError(fmt::format("FormatDuration: token too long in \"{}\"", pattern));
                // Hours, minutes and seconds are remainders, while days do not wrap, so 25 hours
                // with hh alone print as 01.
                const std::uint64_t value = c == 'h'   ? t / TimeSpan::TicksPerHour % 24
                                            : c == 'm' ? t / TimeSpan::TicksPerMinute % 60
                                                       : t / TimeSpan::TicksPerSecond % 60;
                AppendPadded(out, value, n);
                break;
            }
            case 'f': {
                if (n > 7)
                    throw FormatError(fmt::format("FormatDuration: token too long in \"{}\"", pattern));
                std::uint64_t fraction = t % TimeSpan::TicksPerSecond;
                // Drops the low digits of the seven-digit fraction without rounding: 567,890 ticks
                // with fff are divided four times to 56 and padded to 056.
                for (int k = n; k < 7; ++k) fraction /= 10;
                AppendPadded(out, fraction, n);
                break;
            }
            default:
                throw FormatError(fmt::format("FormatDuration: unescaped '{}' in \"{}\"", c, pattern));
        }
        i += run;
    }
    return out;
}

std::string FormatArg::ToText(std::string_view format, NumberCulture culture) const {
    // Kinds that accept a format return from this first switch. The rest must have an empty
    // format, which is checked once before the second switch converts them.
    switch (kind_) {
        case Kind::Signed:
            return FormatNumber(signed_, format, culture);
        case Kind::Unsigned:
            return FormatNumber(unsigned_, format, culture);
        case Kind::Float:
            return FormatNumber(float_, format, culture);
        case Kind::Double:
            return FormatNumber(double_, format, culture);
        case Kind::Span:
            return format.empty() ? span_.ToString() : FormatDuration(span_, format);
        default:
            break;
    }
    if (!format.empty())
        throw FormatError(fmt::format("Format: \"{}\" does not apply to this argument", format));
    switch (kind_) {
        case Kind::Bool:
            return signed_ != 0 ? "True" : "False";
        // Bool and Char keep their value in signed_.
        case Kind::Char:
            return std::string(1, static_cast<char>(signed_));
        case Kind::Date:
            return date_.ToString();
        default:
            return std::string(text_);
    }
}

namespace {

std::string FormatComposite(NumberCulture culture, std::string_view pattern, const FormatArg* args,
                            std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // A closing brace met here is outside a placeholder, since the placeholder branch below
        // jumps past its own; only the doubled form is allowed.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            throw FormatError(fmt::format("Format: unmatched '}}' in \"{}\"", pattern));
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos)
            throw FormatError(fmt::format("Format: unclosed '{{' in \"{}\"", pattern));
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        if (item.find('{') != std::string_view::npos)
            throw FormatError(fmt::format("Format: '{{' inside a placeholder in \"{}\"", pattern));
        std::string_view format;
        // The format is cut off before the comma is looked for, so a comma inside it is not taken
        // for an alignment. {0,-8:F2} splits into index 0, alignment -8 and format F2.
        if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        long alignment = 0;
        if (const std::size_t comma = item.find(','); comma != std::string_view::npos) {
            const std::string_view width = item.substr(comma + 1);
            std::size_t k = 0;
            const bool left = !width.empty() && width[0] == '-';
            if (left) ++k;
            // Needs at least one digit and allows four, which bounds the padding at 9999.
            if (k >= width.size() || width.size() - k > 4)
                throw FormatError(fmt::format("Format: bad alignment in \"{}\"", pattern));
            for (; k < width.size(); ++k) {
                if (width[k] < '0' || width[k] > '9')
                    throw FormatError(fmt::format("Format: bad alignment in \"{}\"", pattern));
                alignment = alignment * 10 + (width[k] - '0');
            }
            if (left) alignment = -alignment;
            item = item.substr(0, comma);
        }
        // Six digits at most, so the index cannot overflow.
        if (item.empty() || item.size() > 6)
            throw FormatError(fmt::format("Format: bad placeholder in \"{}\"", pattern));
        std::size_t index = 0;
        for (char d : item) {
            if (d < '0' || d > '9')
                throw FormatError(fmt::format("Format: bad placeholder in \"{}\"", pattern));
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        // Must precede the access below; with no arguments every placeholder ends here.
        if (index >= count)
            throw FormatError(
                fmt::format("Format: placeholder {{{}}} has no argument in \"{}\"", index, pattern));
        const std::string text = args[index].ToText(format, culture);
        // Alignment counts characters, not bytes.
        const std::size_t length = Utf8::Decode(text).size();
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t pad = width > length ? width - length : 0;
        // Positive alignment pads on the left, negative on the right, and longer text is never
        // cut: 42 with 5 gets three spaces in front.
        if (alignment > 0) out.append(pad, ' ');
        out += text;
        if (alignment < 0) out.append(pad, ' ');
        // Goes on behind the placeholder in the pattern, so braces in the inserted text are not
        // read as placeholders.
        i = close + 1;
    }
    return out;
}

}  // namespace

std::string FormatList(NumberCulture culture, std::string_view pattern,
                       std::initializer_list<FormatArg> args) {
    return FormatComposite(culture, pattern, args.begin(), args.size());
}

std::string FormatList(NumberCulture culture, std::string_view pattern, const std::vector<FormatArg>& args) {
    return FormatComposite(culture, pattern, args.data(), args.size());
}

namespace {

// Runs have to be sorted by first, as ToUpperSimple stops at the first run that begins after the
// character. They may overlap when a run of stride 2 skips the code points that another covers, as
// those from 0x10597 and 0x10598 do.
struct CaseRun {
    char32_t first;
    char32_t last;
    char32_t stride;  // 1: every code point of the run, 2: every other one
    // Added to the code point: 0xFF plus 121 gives 0x178.
    std::int32_t delta;
};

// Unicode 14 simple uppercase mappings below U+20000, as runs of equal offset.
constexpr CaseRun UpperRuns[] = {
    {0x0061, 0x007A, 1, -32},    {0x00B5, 0x00B5, 1, 743},   {0x00E0, 0x00F6, 1, -32},
    {0x00F8, 0x00FE, 1, -32},    {0x00FF, 0x00FF, 1, 121},   {0x0101, 0x012F, 2, -1},
    {0x0131, 0x0131, 1, -232},   {0x0133, 0x0137, 2, -1},    {0x013A, 0x0148, 2, -1},
    {0x014B, 0x0177, 2, -1},     {0x017A, 0x017E, 2, -1},    {0x017F, 0x017F, 1, -300},
    {0x0180, 0x0180, 1, 195},    {0x0183, 0x0185, 2, -1},    {0x0188, 0x0188, 1, -1},
    {0x018C, 0x018C, 1, -1},     {0x0192, 0x0192, 1, -1},    {0x0195, 0x0195, 1, 97},
    {0x0199, 0x0199, 1, -1},     {0x019A, 0x019A, 1, 163},   {0x019E, 0x019E, 1, 130},
    {0x01A1, 0x01A5, 2, -1},     {0x01A8, 0x01A8, 1, -1},    {0x01AD, 0x01AD, 1, -1},
    {0x01B0, 0x01B0, 1, -1},     {0x01B4, 0x01B6, 2, -1},    {0x01B9, 0x01B9, 1, -1},
    {0x01BD, 0x01BD, 1, -1},     {0x01BF, 0x01BF, 1, 56},    {0x01C5, 0x01C5, 1, -1},
    {0x01C6, 0x01C6, 1, -2},     {0x01C8, 0x01C8, 1, -1},    {0x01C9, 0x01C9, 1, -2},
    {0x01CB, 0x01CB, 1, -1},     {0x01CC, 0x01CC, 1, -2},    {0x01CE, 0x01DC, 2, -1},
    {0x01DD, 0x01DD, 1, -79},    {0x01DF, 0x01EF, 2, -1},    {0x01F2, 0x01F2, 1, -1},
    {0x01F3, 0x01F3, 1, -2},     {0x01F5, 0x01F5, 1, -1},    {0x01F9, 0x021F, 2, -1},
    {0x0223, 0x0233, 2, -1},     {0x023C, 0x023C, 1, -1},    {0x023F, 0x0240, 1, 10815},
    {0x0242, 0x0242, 1, -1},     {0x0247, 0x024F, 2, -1},    {0x0250, 0x0250, 1, 10783},
    {0x0251, 0x0251, 1, 10780},  {0x0252, 0x0252, 1, 10782}, {0x0253, 0x0253, 1, -210},
    {0x0254, 0x0254, 1, -206},   {0x0256, 0x0257, 1, -205},  {0x0259, 0x0259, 1, -202},
    {0x025B, 0x025B, 1, -203},   {0x025C, 0x025C, 1, 42319}, {0x0260, 0x0260, 1, -205},
    {0x0261, 0x0261, 1, 42315},  {0x0263, 0x0263, 1, -207},  {0x0265, 0x0265, 1, 42280},
    {0x0266, 0x0266, 1, 42308},  {0x0268, 0x0268, 1, -209},  {0x0269, 0x0269, 1, -211},
    {0x026A, 0x026A, 1, 42308},  {0x026B, 0x026B, 1, 10743}, {0x026C, 0x026C, 1, 42305},
    {0x026F, 0x026F, 1, -211},   {0x0271, 0x0271, 1, 10749}, {0x0272, 0x0272, 1, -213},
    {0x0275, 0x0275, 1, -214},   {0x027D, 0x027D, 1, 10727}, {0x0280, 0x0280, 1, -218},
    {0x0282, 0x0282, 1, 42307},  {0x0283, 0x0283, 1, -218},  {0x0287, 0x0287, 1, 42282},
    {0x0288, 0x0288, 1, -218},   {0x0289, 0x0289, 1, -69},   {0x028A, 0x028B, 1, -217},
    {0x028C, 0x028C, 1, -71},    {0x0292, 0x0292, 1, -219},  {0x029D, 0x029D, 1, 42261},
    {0x029E, 0x029E, 1, 42258},  {0x0345, 0x0345, 1, 84},    {0x0371, 0x0373, 2, -1},
    {0x0377, 0x0377, 1, -1},     {0x037B, 0x037D, 1, 130},   {0x03AC, 0x03AC, 1, -38},
    {0x03AD, 0x03AF, 1, -37},    {0x03B1, 0x03C1, 1, -32},   {0x03C2, 0x03C2, 1, -31},
    {0x03C3, 0x03CB, 1, -32},    {0x03CC, 0x03CC, 1, -64},   {0x03CD, 0x03CE, 1, -63},
    {0x03D0, 0x03D0, 1, -62},    {0x03D1, 0x03D1, 1, -57},   {0x03D5, 0x03D5, 1, -47},
    {0x03D6, 0x03D6, 1, -54},    {0x03D7, 0x03D7, 1, -8},    {0x03D9, 0x03EF, 2, -1},
    {0x03F0, 0x03F0, 1, -86},    {0x03F1, 0x03F1, 1, -80},   {0x03F2, 0x03F2, 1, 7},
    {0x03F3, 0x03F3, 1, -116},   {0x03F5, 0x03F5, 1, -96},   {0x03F8, 0x03F8, 1, -1},
    {0x03FB, 0x03FB, 1, -1},     {0x0430, 0x044F, 1, -32},   {0x0450, 0x045F, 1, -80},
    {0x0461, 0x0481, 2, -1},     {0x048B, 0x04BF, 2, -1},    {0x04C2, 0x04CE, 2, -1},
    {0x04CF, 0x04CF, 1, -15},    {0x04D1, 0x052F, 2, -1},    {0x0561, 0x0586, 1, -48},
    {0x10D0, 0x10FA, 1, 3008},   {0x10FD, 0x10FF, 1, 3008},  {0x13F8, 0x13FD, 1, -8},
    {0x1C80, 0x1C80, 1, -6254},  {0x1C81, 0x1C81, 1, -6253}, {0x1C82, 0x1C82, 1, -6244},
    {0x1C83, 0x1C84, 1, -6242},  {0x1C85, 0x1C85, 1, -6243}, {0x1C86, 0x1C86, 1, -6236},
    {0x1C87, 0x1C87, 1, -6181},  {0x1C88, 0x1C88, 1, 35266}, {0x1D79, 0x1D79, 1, 35332},
    {0x1D7D, 0x1D7D, 1, 3814},   {0x1D8E, 0x1D8E, 1, 35384}, {0x1E01, 0x1E95, 2, -1},
    {0x1E9B, 0x1E9B, 1, -59},    {0x1EA1, 0x1EFF, 2, -1},    {0x1F00, 0x1F07, 1, 8},
    {0x1F10, 0x1F15, 1, 8},      {0x1F20, 0x1F27, 1, 8},     {0x1F30, 0x1F37, 1, 8},
    {0x1F40, 0x1F45, 1, 8},      {0x1F51, 0x1F57, 2, 8},     {0x1F60, 0x1F67, 1, 8},
    {0x1F70, 0x1F71, 1, 74},     {0x1F72, 0x1F75, 1, 86},    {0x1F76, 0x1F77, 1, 100},
    {0x1F78, 0x1F79, 1, 128},    {0x1F7A, 0x1F7B, 1, 112},   {0x1F7C, 0x1F7D, 1, 126},
    {0x1F80, 0x1F87, 1, 8},      {0x1F90, 0x1F97, 1, 8},     {0x1FA0, 0x1FA7, 1, 8},
    {0x1FB0, 0x1FB1, 1, 8},      {0x1FB3, 0x1FB3, 1, 9},     {0x1FBE, 0x1FBE, 1, -7205},
    {0x1FC3, 0x1FC3, 1, 9},      {0x1FD0, 0x1FD1, 1, 8},     {0x1FE0, 0x1FE1, 1, 8},
    {0x1FE5, 0x1FE5, 1, 7},      {0x1FF3, 0x1FF3, 1, 9},     {0x214E, 0x214E, 1, -28},
    {0x2170, 0x217F, 1, -16},    {0x2184, 0x2184, 1, -1},    {0x24D0, 0x24E9, 1, -26},
    {0x2C30, 0x2C5F, 1, -48},    {0x2C61, 0x2C61, 1, -1},    {0x2C65, 0x2C65, 1, -10795},
    {0x2C66, 0x2C66, 1, -10792}, {0x2C68, 0x2C6C, 2, -1},    {0x2C73, 0x2C73, 1, -1},
    {0x2C76, 0x2C76, 1, -1},     {0x2C81, 0x2CE3, 2, -1},    {0x2CEC, 0x2CEE, 2, -1},
    {0x2CF3, 0x2CF3, 1, -1},     {0x2D00, 0x2D25, 1, -7264}, {0x2D27, 0x2D27, 1, -7264},
    {0x2D2D, 0x2D2D, 1, -7264},  {0xA641, 0xA66D, 2, -1},    {0xA681, 0xA69B, 2, -1},
    {0xA723, 0xA72F, 2, -1},     {0xA733, 0xA76F, 2, -1},    {0xA77A, 0xA77C, 2, -1},
    {0xA77F, 0xA787, 2, -1},     {0xA78C, 0xA78C, 1, -1},    {0xA791, 0xA793, 2, -1},
    {0xA794, 0xA794, 1, 48},     {0xA797, 0xA7A9, 2, -1},    {0xA7B5, 0xA7C3, 2, -1},
    {0xA7C8, 0xA7CA, 2, -1},     {0xA7D1, 0xA7D1, 1, -1},    {0xA7D7, 0xA7D9, 2, -1},
    {0xA7F6, 0xA7F6, 1, -1},     {0xAB53, 0xAB53, 1, -928},  {0xAB70, 0xABBF, 1, -38864},
    {0xFF41, 0xFF5A, 1, -32},    {0x10428, 0x1044F, 1, -40}, {0x104D8, 0x104FB, 1, -40},
    {0x10597, 0x105BB, 2, -39},  {0x10598, 0x105A1, 1, -39}, {0x105A4, 0x105B1, 1, -39},
    {0x105B4, 0x105B9, 1, -39},  {0x105BC, 0x105BC, 1, -39}, {0x10CC0, 0x10CF2, 1, -64},
    {0x118C0, 0x118DF, 1, -32},  {0x16E60, 0x16E7F, 1, -32}, {0x1E922, 0x1E943, 1, -34},
};

}  // namespace

char32_t ToUpperSimple(char32_t c) {
    if (c < 0x61) return c;
    if (c <= 0x7A) return c - 0x20;
    for (const CaseRun& run : UpperRuns) {
        if (c < run.first) break;
        // Off-stride characters go on to the next run: 0x0102 lies between mapped neighbours, is
        // already upper case and comes back unchanged, while 0x10598 is found in the following
        // run.
        if (c <= run.last && (c - run.first) % run.stride == 0)
            return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
    }
    // Mappings are one character to one, so a letter whose upper case needs two, such as U+00DF,
    // stays as it is.
    return c;
}

std::string UpperFirst(std::string_view text) {
    if (text.empty()) return std::string(text);
    std::size_t end = 0;
    const char32_t first = Utf8::Next(text, end);
    const std::string_view firstBytes = text.substr(0, end);
    // An invalid first byte decodes to U+FFFD; leave such text exactly as it came.
    if (first == Utf8::ReplacementCharacter && firstBytes != "\xEF\xBF\xBD") return std::string(text);
    std::string out;
    // The upper-case form can need more bytes: U+0250 takes two in UTF-8 and its mapping U+2C6F
    // three.
    out.reserve(text.size() + 2);
    Utf8::Append(out, ToUpperSimple(first));
    out.append(text.substr(end));
    return out;
}

// The fraction is dropped toward zero, so -2.7 gives -2; values beyond the 32-bit range end at its
// limits.
std::int32_t TruncToInt32(double value) {
    return Saturate(std::trunc(value));
}
std::int32_t RoundToInt32(double value) {
    // Right for all but exact halves. For those, half the value is never itself a half, so
    // rounding it and doubling gives the even neighbour: 2.5 goes over 1.25 to 2, and 3.5 over
    // 1.75 to 4.
    double rounded = std::round(value);
    // std::round takes halves away from zero; an exact half goes to the even neighbour instead.
    if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
    return Saturate(rounded);
}
// Rounds toward minus infinity, so -2.1 gives -3.
std::int32_t FloorToInt32(double value) {
    return Saturate(std::floor(value));
}
// Rounds toward plus infinity, so -2.9 gives -2.
std::int32_t CeilToInt32(double value) {
    return Saturate(std::ceil(value));
}

}  // namespace Engine
