/*
 * Turns the sections from UIModule::CollectSections into a flat list of entries, then into text.
 * For each section, Entries first groups the visible texts by the widget they belong to, then
 * builds an entry per recognised component while noting which texts a widget has taken over, and
 * lastly copies the entries out without those texts. Line formats one entry, and Describe and
 * Print both run Entries afresh and add the indentation.
 */
#include "engine/ui/UITextView.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/base/Application.h"
#include "engine/core/Camera.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIModule.h"

namespace Engine {
namespace {

const char* ModeName(RenderMode m) {
    switch (m) {
        case RenderMode::ScreenSpaceOverlay: return "overlay";
        case RenderMode::ScreenSpaceCamera: return "camera";
        case RenderMode::WorldSpace: return "world";
    }
    // Reached only for a value outside the enumerators.
    return "overlay";
}

// Keeps an entry on one line: a line break becomes a backslash and an n, while quotes and
// backslashes get a backslash in front, so the end of the quoted text stays unambiguous.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Some part of the rectangle lies on the screen (and in front of the camera).
bool OnScreen(const RectTransform* rt, const Camera* cam) {
    if (!rt) return false;
    // Starting from inverted infinities lets the first corner set all four bounds.
    float minX = Mathf::Infinity, minY = Mathf::Infinity, maxX = -Mathf::Infinity, maxY = -Mathf::Infinity;
    for (const Vector3& corner : rt->WorldCorners()) {
        Vector2 p;
        if (cam) {
            Vector3 s = cam->WorldToScreenPoint(corner);
            // One corner behind the camera rejects the whole rectangle, because its projected
            // point could not be used for the bounds.
            if (s.z < 0) return false;
            p = {s.x, s.y};
        } else {
            // Without a camera, world coordinates are taken as screen pixels.
            p = {corner.x, corner.y};
        }
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    float w = static_cast<float>(Application::ScreenWidth()), h = static_cast<float>(Application::ScreenHeight());
    // Tests the bounding box of the corners, edges included: on a screen 800 wide, a box starting
    // at x = 800 still counts and one starting at 801 does not.
    return maxX >= 0 && minX <= w && maxY >= 0 && minY <= h;
}

std::string Enabled(const Selectable* s) { return s->IsEffectivelyInteractable() ? "enabled" : "disabled"; }

// The nearest selectable going up from the object, so a text inside nested widgets counts for the
// innermost one.
Selectable* OwnerOf(const SceneObject* o) { return o->GetComponentInParent<Selectable>(); }

}  // namespace

std::vector<UIViewEntry> UITextView::Entries() {
    std::vector<UIViewEntry> out;
    for (auto& section : UIModule::CollectSections()) {
        // Taken before the push, so it is the index the canvas entry is about to get; the
        // section's widgets carry the same number.
        int canvasIndex = static_cast<int>(out.size());
        Canvas* canvas = section.canvas;
        out.push_back({"canvas", canvas->gameObject()->Path(), "",
                       fmt::format("{} order={}", ModeName(canvas->EffectiveRenderMode()),
                                   canvas->EffectiveSortingOrder()),
                       canvasIndex});

        // Visible texts of this canvas and the widget each belongs to.
        std::map<const Selectable*, std::vector<const Text*>> owned;
        auto visible = [&](const UIModule::Node& node, const Component* c) {
            return node.alpha > 0 && c->IsActiveAndEnabled() &&
                   OnScreen(dynamic_cast<RectTransform*>(node.object->transform()), section.camera);
        };
        // A separate pass, because a widget usually precedes its label in the node order and needs
        // the label when its own entry is built. Only this section's nodes are searched, so a text
        // under a nested canvas that overrides sorting is not found as the label of a widget
        // outside it.
        for (auto& node : section.nodes)
            for (auto* t : node.object->GetComponents<Text>())
                if (!t->GetText().empty() && visible(node, t))
                    if (Selectable* s = OwnerOf(node.object)) owned[s].push_back(t);
        std::vector<const Text*> absorbed;
        // Returns the first owned text and marks texts as absorbed: every one with all set,
        // otherwise just the first. A button owning "Play" and "New" thus shows "Play" as its
        // label, and "New" keeps a line of its own. As only visible widgets get here, the texts of
        // a disabled widget component stay listed.
        auto labelOf = [&](const Selectable* s, bool all) {
            auto it = owned.find(s);
            if (it == owned.end() || it->second.empty()) return std::string();
            if (all)
                absorbed.insert(absorbed.end(), it->second.begin(), it->second.end());
            else
                absorbed.push_back(it->second.front());
            return it->second.front()->GetText();
        };

        std::vector<UIViewEntry> widgets;
        std::vector<const Text*> widgetText;
        for (auto& node : section.nodes) {
            std::string path = node.object->Path();
            for (auto& comp : node.object->Components()) {
                Component* c = comp.get();
                if (!visible(node, c)) continue;
                // Keeps widgetText parallel to widgets: null for anything but a text, and popped
                // again below when the component yields no entry. A new branch must push exactly
                // one widget, or the indices drift apart.
                widgetText.push_back(dynamic_cast<const Text*>(c));
                if (auto* b = dynamic_cast<Button*>(c)) {
                    widgets.push_back({"button", path, labelOf(b, false), Enabled(b), canvasIndex});
                } else if (auto* t = dynamic_cast<Toggle*>(c)) {
                    widgets.push_back({"toggle", path, labelOf(t, false),
                                       std::string(t->IsOn() ? "on " : "off ") + Enabled(t), canvasIndex});
                } else if (auto* s = dynamic_cast<Slider*>(c)) {
                    // Called only to absorb the slider's first text; the entry itself leaves Text
                    // empty.
                    labelOf(s, false);
                    widgets.push_back({"slider", path, "", fmt::format("value={:g} {}", s->Value(), Enabled(s)),
                                       canvasIndex});
                } else if (auto* f = dynamic_cast<InputField*>(c)) {
                    labelOf(f, true);
                    widgets.push_back({"input", path, f->DisplayedText(), Enabled(f), canvasIndex});
                } else if (auto* d = dynamic_cast<Dropdown*>(c)) {
                    labelOf(d, true);
                    std::string caption;
                    // A value outside the options leaves the caption empty instead of indexing
                    // past the list.
                    if (d->Value() >= 0 && d->Value() < static_cast<int>(d->Options().size()))
                        caption = d->Options()[static_cast<size_t>(d->Value())].Text;
                    widgets.push_back(
                        {"dropdown", path, caption, fmt::format("value={} {}", d->Value(), Enabled(d)), canvasIndex});
                } else if (dynamic_cast<Joystick*>(c)) {
                    widgets.push_back({"joystick", path, "", "", canvasIndex});
                } else if (auto* p = dynamic_cast<ColorPicker*>(c)) {
                    Color k = p->CurrentColor();
                    widgets.push_back({"colorpicker", path, "",
                                       fmt::format("color=({:g}, {:g}, {:g}, {:g})", k.r, k.g, k.b, k.a), canvasIndex});
                } else if (auto* t = dynamic_cast<Text*>(c); t && !t->GetText().empty()) {
                    widgets.push_back({"text", path, t->GetText(), "", canvasIndex});
                } else {
                    widgetText.pop_back();
                }
            }
        }
        // Filtering waits until absorbed is complete, since a text component may come before the
        // widget component that claims it on the same object.
        for (size_t i = 0; i < widgets.size(); ++i) {
            // Texts that are part of a widget are shown on its line.
            const Text* t = widgetText[i];
            if (t && std::find(absorbed.begin(), absorbed.end(), t) != absorbed.end()) continue;
            out.push_back(std::move(widgets[i]));
        }
    }
    return out;
}

std::string UITextView::Line(const UIViewEntry& e) {
    std::string line = e.Kind + " " + Quote(e.Path);
    // These kinds print their text even when it is empty, as a pair of quotes, so the fields after
    // it keep their position.
    bool hasText = e.Kind == "button" || e.Kind == "toggle" || e.Kind == "input" || e.Kind == "dropdown" ||
                   e.Kind == "text";
    if (hasText) line += " " + Quote(e.Text);
    if (!e.State.empty()) line += " " + e.State;
    return line;
}

std::string UITextView::Describe() {
    std::string out;
    for (auto& e : Entries()) {
        if (e.Kind != "canvas") out += "  ";
        out += Line(e);
        out += '\n';
    }
    return out;
}

void UITextView::Print() {
    for (auto& e : Entries()) Log::PrintLine((e.Kind == "canvas" ? "" : "  ") + Line(e));
}

}  // namespace Engine
