// What keeping things on the device costs a frame:
// - dragging a volume slider for 60 stepped frames, one preference set per frame (and, to show
//   what the rule buys, four per frame, as a fast pointer gives): the preference file writes are
//   counted through a counting file system, target at most one per frame;
// - saving a garage of 5,000 small upgrade records as indented JSON, against a bare atomic write
//   of the same bytes to the same file (the least a save can cost), target at most 1.5 times it;
//   the records list their fields, and the same records with hand-written to_json are saved too.
// Also printed, for finding where a save's time goes: the fields straight to text, a JSON tree of
// the records, and the library's dump of that tree, each alone.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/core/PlayerLoop.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Preferences.h"
#include "framework/storage/SaveFields.h"
#include "framework/storage/SaveText.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDragFrames = 60;
constexpr int kUpgrades = 5000;

// Passes everything to the real file system and counts the writes that replaced the preference
// file (one rename each).
class CountingFileSystem final : public Engine::IFileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override {
        return Real().Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override { return Real().Write(fd, data, size); }
    int Fsync(int fd) override { return Real().Fsync(fd); }
    int Close(int fd) override { return Real().Close(fd); }
    int Rename(const std::string& from, const std::string& to) override {
        if (to.size() >= kPrefs.size() && to.compare(to.size() - kPrefs.size(), kPrefs.size(), kPrefs) == 0)
            preferenceWrites.fetch_add(1, std::memory_order_relaxed);
        return Real().Rename(from, to);
    }
    int SyncDirectory(const std::string& folder) override { return Real().SyncDirectory(folder); }
    int Unlink(const std::string& path) override { return Real().Unlink(path); }
    std::optional<std::string> ReadAll(const std::string& path) override { return Real().ReadAll(path); }
    bool Exists(const std::string& path) override { return Real().Exists(path); }
    std::optional<std::vector<std::string>> List(const std::string& folder) override {
        return Real().List(folder);
    }

    std::atomic<int64_t> preferenceWrites{0};

private:
    static constexpr std::string_view kPrefs = "/prefs.json";
    static Engine::IFileSystem& Real() { return Engine::FileSystem::Real(); }
};

CountingFileSystem counting;

// One folder for the whole run, on the disk the game would use, removed at the end.
std::string DataFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "boltwick-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
}

// A fresh engine on the bench's data folder, preference writes counted.
void FreshStorageEngine() {
    BenchEngine::FreshEngine();
    Engine::Application::SetPersistentDataPath(DataFolder());
    Engine::FileSystem::SetDefault(&counting);
}

// The slider's value for a pointer position; a drag never repeats a value.
float SliderValue(int64_t step) {
    return 0.25f + static_cast<float>(step % 4096) / 8192.0f;
}

// One drag: the volume set `perFrame` times in each of 60 frames.
void Drag(int perFrame, int64_t& step) {
    for (int frame = 0; frame < kDragFrames; ++frame) {
        for (int i = 0; i < perFrame; ++i) Engine::Preferences::SetFloat("SoundVolume", SliderValue(step++));
        Engine::PlayerLoop::Step(kFrame);
    }
}

struct DragCount {
    int64_t duringDrag = -1;
    int64_t atQuit = -1;
};
DragCount dragCounts[2];  // one and four sets per frame

void BM_SliderDrag(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    FreshStorageEngine();
    // The first load and the file's first write are not part of a drag.
    Engine::Preferences::SetInt("MusicEnabled", 1);
    Engine::PlayerLoop::Step(kFrame);
    int64_t step = 0;
    for (auto _ : state) Drag(perFrame, step);

    // One counted drag, then the quit.
    FreshStorageEngine();
    Engine::Preferences::SetInt("MusicEnabled", 1);
    Engine::PlayerLoop::Step(kFrame);
    const int64_t before = counting.preferenceWrites.load();
    Drag(perFrame, step);
    DragCount& count = dragCounts[perFrame == 1 ? 0 : 1];
    count.duringDrag = counting.preferenceWrites.load() - before;
    BenchEngine::context.reset();
    count.atQuit = counting.preferenceWrites.load() - before;
    FreshStorageEngine();
    state.counters["writes/drag"] = static_cast<double>(count.duringDrag);
}
BENCHMARK(BM_SliderDrag)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// A garage save: a header and a long list of small records, listing their fields once (the
// form for large saves: written straight to text).
struct Upgrade {
    int32_t Id = 0;
    int32_t Level = 0;
    float Wear = 0.0f;
    bool Installed = false;
    std::string Slot;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("Id", self.Id);
        field("Level", self.Level);
        field("Wear", self.Wear);
        field("Installed", self.Installed);
        field("Slot", self.Slot);
    }
};
void to_json(Engine::Json::Value& j, const Upgrade& u) {
    Framework::Data::SaveFieldsToJson(j, u);
}

