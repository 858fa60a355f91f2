/*
 * Turns keys into text through one table in the engine context, which State() fills on first use.
 * It sets the device's language, then Import reads the XML: the language tags first, then the
 * lines, whose child elements are matched to a language by tag. GetString tries the current
 * language, then English, then falls back to the lower-cased key. SetLanguage, Language and
 * OnLocalize go through State() as well, so a mere subscription can be what reads the table.
 */
#include "shell/Localizator.h"

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/base/ContextLocal.h"
#include "engine/base/Log.h"
#include "engine/render/Assets.h"
#include "framework/storage/Storage.h"

namespace Boltwick::Localization {

namespace {

using Engine::SystemLanguage;

struct LocalizatorState {
    bool initialized = false;
    // A table that could not be read warns once, not once per key.
    bool importFailed = false;
    // Lower-cased key, then language, to text. A key can be present and still lack the current
    // language, so GetString checks both levels.
    std::unordered_map<std::string, std::map<SystemLanguage, std::string>> strings;
    // The tag attribute of each Languages element to its language; Import uses it to recognise the
    // children of a Line.
    std::map<std::string, SystemLanguage> languageTags;
    SystemLanguage language = SystemLanguage::English;
    Engine::Signal<> onLocalize;
    // Holds lower-cased keys, so two spellings that differ only in case share one warning.
    std::set<std::string> warnedKeys;
};

// Keys are ASCII by convention (lower case with underscores); other bytes are left as they are.
std::string ToLowerKey(std::string_view key) {
    std::string out(key);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Two characters become one, so the search resumes one past the new line break: in a\nb the
// backslash is at 1, the break lands at 1 and the next search starts at 2.
std::string ReplaceEscapedLineBreaks(std::string text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// emplace keeps a text that is already there, and Import adds lines from the bottom up, so later
// lines win language by language. If the first line of a key has en and ru and the second only en,
// the result is the second line's en with the first line's ru.
void AddString(LocalizatorState& s, const std::string& key, std::string text, SystemLanguage language) {
    std::string lowered = ToLowerKey(key);
    // Done before the line breaks are replaced, so a key standing in for its text gets the same
    // treatment.
    if (text.empty()) text = lowered;
    text = ReplaceEscapedLineBreaks(std::move(text));
    s.strings[lowered].emplace(language, std::move(text));
}

// Every text node below the element, in document order.
std::string InnerText(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += n.value();
        else if (n.type() == pugi::node_element)
            out += InnerText(n);
    }
    return out;
}

// Looks at direct children only. With no match it returns an empty node, which tests false; Import
// relies on that to detect a missing element.
pugi::xml_node LastElementNamed(const pugi::xml_node& parent, const char* name) {
    pugi::xml_node found;
    for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name)) found = n;
    return found;
}

// The last body element anywhere in the document.
pugi::xml_node LastBody(pugi::xml_document& doc) {
    pugi::xml_node found;
    struct Walker : pugi::xml_tree_walker {
        pugi::xml_node* out;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element && std::string_view(node.name()) == "body") *out = node;
            // Returning true keeps the walk going; stopping at a match would yield the first body,
            // not the last.
            return true;
        }
    } walker;
    walker.out = &found;
    doc.traverse(walker);
    return found;
}

