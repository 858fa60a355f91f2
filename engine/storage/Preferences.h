#pragma once
// Typed key-value preferences kept in "prefs.json" in the persistent data folder, loaded on first
// use in each engine context. Main-thread API (internally locked). Values are never logged.
// A change is in memory at once and written (atomically) at the end of the frame it was made in,
// when a scene ends and when the engine context ends (the game's quit), or by Flush(): a dragged
// slider costs one write per frame, and a crash loses at most the current frame's changes.
#include <cstdint>
#include <string>

#include "engine/storage/FileSystem.h"

namespace Engine {

class Preferences {
public:
    // Setters store the value in memory, to be written at the end of the frame; always true (a
    // failed write is logged, and reported by Flush()).
    static bool SetInt(const std::string& key, int32_t value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);

    // Getters answer `defaultValue` when the key is missing or was written as another type.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    // Reads back exactly the bits that were set (NaN payloads and -0 included).
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    // A missing key is no error. Written like a set; always true.
    static bool DeleteKey(const std::string& key);
    // Removes every preference, written like a set; always true. The credential store is not touched.
    static bool DeleteAll();

    // Writes the changes the file has not seen yet now, for a caller that cannot wait for the
    // frame's end. True when there was nothing to write or the write succeeded; false when it
    // failed (logged without the values; they stay in memory, and the next change, scene end,
    // quit or Flush writes again).
    static bool Flush();

    // Writes what is waiting (as a quit would), then forgets what is in memory; the next call loads
    // the file again from the current data folder (tests).
    static void Reset();
    // The file system to use from now on, until the context ends; nullptr means FileSystem::Default()
    // (tests). Pair with Reset() when the new one should also serve the next load. The caller keeps
    // `fs` alive while it is set.
    static void SetFileSystem(IFileSystem* fs);
};

}  // namespace Engine