struct Garage {
    int32_t Version = 3;
    int64_t SavedAt = 0;
    std::string Owner;
    std::vector<Upgrade> Upgrades;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("Version", self.Version);
        field("SavedAt", self.SavedAt);
        field("Owner", self.Owner);
        field("Upgrades", self.Upgrades);
    }
};
void to_json(Engine::Json::Value& j, const Garage& g) {
    Framework::Data::SaveFieldsToJson(j, g);
}

// The same records with hand-written to_json: saved through their JSON tree.
struct PlainUpgrade {
    Upgrade u;
};
void to_json(Engine::Json::Value& j, const PlainUpgrade& p) {
    Engine::Json::Write(j, "Id", p.u.Id);
    Engine::Json::Write(j, "Level", p.u.Level);
    Engine::Json::Write(j, "Wear", p.u.Wear);
    Engine::Json::Write(j, "Installed", p.u.Installed);
    Engine::Json::Write(j, "Slot", p.u.Slot);
}
struct PlainGarage {
    int32_t Version = 3;
    int64_t SavedAt = 0;
    std::string Owner;
    std::vector<PlainUpgrade> Upgrades;
};
void to_json(Engine::Json::Value& j, const PlainGarage& g) {
    Engine::Json::Write(j, "Version", g.Version);
    Engine::Json::Write(j, "SavedAt", g.SavedAt);
    Engine::Json::Write(j, "Owner", g.Owner);
    Engine::Json::Write(j, "Upgrades", g.Upgrades);
}

const Garage& SampleGarage() {
    static const Garage garage = [] {
        static const char* const slots[] = {"engine", "turbo",   "gearbox", "tyres",
                                            "brakes", "exhaust", "nitro"};
        Garage g;
        g.SavedAt = 133'512'345'678'901'234;  // a file time, beyond 2^53
        g.Owner = "Zoë";
        for (int i = 0; i < kUpgrades; ++i)
            g.Upgrades.push_back(
                {100000 + i, i % 6, static_cast<float>(i % 97) / 97.0f, i % 3 != 0, slots[i % 7]});
        return g;
    }();
    return garage;
}

const PlainGarage& SamplePlainGarage() {
    static const PlainGarage garage = [] {
        const Garage& g = SampleGarage();
        PlainGarage p{g.Version, g.SavedAt, g.Owner, {}};
        for (const Upgrade& u : g.Upgrades) p.Upgrades.push_back({u});
        return p;
    }();
    return garage;
}

// The save's bytes as the library's own dump writes them.
const std::string& SampleBytes() {
    static const std::string bytes = Engine::Json::Dump(Engine::Json::ToValue(SampleGarage()));
    return bytes;
}

template <class Record>
void SaveLoop(benchmark::State& state, const Record& record) {
    FreshStorageEngine();
    for (auto _ : state) Framework::Data::Storage::Save(record, Framework::Data::SaveFormat::JSON);
    // Every form of the record writes the library's bytes.
    if (Engine::File::ReadAllText(Framework::Data::Storage::SavePath()) != SampleBytes())
        state.SkipWithError("the save's bytes differ from the dump's");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SampleBytes().size()));
}

void BM_SaveGarage(benchmark::State& state) {
    SaveLoop(state, SampleGarage());
}
BENCHMARK(BM_SaveGarage)->Unit(benchmark::kMillisecond);