// Replaces the table from the resource. Every failure inside is thrown to the one handler at the
// end, which empties the table and sets importFailed, so GetString then returns keys without a
// warning for each.
void Import(LocalizatorState& s) {
    s.strings.clear();
    const Engine::TextAsset* resource =
        Engine::Assets::Load<Engine::TextAsset>(std::string(Localizator::Filename));
    try {
        if (resource == nullptr) throw std::runtime_error("there is no text resource \"loc\"");
        pugi::xml_document doc;
        const std::string& xml = resource->Text();
        pugi::xml_parse_result parsed =
            doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed)
            throw std::runtime_error(std::string("malformed XML at byte ") + std::to_string(parsed.offset) +
                                     ": " + parsed.description());
        pugi::xml_node body = LastBody(doc);
        if (!body) throw std::runtime_error("no body element");
        pugi::xml_node languages = LastElementNamed(body, "Languages");
        pugi::xml_node text = LastElementNamed(body, "Text");
        if (!languages || !text) throw std::runtime_error("no Languages or no Text element");

        s.languageTags.clear();
        for (pugi::xml_node language : languages.children()) {
            if (language.type() != pugi::node_element) continue;
            std::optional<SystemLanguage> parsedLanguage = Engine::LanguageFromName(language.name());
            // One unknown name rejects the whole table, not just that language.
            if (!parsedLanguage) throw std::runtime_error(std::string("unknown language ") + language.name());
            // When two languages share a tag, the first one keeps it.
            s.languageTags.emplace(language.attribute("tag").value(), *parsedLanguage);
        }
        s.languageTags.emplace("", SystemLanguage::English);

        std::vector<pugi::xml_node> lines;
        for (pugi::xml_node line = text.child("Line"); line; line = line.next_sibling("Line"))
            lines.push_back(line);
        // From the last line up, so that the last line of a key keeps its texts.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            const std::string key = it->attribute("text").value();
            for (pugi::xml_node child : it->children()) {
                if (child.type() != pugi::node_element) continue;
                auto tag = s.languageTags.find(child.name());
                // An element whose tag was not declared under Languages is skipped without a
                // message.
                if (tag == s.languageTags.end()) continue;
                AddString(s, key, InnerText(child), tag->second);
            }
        }
    } catch (const std::exception& e) {
        s.strings.clear();
        s.importFailed = true;
        Engine::Log::Error(
            std::string("[Localizator] the string table cannot be read, every key stands for itself: ") +
            e.what());
    }
}

// The language is set before the signal is raised, because handlers look their texts up again and
// must find the new one. Other languages than the four are used but leave the stored preference as
// it was.
void StoreAndAnnounce(LocalizatorState& s, SystemLanguage language) {
    s.language = language;
    if (language == SystemLanguage::English || language == SystemLanguage::French ||
        language == SystemLanguage::Russian || language == SystemLanguage::Spanish)
        Framework::Data::Storage::SaveString(std::string(Localizator::LanguageKey),
                                             Engine::LanguageName(language));
    s.onLocalize.Raise();
}

// The state, read in on first use: the device's language, the table, then one announcement.
LocalizatorState& State() {
    auto& s = Engine::ContextLocal<LocalizatorState>();
    if (!s.initialized) {
        // Set before the work below, so that a call reaching State() again meanwhile gets the
        // state back instead of starting the set-up over.
        s.initialized = true;
        StoreAndAnnounce(s, Engine::Application::DeviceLanguage());
        Import(s);
        s.onLocalize.Raise();
    }
    return s;
}

}  // namespace

// With French current, Garage_Is_Full is looked up as garage_is_full: its French text, else its
// English one, else garage_is_full itself.
std::string Localizator::GetString(std::string_view key) {
    // Returns before State(), so an empty key does not cause the table to be read.
    if (key.empty()) return std::string(key);
    LocalizatorState& s = State();
    std::string lowered = ToLowerKey(key);
    auto line = s.strings.find(lowered);
    if (line != s.strings.end()) {
        auto text = line->second.find(s.language);
        if (text == line->second.end()) text = line->second.find(SystemLanguage::English);
        if (text != line->second.end()) return text->second;
    }
    // insert reports true only the first time a key is added, which limits the warning to one per
    // key.
    if (!s.importFailed && s.warnedKeys.insert(lowered).second)
        Engine::Log::Warning("[Localizator] no text for the key " + lowered);
    return lowered;
}

// On first use State() applies the device's language before this one replaces it. Setting the
// language that is already current still stores it and raises the signal.
void Localizator::SetLanguage(Engine::SystemLanguage language) {
    StoreAndAnnounce(State(), language);
}

Engine::SystemLanguage Localizator::Language() {
    return State().language;
}

Engine::Signal<>& Localizator::OnLocalize() {
    return State().onLocalize;
}

}  // namespace Boltwick::Localization
