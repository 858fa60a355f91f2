// The review offer as a player sees it: window 43 opened through UIReviewSystem and the window
// events, read through the engine's text view and clicked by path, in a scene started as the
// game starts its scenes, with the game's own string table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITextView.h"
#include "framework/core/Core.h"
#include "framework/testing/StarterScene.h"
#include "garage/model/GarageData.h"
#include "garage/model/ScriptableCar.h"
#include "shell/Localizator.h"
#include "shell/ReviewPopup.h"
#include "shell/UIReviewSystem.h"
#include "testing/SteppedLoop.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/layers/UISetup.h"

namespace {

using Boltwick::Garage::CarId;
using Boltwick::Garage::DataCars;
using Boltwick::Garage::ICar;
using Boltwick::Garage::ScriptableCar;
using Boltwick::Review::ReviewPopup;
using Boltwick::Review::ReviewPopupSettings;
using Boltwick::Review::UIReviewSystem;
using Halcyra::Core;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

constexpr int kMenuScene = 2;
// Clicks address a button by the names of the objects above it, so these paths must match the
// template's name and the button names given in BuildReviewPopup.
constexpr const char* kCancel = "UICanvas/Windows/ReviewPopup/CancelButton";
constexpr const char* kRate = "UICanvas/Windows/ReviewPopup/RateButton";

// Read in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string and no error here; the texts expected by the tests would then be missing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The popup as a scene lays it out: the tip above a cancel and a rate button.
void BuildReviewPopup(Engine::SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Engine::Vector2(800, 400));
    auto* popup = root.AddComponent<ReviewPopup>();
    auto* tip = Engine::CreateUIObject("Tip", rect);
    tip->SetAnchoredPosition(Engine::Vector2(0, 80));
    tip->SetSizeDelta(Engine::Vector2(700, 120));
    // The popup finds its label and buttons through these fields, so the template has to fill all
    // three; the popup writes the tip's text itself.
    popup->tipLabel = tip->gameObject()->AddComponent<Engine::Text>();
    // Captures the popup's rect, so both buttons become its children and get the paths used for
    // clicking. The centres lie 360 apart at a width of 300, which leaves a gap of 60 between
    // them.
    auto button = [rect](const char* name, float x, const char* label) {
        auto* buttonRect = Engine::CreateUIObject(name, rect);
        buttonRect->SetAnchoredPosition(Engine::Vector2(x, -110));
        buttonRect->SetSizeDelta(Engine::Vector2(300, 100));
        buttonRect->gameObject()->AddComponent<Engine::Image>();
        auto* labelRect = Engine::CreateUIObject("Label", buttonRect);
        labelRect->SetSizeDelta(Engine::Vector2(280, 80));
        auto* text = labelRect->gameObject()->AddComponent<Engine::Text>();
        text->SetText(label);
        // The label lies on top of the button's image. Taken out of the raycast, it lets the
        // pointer hit the button below.
        text->SetRaycastTarget(false);
        return buttonRect->gameObject()->AddComponent<Engine::Button>();
    };
    popup->cancelButton = button("CancelButton", -180, "later");
    popup->rateButton = button("RateButton", 180, "rate");
}

// A catalogue entry with just the two values that matter to the tip, the id and the price.
std::shared_ptr<ICar> Car(CarId id, std::int32_t price) {
    auto car = std::make_shared<ScriptableCar>();
    car->id = id;
    car->price = price;
    return car;
}

class ReviewPopupTest : public ::testing::Test {
protected:
    // The strings, the language and both templates are registered before the scene loads, because
    // the window system builds its windows from them.
    void SetUp() override {
        Engine::Assets::AddText("loc", ReadFile(std::filesystem::path(BOLTWICK_SOURCE_DIR) / "content" / "loc.xml"));
        Boltwick::Localization::Localizator::SetLanguage(Engine::SystemLanguage::English);
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        Engine::Templates::Register("ReviewPopup", BuildReviewPopup);

        FrameworkTesting::StarterScene scene;
        scene.Data = [](Core& core) {
            auto setup = std::make_shared<Halcyra::UI::UISetup>();
            // The screen's name must equal the name the popup's template was registered under
            // above.
            setup->screens = {"ReviewPopup"};
            core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
            core.Add<Boltwick::UI::DataUIManager>();
            // Starts without a catalogue, so tests that do not fill it see the tip's fallback
            // amount of 54000.
            core.Add<DataCars>();
        };
        scene.Systems = [](Core& core) {
            core.Add<Boltwick::UI::UIControllerSystem>();
            core.Add<UIReviewSystem>();
        };
        scene.Register(kMenuScene);
        FrameworkTesting::LoadStarterScene(kMenuScene);
        loop.Step();
    }

