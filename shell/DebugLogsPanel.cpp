/*
 * Shows a filtered copy of the DataLogs records as rows, and sends its remove, clear and
 * auto-clear requests as global events instead of changing the data itself. A change in the list's
 * count or an edited filter leads to Refresh, which rebuilds the rows from scratch. _logs and
 * _poolables are filled together, so the last entry of _logs belongs to the newest row shown.
 * Button listeners are added in Awake, those of the filter and toggle in OnEnable, and the list's
 * subscription in Start.
 */
#include "shell/DebugLogsPanel.h"

#include "engine/base/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"
#include "framework/factories/ScenePoolable.h"

namespace Boltwick::Debuging::UI {

using Halcyra::Core;
using Halcyra::Enums::ObjectsId;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Extensions::FactorySpawnExtenstion;

namespace {

bool Shows(const DebugLog& log, const std::string& filter) {
    // With the filter "shop", "shop ready" shows and "[UI] open" shows only as an Error. Without a
    // filter "[UI] open" shows, and "shop ready" is hidden even as an Error.
    if (!filter.empty())
        return log.Type == Engine::LogType::Error || log.Log.find(filter) != std::string::npos;
    return log.Log.empty() || log.Log.front() == '[';
}

}  // namespace

DebugLogsPanel::DebugLogsPanel(const DebugLogsPanel& other)
    : Panel(other),
      content(other.content),
      filterField(other.filterField),
      isAutoClearToggle(other.isAutoClearToggle),
      removeLastLogButton(other.removeLastLogButton),
      clearLogsButton(other.clearLogsButton),
      minimizeButton(other.minimizeButton),
      maximizedStuff(other.maximizedStuff) {}

void DebugLogsPanel::Awake() {
    Panel::Awake();
    // The callbacks hold this reference beside the plain this pointer and test it first, so a call
    // that comes after the panel is gone does nothing.
    Engine::Ref<Engine::Component> self(this);
    if (auto* button = removeLastLogButton.Get())
        button->OnClick().AddListener([this, self] {
            if (!self) return;
            // The request carries a copy of the record, not its index, because filtered rows and
            // the full list are numbered differently. With no rows a default record is sent.
            EventsExtensions::SendGlobalEvent(this,
                                              DebugRemoveLogEvent{_logs.empty() ? DebugLog{} : _logs.back()});
        });
    if (auto* button = clearLogsButton.Get())
        button->OnClick().AddListener([this, self] {
            if (self) EventsExtensions::SendGlobalEvent(this, DebugClearLogsEvent{});
        });
    if (auto* button = minimizeButton.Get())
        button->OnClick().AddListener([this, self] {
            if (self) _isMinimized.SetValue(!_isMinimized.Value());
        });
}

void DebugLogsPanel::OnEnable() {
    Panel::OnEnable();
    Engine::Ref<Engine::Component> self(this);
    if (auto* field = filterField.Get())
        _filterListener = field->OnEndEdit().AddListener([this, self](const std::string& text) {
            if (self) OnFilterValueChanged(text);
        });
    auto* dataLogs = Core::Get<DataLogs>();
    if (dataLogs == nullptr) return;
    if (auto* toggle = isAutoClearToggle.Get()) {
        _autoClearSubscription = dataLogs->IsAutoClear.Subscribe([this, self](const bool& isOn) {
            // Set without notifying, or a change coming from the data would be sent out again as a
            // new event.
            if (auto* live = self ? isAutoClearToggle.Get() : nullptr) live->SetIsOnWithoutNotify(isOn);
        });
        _toggleListener = toggle->OnValueChanged().AddListener([this, self](bool isOn) {
            if (self) EventsExtensions::SendGlobalEvent(this, DebugSetAutoClearEvent{isOn});
        });
    }
}

void DebugLogsPanel::OnDisable() {
    _autoClearSubscription.Dispose();
    _autoClearSubscription = {};
    if (auto* field = filterField.Get()) field->OnEndEdit().RemoveListener(_filterListener);
    _filterListener = 0;
    // Taken off too, so a panel shown again sends one event per change, not one per showing.
    if (auto* toggle = isAutoClearToggle.Get()) toggle->OnValueChanged().RemoveListener(_toggleListener);
    _toggleListener = 0;
    Panel::OnDisable();
}

void DebugLogsPanel::Start() {
    Panel::Start();
    // Shared ownership keeps the list alive for as long as the panel holds it, even if the Core
    // lets it go. OnDisable leaves it and the count subscription in place.
    if (auto* dataLogs = Core::Get<DataLogs>()) _dataLogs = dataLogs->shared_from_this();
    Engine::Ref<Engine::Component> self(this);
    if (_dataLogs)
        _dataLogs->DebugLogs.ObserveCountChanged()
            .Subscribe([this, self](const int&) {
                if (self) Refresh(_filter);
            })
            .AddTo(gameObject());
    _isMinimized
        .Subscribe([this, self](const bool& isMinimized) {
            if (auto* stuff = self ? maximizedStuff.Get() : nullptr) stuff->SetActive(!isMinimized);
        })
        .AddTo(gameObject());
}

void DebugLogsPanel::OnFilterValueChanged(const std::string& value) {
    // Kept so that a later count change rebuilds the rows with the same filter.
    _filter = value;
    Refresh(_filter);
}

void DebugLogsPanel::Refresh(const std::string& filter) {
    // A line logged while the rows are made lands in the list at once; the rows in the making
    // belong to the records as they were when this refresh began.
    if (_isRefreshing) return;
    _isRefreshing = true;
    // Lowers the flag on every way out, including the early return and an exception; left raised,
    // it would block all later refreshes.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_isRefreshing};
    ::Extensions::PoolablesExtensions::ClearPoolables(_poolables);
    // Cleared before the data check, so without DataLogs the panel ends up empty instead of
    // keeping old records.
    _logs.clear();
    if (!_dataLogs) return;
    // A copy, since spawning a row may log a line and so grow the collection in the middle of the
    // loop.
    const std::vector<DebugLog> records(_dataLogs->DebugLogs.begin(), _dataLogs->DebugLogs.end());
    for (const DebugLog& log : records) {
        if (!Shows(log, filter)) continue;
        auto* row = FactorySpawnExtenstion::Spawn<Boltwick::UI::TextWidget>(this, ObjectsId::DebugTextWidget,
                                                                            content.Get());
        // A record whose row could not be made stays out of _logs as well, which keeps both lists
        // in step.
        if (row == nullptr) continue;
        _poolables.emplace_back(row);
        _logs.push_back(log);
        if (Engine::Text* label = row->Label()) {
            const bool isError = log.Type == Engine::LogType::Error;
            label->SetText(std::string(isError ? ErrorPrefix : "") + " " + log.Log);
            const bool isRed = isError || log.Type == Engine::LogType::Warning;
            label->SetColor(isRed ? Engine::Color::Red() : Engine::Color::White());
        }
    }
    try {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    } catch (...) {
        // Without a content rectangle there is nothing to lay out.
    }
}

}  // namespace Boltwick::Debuging::UI
