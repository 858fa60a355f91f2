#pragma once
// The legacy garage's owned-car pager: a picture per car id and "position / count". Paging wraps
// at both ends. A car id without a picture shows no picture; with no owned cars nothing is shown.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

class UIPanelCars : public Engine::Component {
public:
    Engine::Ref<Engine::Text> carText;
    Engine::Ref<Engine::Image> carImage;
    // Indexed by car id.
    std::vector<Engine::Ref<Engine::Sprite>> carSprites;
    std::vector<std::int32_t> cars;
    int currentCarIndex = 0;
    int maxCarIndex = 0;

    void LeftClick();
    void RightClick();
    // Wired to the play button; does nothing.
    void OnPlay() {}

protected:
    void Start() override;

private:
    void Show(int index);
};
