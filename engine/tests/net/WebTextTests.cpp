#include <gtest/gtest.h>

#include "engine/net/WebResult.h"
#include "engine/net/WebText.h"

namespace Engine {
namespace {

TEST(WebText, CharsetIsTakenFromTheContentTypeParameters) {
    struct Case {
        const char* contentType;
        const char* charset;
    } cases[] = {
        {"text/plain; charset=ISO-8859-1", "iso-8859-1"},             // lower-cased
        {"application/json;charset=utf-8", "utf-8"},                  // no space after ';'
        {"text/html; CHARSET = \"Latin1\"", "latin1"},                // name in any case, quoted value
        {"text/plain; format=flowed; charset=us-ascii", "us-ascii"},  // not the first parameter
        {"text/plain; n=\"a;charset=x\"; charset=utf-16", "utf-16"},  // ';' in quotes separates nothing
        {"text/plain", ""},                                           // none named
        {"", ""},                                                     // no Content-Type at all
        {"text/plain; charset", ""},                                  // a parameter without a value
        {"text/plain; charset=", ""},                                 // an empty value
    };
    for (const auto& c : cases) EXPECT_EQ(WebText::CharsetOf(c.contentType), c.charset) << c.contentType;
}

TEST(WebText, BytesAreDecodedInTheNamedCharsetWithBadBytesReplaced) {
    struct Case {
        std::string bytes;
        const char* charset;
        std::string text;
    } cases[] = {
        {"caf\xE9", "iso-8859-1", "caf\xC3\xA9"},        // latin1 byte becomes two UTF-8 bytes
        {"\xA3\xFF", "LATIN1", "\xC2\xA3\xC3\xBF"},      // alias in upper case
        {"caf\xC3\xA9", "", "caf\xC3\xA9"},              // no charset reads as UTF-8
        {"caf\xE9", "", "caf\xEF\xBF\xBD"},              // invalid UTF-8 byte becomes U+FFFD
        {"caf\xE9", "koi8-r", "caf\xEF\xBF\xBD"},        // an unknown charset reads as UTF-8
        {"\xEF\xBB\xBF{}", "utf-8", "{}"},               // UTF-8 byte-order mark dropped
        {"a\x80", "us-ascii", "a\xEF\xBF\xBD"},          // ASCII has no high bytes
        {"\x80\x81", "windows-1252", "\u20AC\u0081"},    // euro sign; an unassigned byte keeps its C1 code
        {std::string("h\0i\0", 4), "utf-16le", "hi"},    // little-endian units
        {std::string("\xFE\xFF\0h", 4), "utf-16", "h"},  // the BOM chooses big-endian
        {std::string("h\0=\xD8\0\xDE", 6), "utf-16", "h\U0001F600"},  // surrogate pair, LE by default
        {std::string("\xD8\0\0a", 4), "utf-16be", "\uFFFDa"},         // lone surrogate becomes U+FFFD
        {std::string("h\0i", 3), "utf-16le", "h\xEF\xBF\xBD"},        // odd trailing byte becomes U+FFFD
        {"", "iso-8859-1", ""},                                       // nothing in, nothing out
    };
    for (const auto& c : cases) EXPECT_EQ(WebText::Decode(c.bytes, c.charset), c.text) << c.charset;
}

TEST(WebText, ResultTextFollowsTheDeclaredContentType) {
    WebResult latin = WebResult::Answer(200, "Gar\xE7on", "text/plain; charset=ISO-8859-1");
    EXPECT_EQ(latin.Charset(), "iso-8859-1");
    EXPECT_EQ(latin.Text(), "Gar\xC3\xA7on");
    EXPECT_EQ(latin.Body, "Gar\xE7on");  // the bytes themselves are kept as received
    EXPECT_EQ(WebResult::Answer(200, "Gar\xE7on").Text(), "Gar\xEF\xBF\xBDon");
}

TEST(WebText, OnlyHttpAndHttpsUrlsWithAHostMaySend) {
    struct Case {
        const char* url;
        bool sendable;
    } cases[] = {
        {"http://127.0.0.1:8080/api/profile/", true},  // plain
        {"HTTPS://example.com/", true},                // scheme in any case
        {"https://example.com", true},                 // no path
        {"ftp://example.com/file", false},             // another scheme
        {"file:///etc/passwd", false},                 // no host, and a scheme we never speak
        {"example.com/api/", false},                   // no scheme
        {"http://", false},                            // no host
        {"http:/example.com", false},                  // malformed authority
        {"", false},                                   // nothing
    };
    for (const auto& c : cases) EXPECT_EQ(WebUrlProblem(c.url).empty(), c.sendable) << c.url;
    // The reason names the scheme but never the rest, which may carry a token.
    const std::string problem = WebUrlProblem("ftp://host/?token=secret");
    EXPECT_NE(problem.find("ftp"), std::string::npos);
    EXPECT_EQ(problem.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace Engine
