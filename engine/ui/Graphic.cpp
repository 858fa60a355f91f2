/*
 * Keeps the layout system informed of how much room images and text want. Changes to a sprite,
 * string, font size or tag setting mark the layout dirty, and the layout then reads the preferred
 * sizes. Image also registers with its sprite while enabled, to hear of new sizes. Text counts
 * characters and lines lazily and caches the counts until the string or tag setting changes.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::OnEnable() {
    Detail::LayoutComponentEnabled(this, Detail::RectLayout::Kind::Graphic);
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    Detail::LayoutComponentDisabled(this);
    // A destroyed graphic told the layout when Destroy was called.
    if (!PendingDestroy()) SetLayoutDirty();
}

void Graphic::SetLayoutDirty() {
    if (auto* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// ---- Image ----

void Image::SetSprite(Sprite* sprite) {
    if (sprite_.Get() == sprite) return;
    // Only an enabled image is registered with its sprite. A disabled one just swaps the
    // reference, and OnEnable registers whichever sprite is set by then.
    if (IsActiveAndEnabled())
        if (Sprite* old = sprite_.Get()) old->RemoveUser(this);
    sprite_ = sprite;
    if (IsActiveAndEnabled() && sprite) sprite->AddUser(this);
    SetLayoutDirty();
}

void Image::OnEnable() {
    if (Sprite* s = sprite_.Get()) s->AddUser(this);
    Graphic::OnEnable();
}

void Image::OnDisable() {
    if (Sprite* s = sprite_.Get()) s->RemoveUser(this);
    Graphic::OnDisable();
}

// NaN fails every comparison, so it is turned into 0 here and not left to the clamp.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
    auto* rt = GetRectTransform();
    Sprite* s = sprite_.Get();
    if (!rt || !s) return;
    // With both anchors at one point, the size delta is the whole size and not an addition to a
    // stretched span.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(s->Size());
}

float Image::PreferredWidth() const { return sprite_ ? sprite_->Size().x : 0.0f; }
float Image::PreferredHeight() const { return sprite_ ? sprite_->Size().y : 0.0f; }

// ---- Text ----

void Text::SetText(std::string text) {
    if (text == text_) return;
    // Must be taken before the text changes, as it may measure the old string.
    Vector2 before = PreferredSize();
    text_ = std::move(text);
    measured_ = false;
    SetLayoutDirtyFrom(before);
}

Vector2 Text::PreferredSize() const {
    return {PreferredWidth(), PreferredHeight()};
}

void Text::SetLayoutDirtyFrom(Vector2 before) {
    Vector2 now = PreferredSize();
    // Bit 1 is width, bit 2 height. At size 14, "abc" to "abcd" grows from 21 to 28 wide and gives
    // 1; "abc" to "abc\nd" only gets taller and gives 2.
    int axes = (now.x != before.x ? 1 : 0) | (now.y != before.y ? 2 : 0);
    if (auto* rt = GetRectTransform()) Detail::MarkLayoutAxes(rt, axes);
}

void Text::SetSupportRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    measured_ = false;
    // Tags are measured or not.
    SetLayoutDirty();
}

void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    Vector2 before = PreferredSize();
    // The cached counts stay valid, since they do not depend on the font size.
    fontSize_ = size;
    SetLayoutDirtyFrom(before);
}

std::string Text::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '<' && i + 1 < text.size()) {
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            bool tagStart = next == '/' || next == '#' || std::isalpha(next);
            // A second '<' before the '>' means the first was plain text: "<a<b>c" becomes "<ac".
            if (tagStart && close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

namespace {
// Counts code points by skipping UTF-8 continuation bytes.
bool IsLead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

void Text::Measure() const {
    if (measured_) return;
    const std::string stripped = richText_ ? StripTags(text_) : std::string();
    const std::string& s = richText_ ? stripped : text_;
    int widest = 0, current = 0, breaks = 0;
    for (char c : s) {
        if (c == '\n') {
            widest = std::max(widest, current);
            current = 0;
            ++breaks;
        } else if (IsLead(c)) {
            ++current;
        }
    }
    // The last line has no '\n' after it, so it is compared here.
    widestLine_ = std::max(widest, current);
    // Tests the unstripped text: "<b></b>" counts as one line of width 0, and "a\n" as two lines.
    lineCount_ = text_.empty() ? 0 : 1 + breaks;
    measured_ = true;
}

int Text::WidestLineLength() const {
    Measure();
    return widestLine_;
}

int Text::LineCount() const {
    Measure();
    return lineCount_;
}

float Text::PreferredWidth() const {
    return static_cast<float>(WidestLineLength()) * static_cast<float>(fontSize_) * kCharacterWidthPerFontSize;
}

float Text::PreferredHeight() const {
    return static_cast<float>(LineCount()) * static_cast<float>(fontSize_) * kLineHeightPerFontSize;
}

}  // namespace Engine
