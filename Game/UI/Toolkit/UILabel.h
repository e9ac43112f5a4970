#pragma once
// UILabel: the text element of every game screen, on the toolkit's widget
// base. The base owns size, pivot, anchors, colour, depth and the panel;
// the label owns the text, its font and layout settings, and turns the text
// into glyph geometry through the toolkit's text layout (KiteText).
//
//   label->SetText(Localization::Get(NewString("title")));
//   label->SetFontSize(32);                       // clamped to 0..256
//   label->SetOverflowMethod(UILabel::ResizeFreely); // one log line on a change
//
// A stored overflow value 1 behaves as (and reads back as) resize height.
// Text is laid out again only when a setting or the widget's size changed.
// Every label carries a LanguageFontSwitcher, so its font follows the
// language.

#include "Kits/Kite/Controls/IKiteTextTarget.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstdint>

namespace Kite
{
class UIFont;
}

namespace Game
{
class UILabel : public Kite::ToolkitWidget, public Kite::IKiteTextTarget
{
    VORPEX_CLASS(UILabel, Kite::ToolkitWidget)
public:
    enum Overflow : int32_t
    {
        ShrinkContent = 0,
        ClampContent = 1, // stored by old data; behaves as ResizeHeight
        ResizeFreely = 2,
        ResizeHeight = 3,
    };
    enum Effect : int32_t
    {
        kEffectNone = 0,
        kEffectShadow = 1,
        kEffectOutline = 2,
        kEffectOutline8 = 3,
    };
    enum Crispness : int32_t
    {
        kCrispNever = 0,
        kCrispOnDesktop = 1,
        kCrispAlways = 2,
    };
    static constexpr int32_t kMaxFontSize = 256;
    static constexpr int32_t kDefaultFontSize = 16;
    // The size the resize modes lay out in when a side is free.
    static constexpr int32_t kUnbounded = 1000000;
    static constexpr int32_t kNaturalProbe = 100000;
    // The caret keys of the key query, and how far home and end look.
    static constexpr int32_t kKeyUp = 273;
    static constexpr int32_t kKeyDown = 274;
    static constexpr int32_t kKeyHome = 278;
    static constexpr int32_t kKeyEnd = 279;
    static constexpr float kKeyJump = 1000.0f;

    void ManagedConstructor() override;

    // --- Text -------------------------------------------------------------------
    System::String* get_text() override { return mText; }
    void set_text(System::String* value) override { SetText(value); }
    void SetText(System::String* value);
    System::String* get_processedText();
    NuvraEngine::Vector2 get_printedSize();
    NuvraEngine::Color get_color() override { return get_Color(); }
    void set_color(NuvraEngine::Color value) override { set_Color(value); }

    // --- Fonts ------------------------------------------------------------------
    NuvraEngine::Font* GetDynamicFont();
    void SetDynamicFont(NuvraEngine::Font* font);
    Kite::UIFont* get_bitmapFont() const { return mFont; }
    void set_bitmapFont(Kite::UIFont* font);
    NuvraEngine::Object* get_ambiguousFont();
    void set_ambiguousFont(NuvraEngine::Object* font);
    int32_t get_fontSize() const { return mFontSize; }
    void SetFontSize(int32_t value);
    int32_t get_defaultFontSize();
    NuvraEngine::FontStyle get_fontStyle() const { return mFontStyle; }
    void SetFontStyle(NuvraEngine::FontStyle value);
    bool get_keepCrisp();
    bool get_isValid();

    // --- Layout -----------------------------------------------------------------
    int32_t get_overflowMethod() const { return mOverflow == ClampContent ? ResizeHeight : mOverflow; }
    // With its log line; every change the label makes goes through here.
    void SetOverflowMethod(int32_t value);
    // The overflow setting as the panels set it, without and with the log line.
    void SetIntSetting(int32_t value);
    void SetIntSettingLogged(int32_t value) { SetOverflowMethod(value); }
    int32_t get_alignment() const { return mAlignment; }
    void set_alignment(int32_t value);
    int32_t get_maxLineCount() const { return mMaxLineCount; }
    void set_maxLineCount(int32_t value);
    bool get_multiLine() const { return mMaxLineCount != 1; }
    void set_multiLine(bool value);
    bool get_supportEncoding() const { return mEncoding; }
    void set_supportEncoding(bool value);
    int32_t get_symbolStyle() const { return mSymbols; }
    void set_symbolStyle(int32_t value);
    int32_t get_spacingX() const { return mSpacingX; }
    void set_spacingX(int32_t value);
    int32_t get_spacingY() const { return mSpacingY; }
    void set_spacingY(int32_t value);
    void set_floatSpacingX(float value);
    void set_floatSpacingY(float value);
    void set_useFloatSpacing(bool value);
    float get_effectiveSpacingX() const { return mUseFloatSpacing ? mFloatSpacingX : static_cast<float>(mSpacingX); }
    float get_effectiveSpacingY() const { return mUseFloatSpacing ? mFloatSpacingY : static_cast<float>(mSpacingY); }
    bool get_shrinkToFit() const { return mOverflow == ShrinkContent; }
    void set_shrinkToFit(bool value);

