// content/loc.xml through the Localizator: every key in use has its own text in each of the four
// languages. Keys in use are the names, descriptions and brands of content/catalogue.json and
// every key the game's sources quote, which they spell "key"_loc (LocalizationExtensions.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/render/Assets.h"
#include "shell/Localizator.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using Boltwick::Localization::Localizator;
using Engine::SystemLanguage;

// Both the content files and the code folders below are looked up under this root, which the build
// passes in as a macro.
const fs::path kSource = BOLTWICK_SOURCE_DIR;
// The folders of the game's code; tests quote fixture keys of their own and are left out.
const char* const kCodeFolders[] = {"ui_framework", "http_client", "backend", "shell",    "garage",
                                    "tuning",       "racing",      "career",  "tutorial", "game"};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error, so a caller that needs the content has to check for that.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowers ASCII letters only and leaves the bytes of UTF-8 text alone. The test compares against
// this form because the Localizator answers a key it has no text for with the lower-cased key.
std::string Lower(std::string key) {
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Walks the whole JSON tree, so keys are found at any depth; the set keeps one copy of a key that
// several entries share.
void CollectCatalogueKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const bool isText = it.key() == "name" || it.key() == "description" || it.key() == "brand";
            // An empty string is no key: its lookup gives an empty text, which the test would
            // count as a missing translation.
            if (isText && it.value().is_string() && !it.value().get<std::string>().empty())
                keys.insert(it.value().get<std::string>());
            // Goes down whatever the member is called, so an object stored under "name" is
            // searched too; a plain string ends the recursion at once.
            CollectCatalogueKeys(it.value(), keys);
        }
    } else if (node.is_array()) {
        for (const auto& element : node) CollectCatalogueKeys(element, keys);
    }
}

// Filled up by ScanFile over all the files. Which file counts as first follows the folder order
// and the directory walk, so it serves the failure message only.
struct CodeKeys {
    // key -> the first file that quotes it
    std::map<std::string, std::string> keys;
    // "file: line" of each lookup of a literal not spelled "key"_loc
    std::vector<std::string> unmarked;
};

// Marks word boundaries for the scan, so that a longer identifier is not taken for a shorter one
// inside it.
bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads backwards from the opening quote: blanks, the bracket, blanks, then the name. In Localize(
// "hello" the quote is at 10, the bracket at 8, and the 8 characters before it match. ReLocalize(
// does not match, as an identifier character precedes the name, while a name qualified with ::
// does.
bool EndsWithCall(const std::string& text, size_t quote, const std::string& call) {
    size_t at = quote;
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n')) --at;
    // Only a literal that is the first thing inside the bracket counts; after a comma or an
    // operator the answer is false.
    if (at == 0 || text[at - 1] != '(') return false;
    --at;
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
    // The size test has to come first, because at - call.size() is unsigned and would wrap around.
    return at >= call.size() && text.compare(at - call.size(), call.size(), call) == 0 &&
           (at == call.size() || !IsIdentifierChar(text[at - call.size() - 1]));
}

// The string literals of one source file, with comments, character literals and raw strings
// stepped over: each literal marked "..."_loc is a key; a plain literal handed straight to a
// lookup is reported.
void ScanFile(const std::string& text, const std::string& file, CodeKeys& found) {
    // Each branch moves i past the whole token it recognised, so a quote inside a comment or a
    // character literal is never taken for the start of a string.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            // Stops on the line break itself, which the last branch then steps over.
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '\'' && (i == 0 || !IsIdentifierChar(text[i - 1]))) {
            // A backslash skips the character after it, so '\'' ends at its last quote. An
            // apostrophe right after an identifier character, as in 1'000, does not get here.
            for (++i; i < n && text[i] != '\''; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else if (c == '"' && i > 0 && text[i - 1] == 'R') {
            // The text between the quote and the bracket is the delimiter: R"xml( is closed by
            // )xml" and by nothing earlier, whatever quotes lie between.
            const size_t open = text.find('(', i);
            const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
            i = text.find(close, open);
            if (i == std::string::npos) break;
            i += close.size();
        } else if (c == '"') {
            const size_t quote = i;
            std::string literal;
            // A line end stops the literal too, unless a backslash stands before it, so an
            // unpaired quote does not run on over the following lines.
            for (++i; i < n && text[i] != '"' && text[i] != '\n'; ++i) {
                // Keeps the backslash together with the character it escapes, so \" does not end
                // the literal. Escapes are not decoded: a\nb is stored as four characters.
                if (text[i] == '\\' && i + 1 < n) literal += text[i++];
                literal += text[i];
            }
            ++i;
            // The suffix must end there as well; "key"_locale would not be a key.
            const bool marked =
                text.compare(i, 4, "_loc") == 0 && (i + 4 >= n || !IsIdentifierChar(text[i + 4]));
            if (marked) {
                // The literal operator itself, operator""_loc, quotes no key.
                if (!literal.empty()) found.keys.emplace(literal, file);
            } else if (EndsWithCall(text, quote, "Localize") ||
                       EndsWithCall(text, quote, "Localizator::GetString")) {
                const auto line =
                    std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(quote), '\n') + 1;
                found.unmarked.push_back(file + ":" + std::to_string(line) + " \"" + literal + "\"");
            }
        } else {
            ++i;
        }
    }
}

