#include <locale.h>
#include <wctype.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/base/Format.h"

namespace Engine {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Runs with a device language that writes ',' so a missing invariant shows up.
class FormatInCommaLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = Application::DeviceLanguage();
        Application::SetDeviceLanguage(SystemLanguage::German);
        ASSERT_EQ(DecimalSeparator(SystemLanguage::German), ',');
    }
    void TearDown() override { Application::SetDeviceLanguage(previous_); }

private:
    SystemLanguage previous_ = SystemLanguage::English;
};

TEST(Format, NumberFormatsRoundHalvesAwayFromZero) {
    enum class Type { Float, Double, Int };
    struct Case {
        Type type;
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {Type::Float, 2.5, "0", "3"},                        // a half goes up
        {Type::Float, -2.5, "0", "-3"},                      // and away from zero when negative
        {Type::Double, 0.5, "0", "1"},                       // not to even
        {Type::Double, 0.4, "0", "0"},                       // below a half goes down
        {Type::Double, -0.4, "0", "0"},                      // no "-0"
        {Type::Float, 5, "00", "05"},                        // at least two digits
        {Type::Float, 4.5, "00", "05"},                      // rounded before padding
        {Type::Double, 123.4, "00", "123"},                  // more digits when needed
        {Type::Double, 0.25, "F1", "0.3"},                   // exactly one decimal, half up
        {Type::Double, -0.25, "F1", "-0.3"},                 // half away from zero
        {Type::Float, 2.675, "F2", "2.68"},                  // the float's 7-digit value 2.675000 rounds up
        {Type::Double, 1.0, "F1", "1.0"},                    // a trailing zero is kept
        {Type::Double, -0.04, "F1", "0.0"},                  // rounds to zero without a sign
        {Type::Double, 9.96, "F1", "10.0"},                  // carry into a new digit
        {Type::Double, 1234.5678, "0.##", "1234.57"},        // optional decimals
        {Type::Double, 2.0, "0.##", "2"},                    // no point when none are written
        {Type::Double, 0.5, "#.##", ".5"},                   // '#' writes no leading zero
        {Type::Double, 12.3, "0 km", "12 km"},               // literal text after the digits
        {Type::Int, 3, "F1", "3.0"},                         // integers take F too
        {Type::Int, 7, "00", "07"},                          // and custom patterns
        {Type::Int, -7, "D3", "-007"},                       // D pads integers
        {Type::Int, -42, "", "-42"},                         // plain decimal with a minus
        {Type::Int, INT64_MIN, "", "-9223372036854775808"},  // the most negative
        {Type::Float, NaN, "0", "NaN"},                      // not a number
        {Type::Float, Inf, "F1", "Infinity"},                // infinities by name
        {Type::Float, -Inf, "00", "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        std::string text;
        switch (c.type) {
            case Type::Float:
                text = FormatNumber(static_cast<float>(c.value), c.format, NumberCulture::Invariant);
                break;
            case Type::Double:
                text = FormatNumber(c.value, c.format, NumberCulture::Invariant);
                break;
            case Type::Int:
                text = FormatNumber(c.value == static_cast<double>(INT64_MIN)
                                        ? INT64_MIN
                                        : static_cast<std::int64_t>(c.value),
                                    c.format, NumberCulture::Invariant);
                break;
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST(Format, UnsupportedNumberFormatsAreErrors) {
    for (const char* format : {"X", "N2", "0,0", "0%", "0.0.0", "0E+0", "F123", "D2"}) {
        SCOPED_TRACE(format);
        EXPECT_THROW(FormatNumber(1.5, format), FormatError);
    }
}

TEST(Format, DefaultFloatTextIsTheGeneralFormWithSevenDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {1500.0f, "1500"},  // no decimal point for whole values
        {25.0f, "25"},
        {2.5f, "2.5"},  // no trailing zeros
        {-1.0f, "-1"},
        {0.1f, "0.1"},                  // 7 digits hide the binary error
        {1.0f / 3.0f, "0.3333333"},     // at most 7 significant digits
        {1234567.0f, "1234567"},        // exponent 6 is still fixed
        {12345678.0f, "1.234568E+07"},  // exponent 7 is scientific
        {1e10f, "1E+10"},               // no mantissa point when one digit is left
        {0.0001f, "0.0001"},            // exponent -4 is fixed
        {0.00001f, "0.00001"},          // exponent -5 is still fixed
        {0.000001f, "1E-06"},           // below -5 is scientific
        {-0.00000123456789f, "-1.234568E-06"},
        {0.0f, "0"},
        {-0.0f, "0"},  // no negative zero
        {NaN, "NaN"},
        {-Inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToText(c.value, NumberCulture::Invariant), c.text);
    }
    EXPECT_EQ(DoubleToText(0.1 + 0.2, NumberCulture::Invariant), "0.3");  // 15 digits
}

TEST_F(FormatInCommaLanguage, DeviceTextsUseTheLanguageSeparatorAndInvariantOnesDoNot) {
    EXPECT_EQ(FormatNumber(2.25f, "F1"), "2,3");
    EXPECT_EQ(FloatToText(2.5f), "2,5");
    EXPECT_EQ(FloatToText(12345678.0f), "1,234568E+07");
    EXPECT_EQ(Format("{0:F1} / {1}", 2.25f, 1500), "2,3 / 1500");
    EXPECT_EQ(FormatInvariant("{0:F1} / {1}", 2.25f, 0.5f), "2.3 / 0.5");
    EXPECT_EQ(FloatToText(2.5f, NumberCulture::Invariant), "2.5");
}

TEST(Format, CompositeFillsNumberedPlaceholders) {
    EXPECT_EQ(Format("{0} and {0}", "x"), "x and x");            // reused
    EXPECT_EQ(Format("{1:00}:{0}", 3, 7), "07:3");               // out of order, with a format
    EXPECT_EQ(Format("{{{0}}} {{}}", 5), "{5} {}");              // escaped braces
    EXPECT_EQ(Format("{0:0} kg", 1234.5f), "1235 kg");           // "{0:0}" rounds
    EXPECT_EQ(Format("[{0,4}][{0,-4}]", "ab"), "[  ab][ab  ]");  // alignment
    EXPECT_EQ(Format("{0}/{1}/{2}", true, 'c', std::string("s")), "True/c/s");
    EXPECT_EQ(Format("{0:mm\\:ss}", TimeSpan::FromSeconds(65)), "01:05");  // spans take duration patterns
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
}

TEST(Format, CompositeErrorsAreReported) {
    struct Case {
        const char* pattern;
        const char* why;
    } cases[] = {
        {"{1}", "no argument for the index"}, {"{0", "unclosed brace"},
        {"}", "lone closing brace"},          {"{x}", "not an index"},
        {"{}", "empty placeholder"},          {"{0:F1}{0:X}", "bad format on the second"},
        {"{0,x}", "bad alignment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW(Format(c.pattern, 1.5), FormatError);
    }
    EXPECT_THROW(Format("{0:00}", "text"), FormatError);  // a number format on a text
}

TEST(Format, DurationPatternsDropLargerUnitsAndWriteNoSign) {
    const TimeSpan raceTime = TimeSpan::FromMilliseconds(83'456);     // 1:23.456
    const TimeSpan longRace = TimeSpan::FromMilliseconds(3'723'456);  // 1:02:03.456
    const TimeSpan overADay = TimeSpan(1, 2, 3, 4);                   // 1 d 02:03:04
    struct Case {
        TimeSpan span;
        const char* pattern;
        const char* text;
    } cases[] = {
        {raceTime, "mm\\:ss\\:ff", "01:23:45"},          // hundredths truncated, not rounded
        {longRace, "mm\\:ss\\:ff", "02:03:45"},          // the hour is dropped
        {-raceTime, "mm\\:ss\\:ff", "01:23:45"},         // no sign
        {overADay, "hh\\:mm\\:ss", "02:03:04"},          // days are dropped
        {TimeSpan::FromSeconds(125), "m\\:ss", "2:05"},  // one letter: as many digits as needed
        {TimeSpan(0, 0, 59, 0), "m", "59"},
        {TimeSpan::FromSeconds(5), "s", "5"},
        {raceTime, "ss\\.fff", "23.456"},  // milliseconds
        {raceTime, "f", "4"},              // tenths
        {overADay, "d\\.hh", "1.02"},      // days when asked for
        {raceTime, "mm':'ss", "01:23"},    // quoted literal
        {TimeSpan::Zero(), "hh\\:mm\\:ss", "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatDuration(c.span, c.pattern), c.text);
    }
    for (const char* bad : {"mm:ss", "hhh", "sss", "ffffffff", "mm\\", "'open", "x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(FormatDuration(raceTime, bad), FormatError);
    }
}

TEST(Format, SaturatingConversionsNeverOverflow) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        double value;
        std::int32_t trunc, round, floor, ceil;
    } cases[] = {
        {NaN, 0, 0, 0, 0},          // NaN is 0
        {Inf, Max, Max, Max, Max},  // infinities saturate
        {-Inf, Min, Min, Min, Min},
        {3e9, Max, Max, Max, Max},  // beyond the range
        {-3e9, Min, Min, Min, Min},
        {2147483647.0f, Max, Max, Max, Max},   // this float is 2^31, one past the maximum
        {-2147483648.0f, Min, Min, Min, Min},  // the minimum itself
        {2147483646.5, 2147483646, 2147483646, 2147483646, 2147483647},  // half to even near the top
        {2.5, 2, 2, 2, 3},                                               // halves to even
        {3.5, 3, 4, 3, 4},
        {-2.5, -2, -2, -3, -2},
        {-0.5, 0, 0, -1, 0},
        {1.9999, 1, 2, 1, 2},
        {-1.2, -1, -1, -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncToInt32(c.value), c.trunc);
        EXPECT_EQ(RoundToInt32(c.value), c.round);
        EXPECT_EQ(FloorToInt32(c.value), c.floor);
        EXPECT_EQ(CeilToInt32(c.value), c.ceil);
    }
}

TEST(Format, UpperFirstMapsTheFirstLetterOfEveryCasedScript) {
    struct Case {
        const char* text;
        const char* upper;
    } cases[] = {
        {"hello", "Hello"},      // ASCII
        {"ab", "Ab"},            // the rest is unchanged
        {"élan", "Élan"},        // Latin-1
        {"ÿes", "Ÿes"},          // Latin-1 to Latin Extended-A
        {"łódź", "Łódź"},        // Latin Extended-A
        {"ǆemal", "Ǆemal"},      // digraph: the uppercase, not the titlecase form
        {"ıi", "Ii"},            // dotless i
        {"ωμέγα", "Ωμέγα"},      // Greek
        {"άλφα", "Άλφα"},        // Greek with tonos
        {"ᾳ", "ᾼ"},              // Greek Extended with a simple mapping only
        {"привет", "Привет"},    // Cyrillic
        {"ёж", "Ёж"},            // Cyrillic outside the basic range
        {"ß", "ß"},              // no simple uppercase: unchanged
        {"1abc", "1abc"},        // not a letter
        {"Already", "Already"},  // already upper
        {"", ""},                // empty
        {"\xFF"
         "abc",
         "\xFF"
         "abc"},  // an invalid first byte is left as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UpperFirst(c.text), c.upper);
    }
    EXPECT_EQ(ToUpperSimple(U'z'), U'Z');
    EXPECT_EQ(ToUpperSimple(U'Z'), U'Z');
    EXPECT_EQ(ToUpperSimple(U'\u0101'), U'\u0100');  // even/odd pairs
    EXPECT_EQ(ToUpperSimple(U'\u0100'), U'\u0100');
}

TEST(Format, SimpleUppercaseAgreesWithTheCLibraryForEveryCodePoint) {
    // Debian 12's glibc C.UTF-8 carries the same Unicode 14 simple mappings: an independent check.
    locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (utf8 == locale_t{}) GTEST_SKIP() << "no C.UTF-8 locale";
    int mismatches = 0;
    for (char32_t c = 0; c < 0x20000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const auto expected = static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), utf8));
        if (ToUpperSimple(c) != expected && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c);
    }
    ::freelocale(utf8);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace Engine
