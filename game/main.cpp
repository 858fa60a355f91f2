// The boltwick executable: parses the options, registers the scenes and runs the player loop.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/base/Random.h"
#include "engine/context/Context.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITextView.h"
#include "game/Boot.h"
#include "game/scenes/MenuScene.h"

namespace {

// Only prints; the caller picks the exit code, 0 when help was asked for and 2 for a bad command
// line.
void Usage() {
    Engine::Log::PrintLine(
        "usage: boltwick [--data DIR] [--language NAME] [--seed N] [--frames N] [--seconds S]\n"
        "                [--until-menu] [--click PATH]... [--settings FILE] [--set name=value]\n"
        "Once the menu is up, each --click clicks that widget as a player would, a second apart;\n"
        "--until-menu stops a second after the last. On stopping it prints what the screen shows.");
}

}  // namespace

int main(int argc, char** argv) {
    // Everything the engine keeps lives in this context and ends with it.
    Engine::Context context;
    int64_t frames = 0;
    double seconds = 0;
    bool untilMenu = false;
    std::vector<std::string> clicks;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the value after the current option. It captures i by reference and advances it, so
        // the loop does not read the value again as an option. With no argument left it ends the
        // process with code 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // One folder serves two roots: "--data run" gives "run/persistent" and "run/app".
        if (arg == "--data") {
            std::string dir = next();
            Engine::Application::SetPersistentDataPath(dir + "/persistent");
            Engine::Application::SetDataPath(dir + "/app");
        } else if (arg == "--language") {
            auto lang = Engine::LanguageFromName(next());
            if (!lang) {
                Engine::Log::Error("[Boltwick] unknown language");
                return 2;
            }
            Engine::Application::SetDeviceLanguage(*lang);
        } else if (arg == "--seed") {
            Engine::Random::InitState(static_cast<uint32_t>(std::strtoul(next().c_str(), nullptr, 10)));
        } else if (arg == "--frames") {
            // strtoll gives 0 for text that is not a number, the same as leaving the option out;
            // --seconds behaves alike.
            frames = std::strtoll(next().c_str(), nullptr, 10);
        } else if (arg == "--seconds") {
            seconds = std::strtod(next().c_str(), nullptr);
        } else if (arg == "--until-menu") {
            untilMenu = true;
        } else if (arg == "--click") {
            clicks.push_back(next());
        } else if (arg == "--settings") {
            std::string path = next();
            if (!Engine::Application::LoadSettingsFile(path)) {
                Engine::Log::Error("[Boltwick] cannot read the settings file " + path);
                return 2;
            }
        } else if (arg == "--set") {
            std::string kv = next();
            // Splits at the first '=', so "a=b=c" sets "a" to "b=c", and "a=" sets an empty value.
            auto eq = kv.find('=');
            if (eq == std::string::npos) {
                Usage();
                return 2;
            }
            Engine::Application::SetSetting(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    // Comes after the whole command line is read, because booting already uses the persistent
    // folder for its clean-up and log file.
    Boltwick::Game::Boot();
    if (untilMenu || !clicks.empty()) {
        // A second of game time between steps, so windows finish opening before the next.
        struct Script {
            std::vector<std::string> clicks;
            size_t next = 0;
            float wait = 1.0f;
        };
        // The hook owns a copy of the script and is mutable, so next and wait carry over from
        // frame to frame after this block has ended.
        Engine::PlayerLoop::AddHook(Engine::LoopPhase::Input, [untilMenu, script = Script{clicks}]() mutable {
            // The wait runs down only in frames where the menu is ready, so loading time does not
            // count. With two clicks and --until-menu, they come about 1 and 2 seconds after that
            // and the quit at about 3.
            if (!Boltwick::Game::MenuReady()) return;
            script.wait -= Engine::Time::UnscaledDeltaTime();
            if (script.wait > 0) return;
            if (script.next < script.clicks.size()) {
                const std::string& path = script.clicks[script.next++];
                std::string reason;
                // A click that fails is logged and still uses up its turn; the script goes on and
                // the exit code does not change.
                if (!Engine::PointerInput::ClickPath(path, &reason))
                    Engine::Log::Error("[Boltwick] cannot click " + path + ": " + reason);
                script.wait = 1.0f;
                return;
            }
            // Reached once the clicks are used up and the last wait is over. Without --until-menu
            // the hook then does nothing, and the run goes on under the loop's own limits.
            if (untilMenu) Engine::Application::Quit();
        });
    }
    Engine::PlayerLoop::RunRealtime(60.0f, frames, seconds);
    // Checked after the loop: with --until-menu, a run stopped by its frame or time limit before
    // the menu is ready returns 1. Without that option the menu's state is ignored.
    const bool reached = !untilMenu || Boltwick::Game::MenuReady();
    Engine::Log::Info("[Boltwick] stopped after " + std::to_string(Engine::Time::FrameCount()) + " frames" +
                      (reached ? "" : ", before the menu was up"));
    Engine::UITextView::Print();
    return reached ? 0 : 1;
}