CodeKeys ScanSources() {
    CodeKeys found;
    for (const char* folder : kCodeFolders) {
        // The directory iterator would throw on a folder that does not exist.
        if (!fs::exists(kSource / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
                continue;
            // The generic form has forward slashes on every platform, which the search for
            // "/tests/" depends on.
            const std::string relative = fs::relative(path, kSource).generic_string();
            if (relative.find("/tests/") != std::string::npos) continue;
            ScanFile(ReadFile(path), relative, found);
        }
    }
    return found;
}

// The table with its English column switched off, so that a language without a text of its own
// falls through to the key instead of to English.
std::string WithoutEnglish(std::string xml) {
    // Matched character for character, so another spelling of this element in the table gives the
    // empty result that the test reports.
    const std::string english = R"(<English tag="en"/>)";
    const size_t at = xml.find(english);
    if (at == std::string::npos) return {};
    // Only the declared tag changes. The <en> texts stay in place but now belong to a tag no
    // language has, and the reader skips such tags.
    return xml.replace(at, english.size(), R"(<English tag="en_switched_off"/>)");
}

}  // namespace

TEST(LocalizationKeys, EveryKeyInUseHasItsOwnTextInEachLanguage) {
    Engine::Testing::TempDataFolder folder;
    const std::string table = ReadFile(kSource / "content" / "loc.xml");
    ASSERT_FALSE(table.empty());
    const std::string tableWithoutEnglish = WithoutEnglish(table);
    ASSERT_FALSE(tableWithoutEnglish.empty()) << "the table declares English as <English tag=\"en\"/>";

    std::set<std::string> catalogueKeys;
    CollectCatalogueKeys(nlohmann::json::parse(ReadFile(kSource / "content" / "catalogue.json")),
                         catalogueKeys);
    // Without this check and the one on the code's keys below, a walk that found nothing would let
    // the test pass with nothing compared.
    ASSERT_TRUE(catalogueKeys.count("car_rook_r6")) << "the catalogue walk finds the names";
    const CodeKeys code = ScanSources();
    ASSERT_TRUE(code.keys.count("advice_rust_first")) << "the scan finds the loading advices of scene 0";
    std::string unmarked;
    for (const auto& line : code.unmarked) unmarked += "\n  " + line;
    EXPECT_TRUE(code.unmarked.empty()) << "quote keys as \"key\"_loc, so this test sees them:" << unmarked;

    // A key found in both places is checked once and reported with its source file, as emplace
    // does not overwrite.
    std::map<std::string, std::string> inUse = code.keys;
    for (const auto& key : catalogueKeys) inUse.emplace(key, "content/catalogue.json");

    struct Row {
        SystemLanguage language;
        const std::string* xml;
    } rows[] = {
        {SystemLanguage::English, &table},
        {SystemLanguage::Russian, &tableWithoutEnglish},
        {SystemLanguage::French, &tableWithoutEnglish},
        {SystemLanguage::Spanish, &tableWithoutEnglish},
    };
    for (const Row& row : rows) {
        // The table is read once per run, so each language needs a fresh engine before its own
        // table is added.
        Engine::Testing::ResetEngine();
        Engine::Testing::LogCapture log;
        Engine::Assets::AddText("loc", *row.xml);
        Localizator::SetLanguage(row.language);
        for (const auto& [key, where] : inUse) {
            // With the key "Turbo", a missing text comes back as "turbo" and fails, while the text
            // "Turbo" passes. A text equal to its lower-cased key counts as missing.
            const std::string text = Localizator::GetString(key);
            EXPECT_FALSE(text.empty() || text == Lower(key))
                << "no " << Engine::LanguageName(row.language) << " text for \"" << key << "\" (" << where
                << ")";
        }
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << "the table reads without an error";
    }
}
