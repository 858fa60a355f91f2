/*
 * Holds the settings and device state that the rest of the engine reads through static calls. The
 * state lives in one context part, so nearly every call needs a live engine context, and a new
 * context starts again from the defaults. Folder paths are worked out and their directories made
 * on first read, while settings come from single calls or a name=value file. Opening an address
 * records it first and starts a desktop process only when launching has been switched on.
 */
#include "engine/base/Application.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/BaseParts.h"
#include "engine/base/Log.h"

// POSIX leaves this declaration to the program; OpenURL passes it on so the opener inherits our
// environment.
extern char** environ;

namespace Engine {
namespace {

// Indexed by the numeric value of SystemLanguage, so both lists must keep the same order:
// "English" is entry 10 here and enumerator 10 there.
const char* const kLanguageNames[] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish",
    "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian",
    "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian",
    "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish",
    "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};

// An environment variable that is set but empty counts as unset, which avoids building a path from
// the file system root.
std::string DefaultDataRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/boltwick";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/boltwick";
    return "/tmp/boltwick";
}

// The mutex covers the paths, their made flags, the settings, the warned names and the language.
// The remaining fields are read and written without it, so keep their use on one thread.
struct AppState final : ContextPart {
    std::mutex mutex;
    std::string persistentPath;
    std::string dataPath;
    bool persistentMade = false;
    bool dataMade = false;
    std::map<std::string, std::string> settings;
    std::set<std::string> warned;
    SystemLanguage language = SystemLanguage::English;
    bool development = false;
    int width = 1920, height = 1080;
    int sleepTimeout = -2;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    std::vector<ScreenOrientation> allowed;
    bool quit = false;
    std::vector<std::string> urls;
    bool launch = false;
    Signal<bool> focus;
};

// The reference is valid only while the context lives, so don't keep it, or anything reached
// through it, past the context's end.
AppState& S() { return Detail::PartOf<AppState>(ContextSlot::Application); }
Signal<bool>& FocusSignal() { return S().focus; }

}  // namespace

// The match is exact and case-sensitive: "english" gives nullopt, while "Unknown" is itself an
// entry and gives SystemLanguage::Unknown.
std::optional<SystemLanguage> LanguageFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kLanguageNames); ++i)
        if (name == kLanguageNames[i]) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

// A negative value turns into a huge index in the cast, so the single upper bound check catches it
// too.
const char* LanguageName(SystemLanguage language) {
    auto i = static_cast<size_t>(language);
    return i < std::size(kLanguageNames) ? kLanguageNames[i] : "Unknown";
}

char DecimalSeparator(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
        case SystemLanguage::Japanese:
        case SystemLanguage::Korean:
        case SystemLanguage::Thai:
        case SystemLanguage::Hebrew:
        case SystemLanguage::Arabic:
        case SystemLanguage::Unknown:
            return '.';
        // A language added to the enum gets a comma unless it is also listed above.
        default:
            return ',';
    }
}

bool EnsureDirectory(const std::string& path, bool ownerOnly) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash. For "/a/b" the passes make "/a" with
        // 0755 and then "/a/b", the last one, with 0700 if ownerOnly is set.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        bool last = pos == std::string::npos;
        if (::mkdir(partial.c_str(), last && ownerOnly ? 0700 : 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so only this check proves
    // that the path is a directory.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Covers a folder that existed before with wider rights: 0755 & 077 is 055, not zero, so it is
    // narrowed to 0700.
    if (ownerOnly && (st.st_mode & 077) != 0) ::chmod(path.c_str(), 0700);
    return true;
}

std::string Application::PersistentDataPath() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.persistentPath.empty()) s.persistentPath = DefaultDataRoot() + "/persistent";
    // The flag stays false when creation fails, so the next call tries again; the path is returned
    // either way.
    if (!s.persistentMade) s.persistentMade = EnsureDirectory(s.persistentPath);
    return s.persistentPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.persistentPath = path;
    // Makes the next read create the new folder. Setting an empty path brings back the default
    // one.
    s.persistentMade = false;
}

