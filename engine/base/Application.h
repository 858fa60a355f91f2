#pragma once
// Process-wide device and app state: folders, settings, language, screen, focus, quit, open-URL.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Signal.h"

namespace Engine {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

// "English" -> English; an unknown name gives nullopt.
std::optional<SystemLanguage> LanguageFromName(const std::string& name);
const char* LanguageName(SystemLanguage language);
// The decimal separator number texts use in this language: '.' or ','.
char DecimalSeparator(SystemLanguage language);

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Application {
public:
    // The folder the game keeps its files in. Created owner-only (0700) on first use.
    // Safe to read from workers once set.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static std::string DataPath();
    static void SetDataPath(const std::string& path);

    // Named settings given at start; a missing one reads as "" and logs one warning per name.
    static std::string Setting(const std::string& name);
    static bool HasSetting(const std::string& name);
    static void SetSetting(const std::string& name, const std::string& value);
    // Reads "name=value" lines (# comments); returns false when the file cannot be read.
    static bool LoadSettingsFile(const std::string& path);

    static SystemLanguage DeviceLanguage();
    static void SetDeviceLanguage(SystemLanguage language);

    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool value);

    // Screen size in pixels (headless: a setting, 1920 x 1080 by default).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    // Sleep time-out in seconds; -1 means never sleep.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static std::vector<ScreenOrientation> AllowedAutoRotations();
    static void SetAllowedAutoRotations(std::vector<ScreenOrientation> allowed);

    // Raised with has-focus; the app window raises it, tests call RaiseFocusChanged.
    static Signal<bool>& FocusChanged();
    static void RaiseFocusChanged(bool hasFocus);

    // Asks the real-time runner to end after the current frame.
    static void Quit();
    static bool QuitRequested();

    // Records the address; in the app (SetOpenUrlLaunches(true)) starts the desktop opener
    // with it as one argument, never through a shell, for http(s) addresses only.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();
    static void SetOpenUrlLaunches(bool launch);
};

// Creates a folder and its parents; the last one is made owner-only. False on failure.
bool EnsureDirectory(const std::string& path, bool ownerOnly = true);

}  // namespace Engine
