/*
 * Turns the bytes of an answer into UTF-8 text according to the charset its content type names.
 * CharsetOf extracts the label, and Decode maps it through Identify to a single-byte, UTF-16 or
 * UTF-8 decoder. Malformed input does not fail: undecodable units become U+FFFD and an unknown
 * label is read as UTF-8. The functions share no mutable state, so calls need no order.
 */
#include "engine/net/WebText.h"

#include <array>
#include <cstdint>

#include "engine/base/Utf8.h"

namespace Engine::WebText {
namespace {

enum class Charset { Utf8, Utf16, Utf16Le, Utf16Be, Latin1, Ascii, Windows1252, Unknown };

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Trims and lower-cases first, so " UTF-8 " matches "utf-8". An empty label matches no alias and
// is Unknown.
Charset Identify(std::string_view label) {
    const std::string name = ToLower(Trim(label));
    struct Alias {
        std::string_view label;
        Charset charset;
    };
    static constexpr Alias kAliases[] = {
        {"utf-8", Charset::Utf8},
        {"utf8", Charset::Utf8},
        {"unicode-1-1-utf-8", Charset::Utf8},
        {"utf-16", Charset::Utf16},
        {"utf16", Charset::Utf16},
        {"utf-16le", Charset::Utf16Le},
        {"utf-16be", Charset::Utf16Be},
        {"iso-8859-1", Charset::Latin1},
        {"iso8859-1", Charset::Latin1},
        {"iso_8859-1", Charset::Latin1},
        {"iso_8859-1:1987", Charset::Latin1},
        {"latin1", Charset::Latin1},
        {"latin-1", Charset::Latin1},
        {"l1", Charset::Latin1},
        {"iso-ir-100", Charset::Latin1},
        {"cp819", Charset::Latin1},
        {"ibm819", Charset::Latin1},
        {"csisolatin1", Charset::Latin1},
        {"us-ascii", Charset::Ascii},
        {"ascii", Charset::Ascii},
        {"ansi_x3.4-1968", Charset::Ascii},
        {"iso646-us", Charset::Ascii},
        {"csascii", Charset::Ascii},
        {"windows-1252", Charset::Windows1252},
        {"cp1252", Charset::Windows1252},
        {"x-cp1252", Charset::Windows1252},
    };
    for (const auto& alias : kAliases)
        if (alias.label == name) return alias.charset;
    return Charset::Unknown;
}

// 0x80..0x9F of windows-1252; the five unassigned bytes keep their C1 code points, as browsers do.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte 0x80 becomes U+0080 in Latin1, U+20AC in Windows1252 and U+FFFD in Ascii. Bytes below 0x80
// are the same in all three.
std::string DecodeSingleByte(std::string_view bytes, Charset charset) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
        // the range tests.
        const auto b = static_cast<std::uint8_t>(ch);
        char32_t c = b;
        if (b >= 0x80) {
            // The bound 0x9F keeps the index within the table's 32 entries; from 0xA0 up the byte
            // value is already the code point.
            if (charset == Charset::Ascii)
                c = Utf8::ReplacementCharacter;
            else if (charset == Charset::Windows1252 && b <= 0x9F)
                c = kWindows1252High[b - 0x80];
        }
        Utf8::Append(out, c);
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Reads two bytes at i, so callers check i + 1 < bytes.size() first. Bytes 41 00 give 0x0041
    // in little-endian order.
    const auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<std::uint8_t>(bytes[i]), b = static_cast<std::uint8_t>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char16_t unit = unitAt(i);
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
            const char16_t low = unitAt(i);
            // The second unit is consumed only if it is a low surrogate; otherwise the next pass
            // decodes it on its own, so a broken pair does not swallow a good character.
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                // For D83D DE00: 0x3D << 10 is 0xF400, plus 0x200, plus 0x10000, gives U+1F600.
                Utf8::Append(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        // A lone surrogate comes out as U+FFFD through Append.
        Utf8::Append(out, unit);
    }
    // An odd trailing byte is half a code unit.
    if (i < bytes.size()) Utf8::Append(out, Utf8::ReplacementCharacter);
    return out;
}

}  // namespace

// Returns the first charset parameter, trimmed and in lower case, even when its value is empty.
// For text/html; Charset="UTF-8" the result is "utf-8".
std::string CharsetOf(std::string_view contentType) {
    // Parameters follow the media type, separated by ';'; a quoted value may hold ';'.
    std::size_t pos = contentType.find(';');
    while (pos != std::string_view::npos && pos < contentType.size()) {
        ++pos;
        const std::size_t eq = contentType.find('=', pos);
        const std::size_t semi = contentType.find(';', pos);
        if (eq == std::string_view::npos) return {};
        // A ';' before the next '=' means a parameter without a value. In "text/html; foo;
        // charset=utf-8" this skips foo, which would otherwise become part of the name.
        if (semi != std::string_view::npos && semi < eq) {
            pos = semi;
            continue;
        }
        const std::string name = ToLower(Trim(contentType.substr(pos, eq - pos)));
        std::size_t i = eq + 1;
        while (i < contentType.size() && IsSpace(contentType[i])) ++i;
        std::string value;
        if (i < contentType.size() && contentType[i] == '"') {
            // A backslash makes the next character literal, so an escaped quote does not end the
            // value. An unclosed quote takes the rest of the text.
            for (++i; i < contentType.size() && contentType[i] != '"'; ++i) {
                if (contentType[i] == '\\' && i + 1 < contentType.size()) ++i;
                value.push_back(contentType[i]);
            }
            // Searches from the closing quote, so a ';' inside the quotes does not split the
            // value.
            pos = contentType.find(';', i);
        } else {
            const std::size_t end = contentType.find(';', i);
            value = std::string(Trim(contentType.substr(i, end == std::string_view::npos ? end : end - i)));
            pos = end;
        }
        if (name == "charset") return ToLower(Trim(value));
    }
    return {};
}

// False for an empty label too, although Decode still reads such bytes as UTF-8.
bool IsKnownCharset(std::string_view charset) {
    return Identify(charset) != Charset::Unknown;
}

std::string Decode(std::string_view bytes, std::string_view charset) {
    switch (Identify(charset)) {
        case Charset::Latin1:
        case Charset::Ascii:
        case Charset::Windows1252:
            return DecodeSingleByte(bytes, Identify(charset));
        case Charset::Utf16:
        case Charset::Utf16Le:
        case Charset::Utf16Be: {
            const Charset kind = Identify(charset);
            // Plain Utf16 starts out as little-endian here until a byte-order mark says otherwise.
            bool bigEndian = kind == Charset::Utf16Be;
            const bool hasBom = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                                      (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
            // Plain "utf-16" lets the byte-order mark choose, little-endian without one.
            if (hasBom && kind == Charset::Utf16) bigEndian = bytes[0] == '\xFE';
            // The mark is dropped only when it agrees with the order in use. FE FF under "utf-16"
            // selects big-endian and is skipped; under "utf-16le" it stays and is decoded as the
            // unit 0xFFFE.
            const bool bomMatches = hasBom && (bytes[0] == '\xFE') == bigEndian;
            return DecodeUtf16(bomMatches ? bytes.substr(2) : bytes, bigEndian);
        }
        case Charset::Utf8:
        case Charset::Unknown:
            break;
    }
    return Utf8::ToText(bytes);
}

}  // namespace Engine::WebText
