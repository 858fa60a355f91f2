// The legacy car parameter sliders: the one entry the data makes, a car tagged with an id the data
// lacks, the setter zeroing the listed cars' sliders, and the records' multipliers.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "garage/legacy/CarData.h"
#include "garage/legacy/CarID.h"
#include "garage/legacy/CarsParameterData.h"
#include "garage/legacy/UICarParameterPanel.h"
#include "testing/SteppedLoop.h"

namespace {

using Engine::SceneObject;

// Pointers to the parts of one car built by MakeCar, so a test can tag the car and read its label
// and slider. The struct owns none of them.
struct CarPanel {
    CarID* car = nullptr;
    UICarParametersPanel* panel = nullptr;
    Engine::Text* name = nullptr;
    Engine::Slider* slider = nullptr;
};

// A car tagged with its id, and under it the parameters panel with its speed slider (0 to 200).
CarPanel MakeCar(std::int32_t id, CarsParameterData* data) {
    CarPanel made;
    auto car = SceneObject::Create("Car");
    made.car = car->AddComponent<CarID>();
    made.car->ID = id;
    // The panel hangs under the car because UICarParametersPanel finds its CarID by searching the
    // parents.
    Engine::RectTransform* panelRect = Engine::CreateUIObject("Parameters", car->transform());
    made.panel = panelRect->gameObject()->AddComponent<UICarParametersPanel>();
    made.name = Engine::CreateUIObject("Name", panelRect)->gameObject()->AddComponent<Engine::Text>();
    Engine::RectTransform* speedRect = Engine::CreateUIObject("Speed", panelRect);
    made.slider = speedRect->gameObject()->AddComponent<Engine::Slider>();
    made.slider->SetMaxValue(200);
    // 50 is neither the 100 of the data's entry nor the setter's 0, so a slider that nobody
    // touched can be told apart.
    made.slider->SetValueWithoutNotify(50);
    auto* speed = speedRect->gameObject()->AddComponent<UICarParameterPanel>();
    speed->slider = made.slider;
    made.panel->CarName = made.name;
    made.panel->SpeedPanel = speed;
    made.panel->parameterData = data;
    return made;
}

TEST(UICarParametersPanel, ShowsTheNameAndSpeedOfItsCarAndNothingForAnUnknownCar) {
    Engine::Testing::SteppedLoop loop;
    auto* data = SceneObject::Create("Parameters")->AddComponent<CarsParameterData>();
    // The component makes one entry by itself; the checks below show that it sits under id 0.
    ASSERT_EQ(data->CarDatas.size(), 1u);
    CarPanel known = MakeCar(0, data);
    // Id 4 has no entry, so Start returns before it touches the label or the slider.
    CarPanel unknown = MakeCar(4, data);
    loop.Step();
    EXPECT_EQ(known.name->GetText(), "rook 06");
    EXPECT_FLOAT_EQ(known.slider->Value(), 100);
    EXPECT_EQ(unknown.name->GetText(), "");
    EXPECT_FLOAT_EQ(unknown.slider->Value(), 50);
}

TEST(UICarParametersPanel, AnEntryWithoutSpeedShowsItsNameOnly) {
    Engine::Testing::SteppedLoop loop;
    auto* data = SceneObject::Create("Parameters")->AddComponent<CarsParameterData>();
    // The entry has a parameter, but not "Speed", so the name is set and the slider keeps its 50.
    data->CarDatas[2] = CarData("rook 08", {{"Grip", 3}});
    CarPanel car = MakeCar(2, data);
    loop.Step();
    EXPECT_EQ(car.name->GetText(), "rook 08");
    EXPECT_FLOAT_EQ(car.slider->Value(), 50);
}

TEST(CarsParameterSetter, ZeroesTheFirstSliderUnderEachListedCar) {
    Engine::Testing::SteppedLoop loop;
    auto* data = SceneObject::Create("Parameters")->AddComponent<CarsParameterData>();
    CarPanel listed = MakeCar(0, data);
    // This car has the same id as the listed one, which shows that the setter goes by its list and
    // not by the id.
    CarPanel other = MakeCar(0, data);
    auto setterObject = SceneObject::Create("Setter");
    // Inactive while it is being filled, because Awake reads Cars once; with the object active it
    // would run on an empty list.
    setterObject->SetActive(false);
    auto* setter = setterObject->AddComponent<CarsParameterSetter>();
    // The second reference is empty and must be skipped without stopping the loop.
    setter->Cars = {Engine::Ref<CarID>(listed.car), Engine::Ref<CarID>()};
    setterObject->SetActive(true);
    // No frame is stepped before this check, so the panel's Start has not yet put the data's speed
    // on the slider.
    EXPECT_FLOAT_EQ(listed.slider->Value(), 0);
    EXPECT_FLOAT_EQ(other.slider->Value(), 50);
}

// Setting a multiplier changes the stored value itself: 100 x 1.5 = 150. "Grip" is not among the
// parameters, and setting its multiplier does not add it.
TEST(CarData, MultipliersScaleKnownParametersOnly) {
    CarData data("rook 06", {{"Speed", 100}});
    data.SetParameterMultiplier("Speed", 1.5f);
    data.SetParameterMultiplier("Grip", 2);
    EXPECT_EQ(data.CarParameters(), (std::map<std::string, float>{{"Speed", 150}}));

    CarParameter parameter;
    parameter.SetName("Speed");
    parameter.SetValue(80);
    // The value has to be set first, as the multiplier works on what is stored: 80 x 0.5 = 40.
    parameter.SetMultiplier(0.5f);
    EXPECT_EQ(parameter.parameterName, "Speed");
    EXPECT_FLOAT_EQ(parameter.parameterValue, 40);

    auto* holder = SceneObject::Create("Parameters")->AddComponent<CarsParameterData>();
    holder->SetParameterMultiplier(0, "Speed", 3);
    EXPECT_FLOAT_EQ(holder->CarDatas.at(0).CarParameters().at("Speed"), 100);
}

}  // namespace