    // --- Effects and colour ------------------------------------------------------
    int32_t get_effectStyle() const { return mEffectStyle; }
    void set_effectStyle(int32_t value);
    NuvraEngine::Color get_effectColor() const { return mEffectColor; }
    void set_effectColor(NuvraEngine::Color value);
    NuvraEngine::Vector2 get_effectDistance() const { return mEffectDistance; }
    void set_effectDistance(NuvraEngine::Vector2 value);
    bool get_applyGradient() const { return mApplyGradient; }
    void set_applyGradient(bool value);
    void set_gradientTop(NuvraEngine::Color value);
    void set_gradientBottom(NuvraEngine::Color value);

    // --- Widget base overrides ---------------------------------------------------
    NuvraEngine::Object* get_material() override;
    void set_material(NuvraEngine::Object* value);
    NuvraEngine::Object* get_mainTexture() override;
    NuvraEngine::Vector4 get_DrawingDimensions() override;
    void MakePixelPerfect() override;
    void AssumeNaturalSize();
    void OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                Kite::KiteList<NuvraEngine::Color32>* cols) override;
    bool get_CallsPostFill() override { return true; }
    // Mark-as-changed: the text is laid out again before its next use.
    void MarkAsChanged();
    // The anchor hook: a label held on both sides of a free axis shrinks instead.
    void OnAnchor();
    void UpgradeFromLegacy();

    // --- Text layout -------------------------------------------------------------
    void ProcessText(bool legacy, bool full);
    void ProcessAndRequest();
    // Copies the label's settings into the shared text layout.
    void UpdateTextSettings();
    // Moves the vertices from start on by the pivot offset; answers the move.
    NuvraEngine::Vector2 ApplyOffset(Kite::KiteList<NuvraEngine::Vector3>* verts, int32_t start);
    void ApplyShadow(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                     Kite::KiteList<NuvraEngine::Color32>* cols, int32_t start, int32_t end, float x, float y);

    // --- Text target ---------------------------------------------------------------
    int32_t GetCharacterAtPosition(NuvraEngine::Vector3 worldPosition, bool precise) override;
    int32_t CharacterIndexForKey(int32_t currentIndex, int32_t key) override;
    void FillCaretAndSelection(int32_t start, int32_t end, Kite::KiteList<NuvraEngine::Vector3>* caret,
                               Kite::KiteList<NuvraEngine::Vector3>* highlight, NuvraEngine::Color caretColor,
                               NuvraEngine::Color highlightColor) override;

    // --- Text queries --------------------------------------------------------------
    // The word or link round a character index; null outside the text.
    System::String* WordAtIndex(int32_t characterIndex);
    System::String* WordAtPosition(NuvraEngine::Vector3 worldPosition);
    System::String* LinkAtIndex(int32_t characterIndex);
    System::String* LinkAtPosition(NuvraEngine::Vector3 worldPosition);
    // How many leading characters must go for one line of text to fit.
    int32_t GetLeadingOverflow(System::String* text);
    // Wraps text into the label's width and the given height; false when cut.
    bool TryWrap(System::String* text, System::String*& wrapped, int32_t regionHeight = kUnbounded);
    // Change callbacks: the current progress bar's value or percent, or the
    // current popup list's selection, as the text.
    void ShowProgressValue();
    void ShowProgressPercent();
    void ShowPopupSelection();
    static constexpr const char* kLinkOpening = "[url=";
    static constexpr const char* kLinkTextEnd = "]";
    static constexpr const char* kLinkClosing = "[/url]";
    static constexpr const char* kPercentSuffix = "%";

    // --- Messages ------------------------------------------------------------------
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void OnDestroy();
    // The flow controller's language-changed event and the localisation broadcast.
    static void OnLanguageChanged();
    void OnLocalize();
    // A dynamic font's texture started over: every label on it asks for its
    // characters again and rebuilds its geometry.
    static void OnFontChanged(NuvraEngine::Font* font);

    // Serialized, in this order.
    int32_t mCrispness;
    NuvraEngine::Font* mTrueTypeFont;
    Kite::UIFont* mFont;
    System::String* mText;
    int32_t mFontSize;
    NuvraEngine::FontStyle mFontStyle;
    int32_t mAlignment;
    bool mEncoding;
    int32_t mMaxLineCount;
    int32_t mEffectStyle;
    NuvraEngine::Color mEffectColor;
    int32_t mSymbols;
    NuvraEngine::Vector2 mEffectDistance;
    int32_t mOverflow;
    NuvraEngine::Object* mMaterial;
    bool mApplyGradient;
    NuvraEngine::Color mGradientTop;
    NuvraEngine::Color mGradientBottom;
    int32_t mSpacingX;
    int32_t mSpacingY;
    bool mUseFloatSpacing;
    float mFloatSpacingX;
    float mFloatSpacingY;
    bool mShrinkToFit;
    int32_t mMaxLineWidth;
    int32_t mMaxLineHeight;
    float mLineWidth;
    bool mMultiline;

    // Run time.
    NuvraEngine::Font* mActiveTTF;
    float mDensity;
    bool shouldBeProcessed;
    System::String* mProcessedText;
    bool mPremultiply;
    NuvraEngine::Vector2 mCalculatedSize;
    float mScale;
    int32_t mFinalFontSize;
    int32_t mLastWidth;
    int32_t mLastHeight;

    // Every initialised label.
    static Kite::KiteList<UILabel*>* mList;
    static bool mTexRebuildAdded;

private:
    bool UsesPackedFont();
    bool UsesPremultipliedFont();
    float CurrentDensity();
    void SetOverflowValue(int32_t value, bool logged);
};
} // namespace Game