    // The texts a player sees, in draw order, joined by " | ".
    static std::string Visible() {
        std::string out;
        for (const auto& entry : Engine::UITextView::Entries()) {
            // Canvases and entries without text are skipped, which leaves the labels. For the open
            // popup that is the tip, "later" and "rate".
            if (entry.Kind == "canvas" || entry.Text.empty()) continue;
            if (!out.empty()) out += " | ";
            out += entry.Text;
        }
        return out;
    }
    static void Click(const char* path) {
        std::string reason;
        // A click that cannot land fails the test and prints the reason, so a covered or missing
        // button is not mistaken for one that does nothing.
        EXPECT_TRUE(Engine::PointerInput::ClickPath(path, &reason)) << path << ": " << reason;
    }
    // Makes settings whose actions note the tag and the button in `clicks`. The tag is copied into
    // each action, but `this` is a plain pointer, so the actions must not run after the fixture is
    // gone.
    std::shared_ptr<ReviewPopupSettings> Recording(const std::string& tag) {
        auto settings = std::make_shared<ReviewPopupSettings>();
        settings->OnCancelAction = [this, tag] { clicks.push_back(tag + ":cancel"); };
        settings->OnRateAction = [this, tag] { clicks.push_back(tag + ":rate"); };
        return settings;
    }

    Engine::Testing::SteppedLoop loop;
    std::vector<std::string> clicks;
};

// The amount is the price of car 5 when the catalogue has it, even if that is 0. The fallback of
// 54000 depends on the car or the catalogue being absent and not on the price being zero.
TEST_F(ReviewPopupTest, TheTipNamesWhatTheFreeCarIsWorth) {
    struct Row {
        const char* what;
        // An empty optional stands for a catalogue that has not been set, which is a different
        // case from a list without car 5.
        std::optional<std::vector<std::shared_ptr<ICar>>> catalogue;
        const char* tip;
    } rows[] = {
        {"car 5 in the catalogue", std::vector{Car(CarId::Busik, 60000), Car(CarId::None, 1000)},
         "Rate the game and get a car worth 60000 as a gift!"},
        {"car 5 costs nothing", std::vector{Car(CarId::Busik, 0)},
         "Rate the game and get a car worth 0 as a gift!"},
        {"no car 5", std::vector{Car(CarId::None, 1000)},
         "Rate the game and get a car worth 54000 as a gift!"},
        {"no catalogue yet", std::nullopt, "Rate the game and get a car worth 54000 as a gift!"},
    };
    // The popup stays open between the rows, so each Show must also refresh the tip of a window
    // that is already visible.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Core::Get<DataCars>()->All = row.catalogue;
        Core::Get<UIReviewSystem>()->Show();
        EXPECT_EQ(Visible(), std::string(row.tip) + " | later | rate");
    }
}

TEST_F(ReviewPopupTest, EachButtonRunsTheActionOfTheLatestSettingsAndAnUnsetOneDoesNothing) {
    // Opened through the window events with settings of its own, since Show on the system passes
    // no actions.
    UIExtensions::ShowScreen(this, UIIDs::ReviewPopup, Recording("first"));
    Click(kCancel);
    Click(kRate);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first:cancel", "first:rate"}));
    // Neither button closes the popup by itself.
    EXPECT_EQ(Visible(), "Rate the game and get a car worth 54000 as a gift! | later | rate");

    // Shown again: the new actions replace the old ones.
    clicks.clear();
    UIExtensions::ShowScreen(this, UIIDs::ReviewPopup, Recording("second"));
    Click(kRate);
    // One entry, not two: the actions of the first settings were replaced and not added to.
    EXPECT_EQ(clicks, std::vector<std::string>{"second:rate"});

    // Shown without actions: the buttons do nothing and the popup stays.
    clicks.clear();
    // Showing without actions must also drop the ones set by "second"; if they were kept, the two
    // clicks below would be recorded.
    Core::Get<UIReviewSystem>()->Show();
    Click(kCancel);
    Click(kRate);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Visible(), "Rate the game and get a car worth 54000 as a gift! | later | rate");
}

}  // namespace
