// The legacy garage's owned cars from "CarsData.json": a good file, no file, and files the game
// cannot trust, read as a scene carrying the loader, the controller and the car pager does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "garage/legacy/DataLoader.h"
#include "garage/legacy/GarageController.h"
#include "garage/legacy/UIPanelCars.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Engine::SceneObject;

// Runs the loader, controller and pager together over a temporary data folder. A test writes its
// file first and then calls BuildScene, because the loader reads the file as soon as it is added.
class DataLoaderTest : public ::testing::Test {
protected:
    void WriteFile(const std::string& text) const {
        // Binary mode keeps the text byte for byte, without line-end translation. The temporary
        // stream closes at the end of the statement, so the file is complete before the loader
        // reads it.
        std::ofstream(folder.File(DataLoader::kFileName), std::ios::binary) << text;
    }

    // The controller wakes first, as the scene orders it; then the loader; the pager starts on
    // the next frame.
    void BuildScene() {
        controller = SceneObject::Create("GarageController")->AddComponent<GarageController>();
        loader = SceneObject::Create("DataLoader")->AddComponent<DataLoader>();
        auto pagerObject = SceneObject::Create("Cars");
        pager = pagerObject->AddComponent<UIPanelCars>();
        pager->carText = Engine::CreateUIObject("Count", pagerObject->transform())->gameObject()->AddComponent<Engine::Text>();
        pager->carImage = Engine::CreateUIObject("Picture", pagerObject->transform())->gameObject()->AddComponent<Engine::Image>();
        // The step runs the pager's Start, which copies the list the loader has already handed to
        // the controller.
        loop.Step();
    }

    std::vector<Cars> Owned() const { return controller->Cars.OwnedCars; }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::TempDataFolder folder;
    GarageController* controller = nullptr;
    DataLoader* loader = nullptr;
    UIPanelCars* pager = nullptr;
};

// Must match the list that DataLoader::Awake falls back to. The repeated oldR6 also shows that
// duplicates are kept.
const std::vector<Cars> kTestList{Cars::oldR6, Cars::newR6, Cars::oldR6};

TEST_F(DataLoaderTest, WithoutTheFileTheTestListIsOwnedAndThePagerShowsTheFirstOfThree) {
    Engine::Testing::LogCapture log;
    BuildScene();
    EXPECT_EQ(loader->SavePath, folder.File("CarsData.json"));
    EXPECT_EQ(Owned(), kTestList);
    EXPECT_EQ(log.Count(Engine::LogType::Error, "No SaveFile!"), 1);
    // The index starts at 0 and is shown plus one, out of the three cars in the test list.
    EXPECT_EQ(pager->carText->GetText(), "1 / 3");
}

TEST_F(DataLoaderTest, TheFilesListIsHandedToTheController) {
    // Two equal ids, which differ from the test list in both length and content, so a fallback
    // could not pass for the file's list.
    WriteFile(R"({"OwnedCars": [1, 1]})");
    BuildScene();
    EXPECT_EQ(Owned(), (std::vector<Cars>{Cars::newR6, Cars::newR6}));
    EXPECT_EQ(controller->GetCars(), (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(pager->carText->GetText(), "1 / 2");
}

TEST_F(DataLoaderTest, AFileThatDoesNotParseIsLoggedAndTreatedAsMissing) {
    // The cases cover a text cut off before its brackets close, wrong types for the list, for one
    // of its elements and for the top level, and an empty file.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"OwnedCars\": [0, 1"},
        {"a text for the list", R"({"OwnedCars": "oldR6"})"},
        {"a text among the cars", R"({"OwnedCars": [0, "newR6"]})"},
        {"a list at the top", "[0, 1]"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.text);
        // A fresh capture in each round keeps the counts below at one per case.
        Engine::Testing::LogCapture log;
        BuildScene();
        EXPECT_EQ(Owned(), kTestList);
        // The warning about a missing controller has the same prefix, so a count of 1 also shows
        // that the controller was found.
        EXPECT_EQ(log.Count(Engine::LogType::Warning, "[DataLoader]"), 1);
        EXPECT_EQ(log.Count(Engine::LogType::Error, "No SaveFile!"), 1);
        // The objects must go before the next round: while the old controller lives, a new one
        // does not become the instance, and the loader would fill the old one.
        for (auto* object : {controller->gameObject(), loader->gameObject(), pager->gameObject()})
            Engine::Object::Destroy(object);
        loop.Step();
    }
}

// A valid record without the member is not a failure, so the test list does not step in and the
// garage stays empty.
TEST_F(DataLoaderTest, AMissingListIsAnEmptyGarage) {
    WriteFile("{}");
    BuildScene();
    EXPECT_TRUE(Owned().empty());
    // Show(0) returns early when there are no cars, so the label keeps its initial empty text.
    EXPECT_EQ(pager->carText->GetText(), "");
}

TEST_F(DataLoaderTest, TheFirstControllerStaysTheInstance) {
    BuildScene();
    auto* second = SceneObject::Create("Second")->AddComponent<GarageController>();
    loop.Step();
    EXPECT_EQ(GarageController::Instance(), controller);
    EXPECT_NE(GarageController::Instance(), second);
    // Once the first is gone a later one takes over.
    Engine::Object::Destroy(controller->gameObject());
    loop.Step();
    EXPECT_EQ(GarageController::Instance(), nullptr);
    auto* third = SceneObject::Create("Third")->AddComponent<GarageController>();
    // No step is needed, because Awake runs while the component is being added.
    EXPECT_EQ(GarageController::Instance(), third);
}

// No GarageController is created here, so Instance is null and the list remains in garageCars.
TEST_F(DataLoaderTest, WithoutAControllerTheListStaysWithTheLoader) {
    Engine::Testing::LogCapture log;
    auto* alone = SceneObject::Create("DataLoader")->AddComponent<DataLoader>();
    // The optional is checked before it is dereferenced; Awake has filled it by the time
    // AddComponent returns.
    ASSERT_TRUE(alone->garageCars.has_value());
    EXPECT_EQ(alone->garageCars->OwnedCars, kTestList);
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "no GarageController"), 1);
}

}  // namespace
