#pragma once
// What a canvas draws: the Graphic base (colour, raycast target), Image and Text.
// Text keeps its string exactly as set, rich-text tags included (" <sprite index=0>",
// "<size=45>...</size>"); StripTags gives what is measured.
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Alignment of text in its rectangle and of children in a layout group.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Graphic : public UIBehaviour {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Whether pointer events can hit it ("catches touches"). On by default.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // Sizes the layout system asks for; 0 when the graphic has no natural size.
    virtual float PreferredWidth() const { return 0; }
    virtual float PreferredHeight() const { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Asks the enclosing layout, if any, to place things again at the end of the frame.
    void SetLayoutDirty();

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

class Image : public Graphic {
public:
    // How the sprite fills the rectangle; only Filled uses the fill amount.
    enum class Type { Simple, Sliced, Tiled, Filled };

    Image() = default;
    Image(const Image&) = default;

    // May be null (a plain coloured rectangle).
    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite);
    void SetSprite(const std::shared_ptr<Sprite>& sprite) { SetSprite(sprite.get()); }
    // Clamped to 0..1 on set; 1 by default.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }
    // The rectangle takes the sprite's size; nothing without a sprite.
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // Engine-internal: the sprite shown took a new size.
    void SpriteResized() { SetLayoutDirty(); }

protected:
    // While enabled, the image hears of its sprite's new sizes.
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Sprite> sprite_;
    float fillAmount_ = 1.0f;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
};

class Text : public Graphic {
public:
    // The fixed metric that makes layouts deterministic: every character is half the font size
    // wide, every line one font size high.
    static constexpr float kCharacterWidthPerFontSize = 0.5f;
    static constexpr float kLineHeightPerFontSize = 1.0f;

    Text() = default;
    Text(const Text&) = default;

    // The string exactly as set; tags are stored, compared and returned as typed.
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // 14 by default; values below 1 are taken as 1.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool value);

    // The text without rich-text tags: a '<' that starts a tag name ('/', '#' or a letter
    // follows it) up to the next '>'. Anything else, a lone '<' included, is kept.
    static std::string StripTags(std::string_view text);
    // Characters (code points) of the widest line and the number of lines ('\n' separates), of
    // the stripped text when rich text is on.
    int WidestLineLength() const;
    int LineCount() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    // A new text or font asks the layout again on the axes where the preferred size moved.
    void SetLayoutDirtyFrom(Vector2 before);
    Vector2 PreferredSize() const;
    // Measures the text once per text and rich-text setting; layouts ask for it often.
    void Measure() const;

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    mutable bool measured_ = false;
    mutable int widestLine_ = 0;
    mutable int lineCount_ = 0;
};

}  // namespace Engine
