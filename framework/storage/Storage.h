#pragma once
// Everything the game keeps on the device between runs.
//  - typed preferences over Engine::Preferences; a bool is the int 1 or 0
//  - one record in the save file "data.gd" in the persistent data folder, as indented JSON (the
//    record's to_json / from_json) or in the binary form of BinarySave.h
//
// The JSON text is the record's to_json dumped with Engine::Json::Dump, byte for byte; records
// that list their fields (SaveFields.h) are written without building their JSON tree.
// The save file is replaced with Engine::AtomicWrite: a crash or a failed write leaves the
// previous save whole. A failed save is logged and thrown as StorageError. A save file that
// exists but cannot be read as the asked record is moved aside first ("data.gd.<UTC time>.bad"),
// logged and thrown as DamagedSaveError, so no later save writes over it; the caller goes on
// with a fresh record. Main thread only.
//
// Save and Load are templates over the record: their bodies are in StorageJson.h, which only the
// files that save or load a record include, so this header stays free of nlohmann's full header.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonFwd.h"
#include "framework/storage/SaveFormat.h"
#include "framework/storage/StorageError.h"

namespace Framework::Data {

class Storage {
public:
    // The save file's name inside the persistent data folder.
    static constexpr std::string_view kSaveFileName = "data.gd";

    static void SaveInt(const std::string& key, int32_t value);
    // The stored int, or defaultValue when the key is missing (or holds another type).
    static int32_t LoadInt(const std::string& key, int32_t defaultValue);
    static void SaveFloat(const std::string& key, float value);
    static float LoadFloat(const std::string& key, float defaultValue);
    static void SaveString(const std::string& key, const std::string& value);
    static std::string LoadString(const std::string& key, const std::string& defaultValue);
    // Stores 1 for true and 0 for false.
    static void SaveBool(const std::string& key, bool value);
    // True exactly when the int read is 1; a missing key reads as 1 or 0 after defaultValue.
    static bool LoadBool(const std::string& key, bool defaultValue);
    // A missing key is no error.
    static void DeleteKey(const std::string& key);

    // Replaces the save file with data in the given form; a format that is neither JSON nor
    // Binary writes nothing. Throws StorageError when the write fails (the old file stays whole)
    // or when a damaged save file could not be moved aside yet. Defined in StorageJson.h.
    template <class T>
    static void Save(const T& data, SaveFormat format);

    // The saved record: a fresh T when there is no save file (whatever the format); nothing for
    // a format that is neither JSON nor Binary, and for a JSON file that holds no record (empty,
    // or the JSON null). Throws DamagedSaveError (after moving the file aside) when the file
    // cannot be read as a T, and StorageError when it cannot be read at all. Defined in
    // StorageJson.h.
    template <class T>
    static std::optional<T> Load(SaveFormat saveFormat);

    // Deletes the save file; without one, logs "[Storage] there is no save file in <path>".
    // Preferences stay. Throws StorageError when the file cannot be deleted.
    static void Clear();

    // The persistent data folder joined with "data.gd", fixed at first use.
    static const std::string& SavePath();
    // Forgets the path and any damaged file still waiting to be moved aside (tests; the engine's
    // reset does the same).
    static void Reset();

private:
    // The JSON save's text buffer, overwritten by each save and kept for the next one.
    static std::string& SaveTextBuffer();
    // Throws StorageError (logged) when the save cannot be written.
    static void WriteSaveFile(std::string_view bytes);
    static bool SaveFileExists();
    // Nothing when there is no save file; throws StorageError when it cannot be read.
    static std::optional<std::string> ReadSaveFile();
    // The JSON value of the text; nothing for an empty text or JSON null. Throws Json::Error.
    static std::optional<Engine::Json::Value> ParseSaveText(const std::string& text);
    // Moves the damaged save file aside, logs it and throws DamagedSaveError.
    [[noreturn]] static void SetAsideDamaged(const std::string& reason);
};

}  // namespace Framework::Data
