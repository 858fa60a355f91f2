#pragma once
// The in-game log list (a panel of developer builds): one row per record of DataLogs that the
// filter lets through, a filter field, an auto-clear toggle, buttons that remove the newest row
// shown or clear the list, and a minimise button that folds everything but itself away.
//
// Rows: with a filter, a record shows when it is an Error or its text contains the filter (case
// matters); without one, when its text is empty or begins with "[" (the engine's tagged lines).
// A row reads "[Error] " and the text for an Error, " " and the text otherwise; Error and Warning
// rows are red, the others white. Rows are pooled TextWidgets (ObjectsId DebugTextWidget).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/DebugLog.h"
#include "shell/TextWidget.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Panel.h"
#include "ui_framework/screens/ScreenSettings.h"

namespace Boltwick::Debuging::UI {

class DebugLogsPanel : public Halcyra::UI::Panel::Panel<Halcyra::UI::PanelSettings> {
public:
    static constexpr const char* ErrorPrefix = "[Error]";

    DebugLogsPanel() = default;
    // A copy (a screen made from its template) carries the editor-set fields and starts afresh.
    DebugLogsPanel(const DebugLogsPanel& other);

    // Editor-set; any may be empty.
    Engine::Ref<Engine::RectTransform> content;
    Engine::Ref<Engine::InputField> filterField;
    Engine::Ref<Engine::Toggle> isAutoClearToggle;
    Engine::Ref<Engine::Button> removeLastLogButton;
    Engine::Ref<Engine::Button> clearLogsButton;
    Engine::Ref<Engine::Button> minimizeButton;
    Engine::Ref<Engine::SceneObject> maximizedStuff;

    // The game names no id for it.
    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::None); }

    void OnFilterValueChanged(const std::string& value);
    // Rebuilds the rows from DataLogs with this filter.
    void Refresh(const std::string& filter);

    // The records shown, in row order.
    const std::vector<DebugLog>& Logs() const { return _logs; }
    bool IsMinimized() const { return _isMinimized.Value(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Engine::ReactiveProperty<bool> _isMinimized{true};
    std::vector<Engine::Ref<Boltwick::UI::TextWidget>> _poolables;
    std::shared_ptr<DataLogs> _dataLogs;
    std::vector<DebugLog> _logs;
    std::string _filter;
    bool _isRefreshing = false;
    // What OnEnable added, taken off again in OnDisable.
    Engine::Subscription _autoClearSubscription;
    Engine::UIEvent<std::string>::Handle _filterListener = 0;
    Engine::UIEvent<bool>::Handle _toggleListener = 0;
};

}  // namespace Boltwick::Debuging::UI