void BM_SavePlainGarage(benchmark::State& state) {
    SaveLoop(state, SamplePlainGarage());
}
BENCHMARK(BM_SavePlainGarage)->Unit(benchmark::kMillisecond);

void BM_BareAtomicWrite(benchmark::State& state) {
    FreshStorageEngine();
    const std::string path = Framework::Data::Storage::SavePath();
    const std::string& bytes = SampleBytes();
    for (auto _ : state)
        if (!Engine::AtomicWrite(path, bytes)) state.SkipWithError("the write failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_BareAtomicWrite)->Unit(benchmark::kMillisecond);

// Where a save's time goes.
void BM_GarageJsonTree(benchmark::State& state) {
    const PlainGarage& garage = SamplePlainGarage();
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Json::ToValue(garage));
}
BENCHMARK(BM_GarageJsonTree)->Unit(benchmark::kMillisecond);

void BM_GarageTreeToText(benchmark::State& state) {
    const Engine::Json::Value tree = Engine::Json::ToValue(SamplePlainGarage());
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Json::Dump(tree));
}
BENCHMARK(BM_GarageTreeToText)->Unit(benchmark::kMillisecond);

void BM_GarageTreeToSaveText(benchmark::State& state) {
    const Engine::Json::Value tree = Engine::Json::ToValue(SamplePlainGarage());
    std::string buffer;
    for (auto _ : state) benchmark::DoNotOptimize(Framework::Data::SaveText::Write(buffer, tree).data());
}
BENCHMARK(BM_GarageTreeToSaveText)->Unit(benchmark::kMillisecond);

void BM_GarageFieldsToText(benchmark::State& state) {
    std::string buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(Framework::Data::SaveText::Write(buffer, SampleGarage()).data());
}
BENCHMARK(BM_GarageFieldsToText)->Unit(benchmark::kMillisecond);

void PrintCount(const char* what, int64_t count, int64_t target) {
    std::printf("%-48s count %6lld  (target <= %lld: %s)\n", what, static_cast<long long>(count),
                static_cast<long long>(target), count >= 0 && count <= target ? "met" : "MISSED");
}

// A step of the save against the bare write, without a target of its own.
void PrintShare(const BenchRatio::Times& times, const std::string& step, const char* what) {
    auto a = times.find(step);
    auto b = times.find("BM_BareAtomicWrite");
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    std::printf("%-48s ratio %6.2f  (of a bare atomic write)\n", what, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    FreshStorageEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    std::printf("\nsave: %zu bytes, %d upgrade records\n", SampleBytes().size(), kUpgrades);
    if (dragCounts[0].duringDrag >= 0) {
        PrintCount("prefs writes, 60-frame drag, 1 set/frame", dragCounts[0].duringDrag, kDragFrames);
        PrintCount("  the same, quit included", dragCounts[0].atQuit, kDragFrames);
    }
    if (dragCounts[1].duringDrag >= 0) {
        PrintCount("prefs writes, 60-frame drag, 4 sets/frame", dragCounts[1].duringDrag, kDragFrames);
        PrintCount("  the same, quit included", dragCounts[1].atQuit, kDragFrames);
    }
    BenchRatio::PrintRatio(times, "BM_SaveGarage", "BM_BareAtomicWrite", 1.5,
                           "save of 5,000 records / bare atomic write");
    // Records that keep their own to_json still build a tree; the game's saved records list their
    // fields, so this one is context, not the target.
    BenchRatio::PrintRatio(times, "BM_SavePlainGarage", "BM_BareAtomicWrite",
                           "  the same records with own to_json / bare write");
    PrintShare(times, "BM_GarageFieldsToText", "  fields straight to text alone");
    PrintShare(times, "BM_GarageJsonTree", "  a JSON tree of them alone");
    PrintShare(times, "BM_GarageTreeToText", "  the library's dump of the tree alone");
    PrintShare(times, "BM_GarageTreeToSaveText", "  the save's own text of the tree alone");
    BenchEngine::context.reset();
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
    return 0;
}