std::string Application::DataPath() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.dataPath.empty()) s.dataPath = DefaultDataRoot() + "/app";
    if (!s.dataMade) s.dataMade = EnsureDirectory(s.dataPath);
    return s.dataPath;
}

void Application::SetDataPath(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.dataPath = path;
    s.dataMade = false;
}

std::string Application::Setting(const std::string& name) {
    bool warn = false;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        auto it = s.settings.find(name);
        if (it != s.settings.end()) return it->second;
        // insert reports true only the first time a name is added, which limits the warning to one
        // per name. The inner scope ends here so that logging runs without the mutex held.
        warn = s.warned.insert(name).second;
    }
    if (warn) Log::Warning("[Application] the setting \"" + name + "\" is not set");
    return {};
}

bool Application::HasSetting(const std::string& name) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.settings.count(name) != 0;
}

void Application::SetSetting(const std::string& name, const std::string& value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.settings[name] = value;
}

// Don't take the mutex here: SetSetting locks it for each line, and std::mutex is not recursive.
// Lines read before this call's end replace earlier values of the same name.
bool Application::LoadSettingsFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF file on the line, where it would become
        // part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first equals sign, so "a=b=c" stores "b=c" under "a". Spaces around either
        // side are kept.
        SetSetting(line.substr(0, eq), line.substr(eq + 1));
    }
    return true;
}

SystemLanguage Application::DeviceLanguage() {
    // Number texts are formatted without a context too (the server): they are English then.
    auto* part = static_cast<AppState*>(Detail::PartOrNull(ContextSlot::Application));
    if (part == nullptr) return SystemLanguage::English;
    auto& s = *part;
    std::lock_guard lock(s.mutex);
    return s.language;
}

void Application::SetDeviceLanguage(SystemLanguage language) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.language = language;
}

bool Application::IsDevelopmentBuild() { return S().development; }
void Application::SetDevelopmentBuild(bool value) { S().development = value; }
int Application::ScreenWidth() { return S().width; }
int Application::ScreenHeight() { return S().height; }
void Application::SetScreenSize(int width, int height) {
    S().width = width;
    S().height = height;
}
int Application::SleepTimeout() { return S().sleepTimeout; }
void Application::SetSleepTimeout(int seconds) { S().sleepTimeout = seconds; }
ScreenOrientation Application::Orientation() { return S().orientation; }
void Application::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }
std::vector<ScreenOrientation> Application::AllowedAutoRotations() { return S().allowed; }
void Application::SetAllowedAutoRotations(std::vector<ScreenOrientation> allowed) { S().allowed = std::move(allowed); }

Signal<bool>& Application::FocusChanged() { return FocusSignal(); }
void Application::RaiseFocusChanged(bool hasFocus) { FocusSignal().Raise(hasFocus); }

void Application::Quit() { S().quit = true; }
bool Application::QuitRequested() { return S().quit; }

void Application::OpenURL(const std::string& url) {
    auto& s = S();
    // Recorded before the checks, so OpenedUrls also lists addresses that were refused or never
    // launched.
    s.urls.push_back(url);
    if (!s.launch) return;
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        Log::Warning("[Application] refusing to open an address that is not http or https");
        return;
    }
    // A direct start with an argument vector: the address never passes through a shell.
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        Log::Warning("[Application] could not start the address opener");
        return;
    }
    // Reap it off the main thread, so the opener leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

const std::vector<std::string>& Application::OpenedUrls() { return S().urls; }
void Application::SetOpenUrlLaunches(bool launch) { S().launch = launch; }

namespace Detail {
std::unique_ptr<ContextPart> MakeApplicationPart() { return std::make_unique<AppState>(); }
}  // namespace Detail

}  // namespace Engine
