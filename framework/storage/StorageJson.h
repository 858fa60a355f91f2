#pragma once
// The bodies of Storage::Save and Storage::Load, for the files that save or load a record: they
// need the record's to_json / from_json and nlohmann's full header, which Storage.h leaves out.
// Contracts in Storage.h.
#include <optional>
#include <string>

#include "engine/base/Json.h"
#include "framework/storage/BinarySave.h"
#include "framework/storage/SaveFields.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageError.h"

namespace Framework::Data {

template <class T>
void Storage::Save(const T& data, SaveFormat format) {
    if (format == SaveFormat::JSON) {
        // Straight to text (a record that lists its fields builds no JSON tree), into a buffer
        // kept between saves so a large save does not fault in fresh pages each time.
        WriteSaveFile(SaveText::Write(SaveTextBuffer(), data));
    } else if (format == SaveFormat::Binary)
        WriteSaveFile(BinarySave::Encode(data));
}

template <class T>
std::optional<T> Storage::Load(SaveFormat saveFormat) {
    if (!SaveFileExists()) return T{};
    if (saveFormat != SaveFormat::JSON && saveFormat != SaveFormat::Binary) return std::nullopt;
    std::optional<std::string> content = ReadSaveFile();
    if (!content) return T{};
    try {
        if (saveFormat == SaveFormat::Binary) return BinarySave::Decode<T>(*content);
        std::optional<Engine::Json::Value> value = ParseSaveText(*content);
        if (!value) return std::nullopt;
        T record{};
        Engine::Json::FromValue(*value, record, "");
        return record;
    } catch (const Engine::Json::Error& e) {
        SetAsideDamaged(e.what());
    } catch (const nlohmann::json::exception& e) {
        // A record's own from_json may use the library directly.
        SetAsideDamaged(e.what());
    } catch (const StorageError& e) {
        SetAsideDamaged(e.what());
    }
}

}  // namespace Framework::Data
