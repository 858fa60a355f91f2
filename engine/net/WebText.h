#pragma once
// Text of an HTTP answer: the charset a Content-Type names and decoding bytes in it to UTF-8.
// Pure functions, safe on workers.
#include <string>
#include <string_view>

namespace Engine::WebText {

// The charset parameter of a Content-Type value ("text/plain; charset=\"Latin1\"" -> "latin1"),
// unquoted and lower case; empty when there is none.
std::string CharsetOf(std::string_view contentType);

// True for the charsets Decode knows by name: UTF-8, UTF-16 (LE, BE), ISO-8859-1, US-ASCII,
// windows-1252 and their usual aliases, in any case.
bool IsKnownCharset(std::string_view charset);

// The bytes, read in the named charset, as UTF-8. An empty or unknown charset reads as UTF-8.
// Bytes invalid in the charset become U+FFFD; a leading byte-order mark of UTF-8 or UTF-16 is dropped.
std::string Decode(std::string_view bytes, std::string_view charset);

}  // namespace Engine::WebText
