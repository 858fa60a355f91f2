#pragma once
// UTF-8 text as bytes in std::string: code point decoding and encoding, repair of invalid
// bytes, byte-order marks. Pure functions, safe on workers.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';
inline constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Decodes the code point at bytes[pos] and moves pos past it. An invalid sequence (stray
// continuation, overlong form, surrogate, above U+10FFFF, cut short) gives U+FFFD and moves
// past its longest invalid prefix, one U+FFFD per maximal invalid subpart. Requires pos < size.
char32_t Next(std::string_view bytes, std::size_t& pos);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void Append(std::string& out, char32_t codePoint);

// Every code point of the bytes, invalid sequences as U+FFFD. A byte-order mark is kept as U+FEFF.
std::u32string Decode(std::string_view bytes);

// UTF-8 without a byte-order mark; invalid code points become U+FFFD.
std::string Encode(std::u32string_view codePoints);

// True when the bytes are well-formed UTF-8.
bool IsValid(std::string_view bytes);

// True when the bytes start with EF BB BF.
bool HasBom(std::string_view bytes);

// The bytes without one leading byte-order mark (a view into the argument).
std::string_view StripBom(std::string_view bytes);

// Text from bytes received or read: one leading byte-order mark dropped, invalid sequences
// replaced by U+FFFD, so the result is always valid UTF-8.
std::string ToText(std::string_view bytes);

}  // namespace Engine::Utf8
