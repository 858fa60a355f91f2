#pragma once
// The tuning records of the save file, owned by its form (GameData) and filled by tuning:
//  - TuningData: the installed tuning of one owned car
//  - CarPaintData: a paint job not yet finished
//  - DelayItemProcess, TuningProcessTuple: timed processes still running, and when they were saved
//  - SavedTuningData, SavedActiveTuningData, PaintData: the three maps by car instance id
// The maps keep their arrays at full capacity in the file, so their spare slots hold zeroed
// records, colours included (0, 0, 0, 0).
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "engine/base/JsonFwd.h"
#include "engine/base/Math.h"
#include "framework/collections/CustomDictionary.h"
#include "shell/JsonDateTime.h"
#include "tuning/model/TuningIds.h"

namespace Boltwick::Tuning {

// A timed item of the catalogue (tuning/model/ITuning.h); the save only names it.
class IDelayItem;

struct TuningData {
    std::vector<std::int32_t> InstalledPartIds;
    Engine::Color Color{0, 0, 0, 0};
    Backend::DataModel::DriveType DriveType = Backend::DataModel::DriveType::None;
    std::int32_t EngineId = 0;
    std::int32_t BodyId = 0;
    std::int32_t WheelsId = 0;
    std::int32_t TransmissionId = 0;
    std::int32_t SuspensionId = 0;
    std::int32_t BreaksId = 0;

    bool operator==(const TuningData&) const = default;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("InstalledPartIds", self.InstalledPartIds);
        field("Color", self.Color);
        field("DriveType", self.DriveType);
        field("EngineId", self.EngineId);
        field("BodyId", self.BodyId);
        field("WheelsId", self.WheelsId);
        field("TransmissionId", self.TransmissionId);
        field("SuspensionId", self.SuspensionId);
        field("BreaksId", self.BreaksId);
    }
};

struct CarPaintData {
    Tuning::TuningId TuningId{};
    Engine::Color CustomColor{0, 0, 0, 0};

    bool operator==(const CarPaintData&) const = default;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("TuningId", self.TuningId);
        field("CustomColor", self.CustomColor);
    }
};

// One running timed process. The item itself is not part of the file: whoever loads the
// process finds it again by ItemInstanceId.
struct DelayItemProcess {
    std::shared_ptr<IDelayItem> Item;
    std::int32_t ItemInstanceId = 0;
    Save::JsonDateTime StartDate;
    float ElapsedTime = 0;
    float Duration = 0;

    bool operator==(const DelayItemProcess&) const = default;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("ItemInstanceId", self.ItemInstanceId);
        field("StartDate", self.StartDate);
        field("ElapsedTime", self.ElapsedTime);
        field("Duration", self.Duration);
    }
};

struct TuningProcessTuple {
    // When the processes were saved.
    Save::JsonDateTime DateTime;
    std::vector<DelayItemProcess> Processes;

    bool operator==(const TuningProcessTuple&) const = default;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("DateTime", self.DateTime);
        field("Processes", self.Processes);
    }
};

// Car instance id -> installed tuning.
class SavedTuningData : public External::CustomDictionary<std::int32_t, TuningData> {
public:
    explicit SavedTuningData(int capacity) : CustomDictionary(capacity) {}
};

// Car instance id -> its running processes.
class SavedActiveTuningData : public External::CustomDictionary<std::int32_t, TuningProcessTuple> {
public:
    explicit SavedActiveTuningData(int capacity) : CustomDictionary(capacity) {}
};

// Car instance id -> its unfinished paint job.
class PaintData : public External::CustomDictionary<std::int32_t, CarPaintData> {
public:
    explicit PaintData(int capacity) : CustomDictionary(capacity) {}
};

void to_json(Engine::Json::Value& json, const TuningData& data);
void from_json(const Engine::Json::Value& json, TuningData& data);
void to_json(Engine::Json::Value& json, const CarPaintData& data);
void from_json(const Engine::Json::Value& json, CarPaintData& data);
void to_json(Engine::Json::Value& json, const DelayItemProcess& process);
void from_json(const Engine::Json::Value& json, DelayItemProcess& process);
void to_json(Engine::Json::Value& json, const TuningProcessTuple& tuple);
void from_json(const Engine::Json::Value& json, TuningProcessTuple& tuple);

}  // namespace Boltwick::Tuning
