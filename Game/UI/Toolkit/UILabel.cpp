/*
 * Turns a string and its font settings into wrapped text, a size and glyph vertices. Setters
 * record a change and raise shouldBeProcessed; ProcessText then wraps the text, at once or when a
 * getter next needs it, and may resize the widget by its overflow mode. OnFill prints the
 * processed text and builds shadow or outline copies around it. Layout, drawing and position
 * queries share the static settings of KiteText, so they fill them with UpdateTextSettings before
 * use and release the fonts with ClearFonts afterwards. A static list of enabled labels lets font
 * texture and language changes reach them.
 */
#include "Game/UI/Toolkit/UILabel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/UI/Toolkit/LanguageFontSwitcher.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Text/KiteText.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Game
{
using Kite::KiteList;
using Kite::KiteText;
using NuvraEngine::Color;
using NuvraEngine::Color32;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

// The enabled labels: OnEnable adds, OnDisable removes. Read it through Labels(), which creates it
// on first use.
KiteList<UILabel*>* UILabel::mList = nullptr;
// Shared by all labels, so that the static font handler is registered once and not once per label.
bool UILabel::mTexRebuildAdded = false;

namespace
{
// The log line of an overflow change: this prefix and the value's name.
constexpr const char* kOverflowLogPrefix = "UILabel overflow method: ";
// Indexed by the overflow value itself, so the order here has to follow those values.
constexpr const char* kOverflowNames[] = {"ShrinkContent", "ClampContent", "ResizeFreely", "ResizeHeight"};

bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

bool IsEmpty(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

KiteList<UILabel*>* Labels()
{
    if (UILabel::mList == nullptr)
        UILabel::mList = Nuvra::Vorpex::New<KiteList<UILabel*>>();
    return UILabel::mList;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, unlike RoundEven, which gives 2 and -2.
int32_t RoundToInt(float value)
{
    return static_cast<int32_t>(std::lround(value));
}

// Halves to even, the default rounding mode.
float RoundEven(float value)
{
    return std::nearbyint(value);
}

// Not clamped: a t outside 0 to 1 extrapolates.
float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

// Scales the colour channels by alpha and keeps alpha: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0,
// 0.5).
Color Premultiplied(Color colour)
{
    return Color(colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a);
}

Color32 ToBytes(Color colour)
{
    // The clamp has to come before the cast, since a channel above 1 would not fit a byte. 0.5
    // becomes 127.5 and rounds to 128.
    auto byte = [](float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); };
    return Color32(byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a));
}

// A null object, one that is not a material, or a material without a live shader all count as not
// containing the fragment.
bool ShaderNameContains(NuvraEngine::Object* material, const char* fragment)
{
    auto* asMaterial = dynamic_cast<NuvraEngine::Material*>(material);
    if (!IsLive(asMaterial))
        return false;
    NuvraEngine::Shader* shader = asMaterial->get_shader();
    if (!IsLive(shader))
        return false;
    const std::string name = Nuvra::Vorpex::StringToUtf8(shader->get_name()).c_str();
    return name.find(fragment) != std::string::npos;
}
} // namespace

void UILabel::ManagedConstructor()
{
    // The base sets its defaults first, so the values below are the ones that stand.
    ToolkitWidget::ManagedConstructor();
    mCrispness = kCrispOnDesktop;
    mText = Nuvra::Vorpex::NewString("");
    mFontSize = kDefaultFontSize;
    mFontStyle = NuvraEngine::FontStyle::Normal;
    mAlignment = KiteText::kAlignAutomatic;
    mEncoding = true;
    mMaxLineCount = 0;
    mEffectStyle = kEffectNone;
    mEffectColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    mSymbols = KiteText::kSymbolsNormal;
    mEffectDistance = Vector2(1.0f, 1.0f);
    mOverflow = ShrinkContent;
    mGradientTop = Color(1.0f, 1.0f, 1.0f, 1.0f);
    mGradientBottom = Color(0.7f, 0.7f, 0.7f, 1.0f);
    mMultiline = true;
    mDensity = 1.0f;
    // Starts raised, so the first read of the text or the size runs the layout.
    shouldBeProcessed = true;
    mScale = 1.0f;
}

// --- Text ----------------------------------------------------------------------------

void UILabel::SetText(System::String* value)
{
    bool changedText = false;
    // Null and empty count as the same text: going from one to the other stores nothing and causes
    // no layout, and clearing a label stores an empty string instead of null.
    if (!TextEquals(mText, value))
    {
        if (IsEmpty(value))
        {
            if (!IsEmpty(mText))
            {
                mText = Nuvra::Vorpex::NewString("");
                changedText = true;
            }
        }
        else
        {
            mText = value;
            changedText = true;
        }
    }
    if (changedText)
    {
        // Marked before processing, so that a label without a font, for which ProcessAndRequest
        // does nothing, still gets its layout once it has one.
        MarkAsChanged();
        ProcessAndRequest();
    }
    // Runs even when the text stayed the same, so setting the same text again refits the collider.
    if (autoResizeBoxCollider && get_isActiveAndEnabled())
        ResizeCollider();
}

System::String* UILabel::get_processedText()
{
    // Width and height can change without any setter of this class, so they are compared with
    // those of the last read. They are stored before ProcessText runs; if that resizes the label,
    // the next read sees a difference and processes once more.
    if (mLastWidth != width || mLastHeight != height)
    {
        mLastWidth = width;
        mLastHeight = height;
        shouldBeProcessed = true;
    }
    if (shouldBeProcessed)
        ProcessText(false, true);
    return mProcessedText;
}

Vector2 UILabel::get_printedSize()
{
    if (shouldBeProcessed)
        ProcessText(false, true);
    return mCalculatedSize;
}

// --- Fonts -----------------------------------------------------------------------------

NuvraEngine::Font* UILabel::GetDynamicFont()
{
    // The directly assigned font wins; otherwise the resolved bitmap font may forward a dynamic
    // one. Null means that the glyphs can only come from a bitmap font.
    if (IsLive(mTrueTypeFont))
        return mTrueTypeFont;
    if (IsLive(mFont))
    {
        NuvraEngine::Font* forwarded = mFont->get_Resolved()->get_DynamicFont();
        if (IsLive(forwarded))
            return forwarded;
    }
    return nullptr;
}

void UILabel::SetDynamicFont(NuvraEngine::Font* font)
{
    // A null or destroyed font is ignored, so this setter cannot clear the font.
    if (!IsLive(font) || mTrueTypeFont == font)
        return;
    mActiveTTF = nullptr;
    // The label leaves its panel while the old font is still set, because get_material and
    // get_mainTexture answer from the font fields.
    RemoveFromPanel();
    MarkChanged();
    shouldBeProcessed = true;
    mTrueTypeFont = font;
    // Only one of the two font fields stays set; the bitmap setter clears the other one in the
    // same way.
    mFont = nullptr;
    mActiveTTF = font;
    ProcessAndRequest();
    if (IsLive(mActiveTTF))
        MarkChanged();
}

// Like the dynamic setter it ignores null and drops the other font kind, but it only marks the
// label: the layout waits for the next read.
void UILabel::set_bitmapFont(Kite::UIFont* font)
{
    if (!IsLive(font) || mFont == font)
        return;
    RemoveFromPanel();
    mTrueTypeFont = nullptr;
    mFont = font;
    MarkAsChanged();
}

// The bitmap font goes first here, while GetDynamicFont and get_defaultFontSize look at the
// dynamic font first. The setters keep just one of them set, so the order matters only for values
// that came in another way.
NuvraEngine::Object* UILabel::get_ambiguousFont()
{
    if (IsLive(mFont))
        return mFont;
    return mTrueTypeFont;
}

void UILabel::set_ambiguousFont(NuvraEngine::Object* font)
{
    // An object of neither font type casts to null and is then ignored by SetDynamicFont.
    if (auto* bitmap = dynamic_cast<Kite::UIFont*>(font))
        set_bitmapFont(bitmap);
    else
        SetDynamicFont(dynamic_cast<NuvraEngine::Font*>(font));
}

void UILabel::SetFontSize(int32_t value)
{
    // Clamped before the comparison, so an out-of-range value that lands on the current size
    // causes no work.
    value = std::clamp(value, 0, kMaxFontSize);
    if (mFontSize == value)
        return;
    mFontSize = value;
    MarkChanged();
    shouldBeProcessed = true;
    ProcessAndRequest();
}

// The size that layout starts from. With a bitmap font it is the font's own size, and mFontSize
// enters later as a scale: default 32 and mFontSize 24 print at 0.75.
int32_t UILabel::get_defaultFontSize()
{
    if (IsLive(mTrueTypeFont))
        return mFontSize;
    if (IsLive(mFont))
        return mFont->get_Resolved()->get_defaultSize();
    return kDefaultFontSize;
}

void UILabel::SetFontStyle(NuvraEngine::FontStyle value)
{
    if (mFontStyle == value)
        return;
    mFontStyle = value;
    MarkChanged();
    shouldBeProcessed = true;
    ProcessAndRequest();
}

bool UILabel::get_keepCrisp()
{
    // Only kCrispAlways with a dynamic font counts; the constructor's kCrispOnDesktop gives false
    // here.
    return IsLive(GetDynamicFont()) && mCrispness == kCrispAlways;
}

bool UILabel::get_isValid()
{
    return IsLive(mFont) || IsLive(mTrueTypeFont);
}

bool UILabel::UsesPackedFont()
{
    return IsLive(mFont) && mFont->get_UsesPackedFontShader();
}

bool UILabel::UsesPremultipliedFont()
{
    return IsLive(mFont) && mFont->get_UsesPremultipliedAlphaShader();
}

// --- Layout settings ---------------------------------------------------------------------

void UILabel::SetOverflowValue(int32_t value, bool logged)
{
    // The early return also keeps an unchanged value out of the log.
    if (mOverflow == value)
        return;
    if (logged)
    {
        // A value outside the table is logged as its number: 2 ends the line with ResizeFreely, 7
        // with 7. It is stored either way.
        const bool named = value >= 0 && value < static_cast<int32_t>(std::size(kOverflowNames));
        const std::string line =
            std::string(kOverflowLogPrefix) + (named ? kOverflowNames[value] : std::to_string(value));
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
    }
    mOverflow = value;
    MarkChanged();
    // No layout runs here. MakePixelPerfect relies on that, as it switches the mode for one pass
    // and sets it again afterwards.
    shouldBeProcessed = true;
}

void UILabel::SetOverflowMethod(int32_t value)
{
    SetOverflowValue(value, true);
}

// Same effect as SetOverflowMethod, without the log line.
void UILabel::SetIntSetting(int32_t value)
{
    SetOverflowValue(value, false);
}

void UILabel::set_alignment(int32_t value)
{
    if (mAlignment == value)
        return;
    mAlignment = value;
    MarkChanged();
    shouldBeProcessed = true;
    ProcessAndRequest();
}

void UILabel::set_maxLineCount(int32_t value)
{
    if (mMaxLineCount == value)
        return;
    // Negative counts become 0, the value that set_multiLine uses for a label with more than one
    // line.
    mMaxLineCount = std::max(value, 0);
    MarkChanged();
    shouldBeProcessed = true;
    // The line limit changes the room that the text needs, so a shrinking label is measured again
    // at once; in the other modes the raised flag is enough.
    if (mOverflow == ShrinkContent)
        MakePixelPerfect();
}

void UILabel::set_multiLine(bool value)
{
    set_maxLineCount(value ? 0 : 1);
}

void UILabel::set_supportEncoding(bool value)
{
    if (mEncoding == value)
        return;
    mEncoding = value;
    MarkChanged();
    shouldBeProcessed = true;
}

void UILabel::set_symbolStyle(int32_t value)
{
    if (mSymbols == value)
        return;
    mSymbols = value;
    MarkChanged();
    shouldBeProcessed = true;
}

void UILabel::set_spacingX(int32_t value)
{
    if (mSpacingX == value)
        return;
    mSpacingX = value;
    MarkAsChanged();
}

void UILabel::set_spacingY(int32_t value)
{
    if (mSpacingY == value)
        return;
    mSpacingY = value;
    MarkAsChanged();
}

void UILabel::set_floatSpacingX(float value)
{
    // The tolerance grows with the value but not below one millionth: at 0.5 it is 0.000001, at
    // 100 it is 0.0001. Smaller differences cause no new layout.
    if (std::fabs(mFloatSpacingX - value) <= 1e-6f * std::max(1.0f, std::fabs(value)))
        return;
    mFloatSpacingX = value;
    MarkAsChanged();
}

void UILabel::set_floatSpacingY(float value)
{
    if (std::fabs(mFloatSpacingY - value) <= 1e-6f * std::max(1.0f, std::fabs(value)))
        return;
    mFloatSpacingY = value;
    MarkAsChanged();
}

void UILabel::set_useFloatSpacing(bool value)
{
    if (mUseFloatSpacing == value)
        return;
    mUseFloatSpacing = value;
    MarkChanged();
    shouldBeProcessed = true;
}

void UILabel::set_shrinkToFit(bool value)
{
    // Only true acts. False does not say which of the other modes to use, so the current one
    // stays.
    if (value)
        SetOverflowMethod(ShrinkContent);
}

// --- Effects and colour --------------------------------------------------------------------

void UILabel::set_effectStyle(int32_t value)
{
    if (mEffectStyle == value)
        return;
    mEffectStyle = value;
    MarkChanged();
    shouldBeProcessed = true;
}

void UILabel::set_effectColor(Color value)
{
    if (mEffectColor == value)
        return;
    mEffectColor = value;
    // With no effect set the colour is not drawn, so storing it is enough; set_effectStyle marks
    // the label when an effect is turned on.
    if (mEffectStyle != kEffectNone)
    {
        MarkChanged();
        shouldBeProcessed = true;
    }
}

void UILabel::set_effectDistance(Vector2 value)
{
    if (mEffectDistance == value)
        return;
    mEffectDistance = value;
    MarkChanged();
    shouldBeProcessed = true;
}

void UILabel::set_applyGradient(bool value)
{
    if (mApplyGradient == value)
        return;
    mApplyGradient = value;
    MarkAsChanged();
}

void UILabel::set_gradientTop(Color value)
{
    if (mGradientTop == value)
        return;
    mGradientTop = value;
    // The gradient colours are seen only while the gradient is on, and set_applyGradient marks the
    // label when it is turned on.
    if (mApplyGradient)
        MarkAsChanged();
}

void UILabel::set_gradientBottom(Color value)
{
    if (mGradientBottom == value)
        return;
    mGradientBottom = value;
    if (mApplyGradient)
        MarkAsChanged();
}

// --- Widget base overrides -----------------------------------------------------------------

NuvraEngine::Object* UILabel::get_material()
{
    // An explicit material overrides the bitmap font's, which goes before the dynamic font's.
    if (IsLive(mMaterial))
        return mMaterial;
    if (IsLive(mFont))
        return mFont->get_Material();
    NuvraEngine::Font* font = GetDynamicFont();
    return IsLive(font) ? font->get_material() : nullptr;
}

void UILabel::set_material(NuvraEngine::Object* value)
{
    if (mMaterial == value)
        return;
    // The panel is left before the material changes and the label is marked after. Null is
    // accepted and returns get_material to the font.
    RemoveFromPanel();
    mMaterial = value;
    MarkAsChanged();
}

NuvraEngine::Object* UILabel::get_mainTexture()
{
    // With a bitmap font its texture is used even if an explicit material is set.
    if (IsLive(mFont))
        return mFont->get_Texture();
    auto* material = dynamic_cast<NuvraEngine::Material*>(get_material());
    return IsLive(material) ? material->get_mainTexture() : nullptr;
}

Vector4 UILabel::get_DrawingDimensions()
{
    // Processing can change width and height in the resizing modes, so it must run before the base
    // computes from them.
    if (shouldBeProcessed)
        ProcessText(false, true);
    return ToolkitWidget::get_DrawingDimensions();
}

void UILabel::MarkAsChanged()
{
    // The flag makes the layout run again; MarkChanged alone asks for a redraw without rewrapping.
    shouldBeProcessed = true;
    MarkChanged();
}

// Snaps the transform to whole units at scale 1, then measures the text in a large probe area. The
// result grows where the text needs it but does not fall below the old size: 120 x 30 with a
// printed size of 150.4 x 28 gives 150 x 30, provided kMinimumSize is smaller.
void UILabel::MakePixelPerfect()
{
    if (get_ambiguousFont() == nullptr)
    {
        ToolkitWidget::MakePixelPerfect();
        return;
    }
    NuvraEngine::Transform* transform = get_transform();
    const Vector3 position = transform->get_localPosition();
    transform->set_localPosition(Vector3(std::round(position.x), std::round(position.y), std::round(position.z)));
    transform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    // A freely resizing label takes its printed size directly, so the old size is not kept as a
    // lower limit.
    if (mOverflow == ResizeFreely)
    {
        AssumeNaturalSize();
        return;
    }
    const int32_t oldWidth = width;
    const int32_t oldHeight = height;
    const int32_t method = mOverflow;
    // These two modes wrap at the current width, so only the height is opened up for them.
    if (method != ResizeHeight && method != ClampContent)
        width = kNaturalProbe;
    height = kNaturalProbe;
    // In this mode ProcessText leaves width and height alone, so the probe size holds for the
    // whole pass.
    SetOverflowMethod(ShrinkContent);
    ProcessText(false, true);
    SetOverflowMethod(method == ClampContent ? ResizeHeight : method);
    width = std::max({oldWidth, RoundToInt(mCalculatedSize.x), kMinimumSize});
    height = std::max({oldHeight, RoundToInt(mCalculatedSize.y), kMinimumSize});
    MarkAsChanged();
}

void UILabel::AssumeNaturalSize()
{
    if (get_ambiguousFont() == nullptr)
        return;
    // The probe gives the text room, so the printed size is what it takes by itself and not what
    // the old rectangle forced on it.
    width = kNaturalProbe;
    height = kNaturalProbe;
    ProcessText(false, true);
    width = RoundToInt(mCalculatedSize.x);
    height = RoundToInt(mCalculatedSize.y);
    // Odd sizes go up by one, so that half of them is a whole number for a centred pivot: 101.2
    // rounds to 101 and becomes 102.
    if ((width & 1) == 1)
        ++width;
    if ((height & 1) == 1)
        ++height;
    // The text was wrapped at the probe size, so it has to be processed again at the final one.
    MarkAsChanged();
}

void UILabel::OnAnchor()
{
    const int32_t method = get_overflowMethod();
    if (method == ResizeHeight)
    {
        // Anchors at top and bottom fix the height, which this mode would set from the text;
        // switching to shrinking leaves the size to the anchors.
        if (bottomAnchor != nullptr && bottomAnchor->target != nullptr && topAnchor != nullptr &&
            topAnchor->target != nullptr)
            SetOverflowMethod(ShrinkContent);
    }
    else if (method == ResizeFreely)
    {
        // Free resizing sets both dimensions, so it gives way only when all four sides have a
        // target.
        if (get_IsAnchored() && leftAnchor != nullptr && leftAnchor->target != nullptr && rightAnchor != nullptr &&
            rightAnchor->target != nullptr && bottomAnchor != nullptr && bottomAnchor->target != nullptr &&
            topAnchor != nullptr && topAnchor->target != nullptr)
            SetOverflowMethod(ShrinkContent);
    }
    // Last, so that the anchors act with the overflow mode already settled.
    UpdateAnchors();
}

void UILabel::UpgradeFromLegacy()
{
    // Has to run first: the legacy pass reads the old limits and takes the font size from the
    // local scale, and both are reset along the way.
    ProcessText(true, true);
    if (mShrinkToFit)
    {
        SetOverflowMethod(ShrinkContent);
        mMaxLineCount = 0;
    }
    if (mMaxLineWidth != 0)
    {
        width = mMaxLineWidth;
        // With a width limit, a line limit chooses growing in height and no line limit chooses
        // shrinking. The block above has set the count to 0 for shrink-to-fit labels, so these end
        // up shrinking.
        SetOverflowMethod(mMaxLineCount > 0 ? ResizeHeight : ShrinkContent);
    }
    else
    {
        SetOverflowMethod(ResizeFreely);
    }
    if (mMaxLineHeight != 0)
        height = mMaxLineHeight;
    if (IsLive(mFont))
    {
        const int32_t size = mFont->get_Resolved()->get_defaultSize();
        // The height must hold at least one line at the font's own size.
        if (height < size)
            height = size;
        mFontSize = size;
    }
    // The old fields are cleared once carried over, so a second call would not apply the old
    // limits again.
    mMaxLineWidth = 0;
    mMaxLineHeight = 0;
    mShrinkToFit = false;
    ResizeCollider();
}

// --- Text layout -----------------------------------------------------------------------------

float UILabel::CurrentDensity()
{
    // Density matters only for crisp text. Then the root above the label sets it; without a root
    // the last value stays.
    if (!get_keepCrisp())
        return 1.0f;
    if (Kite::ToolkitRoot* root = Kite::KiteTools::FindInParents<Kite::ToolkitRoot>(get_gameObject()))
        return Kite::ToolkitRoot::GetPixelSizeAdjustment(root->get_gameObject());
    return mDensity;
}

void UILabel::ProcessAndRequest()
{
    // Without a font nothing happens and the flag stays raised, so the layout is made up for
    // later.
    if (get_isValid())
        ProcessText(false, true);
}

// Wraps mText into mProcessedText and measures it. Legacy takes limits and font size from the old
// fields and the local scale. Full also fills the KiteText settings and clears the fonts at the
// end; UpdateTextSettings passes false there, as it is still using both.
void UILabel::ProcessText(bool legacy, bool full)
{
    if (!get_isValid())
        return;
    MarkChanged();
    // Lowered before UpdateTextSettings and the loop, so that getters used on the way do not start
    // the layout again.
    shouldBeProcessed = false;

    int32_t rectWidth = width;
    int32_t rectHeight = height;
    if (legacy)
    {
        rectWidth = mMaxLineWidth != 0 ? mMaxLineWidth : kUnbounded;
        rectHeight = mMaxLineHeight != 0 ? mMaxLineHeight : kUnbounded;
    }
    int32_t regionWidth = rectWidth;
    int32_t regionHeight = rectHeight;
    // The absolute value keeps the size positive for a mirrored transform, whose scale is
    // negative.
    mFinalFontSize =
        std::abs(legacy ? RoundToInt(get_transform()->get_localScale().x) : get_defaultFontSize());
    mScale = 1.0f;
    // No width means no text, while a height of 0 is let through. mCalculatedSize keeps its
    // earlier value on this way out.
    if (regionWidth < 1 || regionHeight < 0)
    {
        mProcessedText = Nuvra::Vorpex::NewString("");
        return;
    }
    mDensity = CurrentDensity();
    if (full)
        UpdateTextSettings();
    // After UpdateTextSettings, which writes the widget's own width and height into these fields;
    // in the other order the legacy limits and the unbounded modes below would be lost.
    KiteText::rectWidth = rectWidth;
    KiteText::rectHeight = rectHeight;
    KiteText::regionWidth = regionWidth;
    KiteText::regionHeight = regionHeight;
    const int32_t method = get_overflowMethod();
    // Modes that resize the label must not be held back by its present size, so the dimension they
    // set is opened up: both for ResizeFreely, the height alone for ResizeHeight.
    if (method == ResizeFreely)
        KiteText::rectWidth = KiteText::regionWidth = kUnbounded;
    if (method == ResizeFreely || method == ResizeHeight)
        KiteText::rectHeight = KiteText::regionHeight = kUnbounded;

    if (mFinalFontSize > 0)
    {
        const bool crisp = get_keepCrisp();
        // Tries sizes downwards in steps of two until the text fits; only ShrinkContent goes past
        // the first try. Crisp text lowers the real font size. Other text keeps the size and
        // lowers the scale: from 20 the tries are 1.0, 0.9, 0.8 and so on.
        for (int32_t ps = mFinalFontSize;; ps -= 2)
        {
            if (crisp)
            {
                mFinalFontSize = ps;
                KiteText::fontSize = ps;
            }
            else
            {
                mScale = static_cast<float>(ps) / static_cast<float>(mFinalFontSize);
                // A bitmap font also needs the ratio of the wanted size to its own: default 32,
                // mFontSize 24 and ps 28 give a scale of 0.875 and a font scale of 0.875 * 24 / 32
                // = 0.65625.
                KiteText::fontScale = IsLive(mFont) ? mScale * static_cast<float>(mFontSize) /
                                                          static_cast<float>(mFont->get_Resolved()->get_defaultSize())
                                                    : mScale;
            }
            // The size or scale has just changed, so KiteText must refresh its derived values
            // before it wraps.
            KiteText::Update(false);
            const bool fits = KiteText::WrapText(mText, mProcessedText, true);
            if (method == ShrinkContent && !fits)
            {
                // The last size tried is 2 or 1: a start of 4 tries 4 and 2, a start of 5 tries 5,
                // 3 and 1.
                if (ps - 1 > 1)
                    continue;
                break; // the last attempt stays, the calculated size as it was
            }
            mCalculatedSize = KiteText::CalculatePrintedSize(mProcessedText);
            if (method == ResizeFreely)
            {
                width = std::max(get_MinWidth(), RoundToInt(mCalculatedSize.x));
                height = std::max(get_MinHeight(), RoundToInt(mCalculatedSize.y));
                // Even sizes put a centred pivot on a whole number, the same rule as in
                // AssumeNaturalSize.
                if ((width & 1) == 1)
                    ++width;
                if ((height & 1) == 1)
                    ++height;
            }
            else if (method == ResizeHeight)
            {
                height = std::max(get_MinHeight(), RoundToInt(mCalculatedSize.y));
                if ((height & 1) == 1)
                    ++height;
            }
            if (legacy)
            {
                // The old scale served as the font size, so it goes back to 1 once the size has
                // moved into width and height.
                width = RoundToInt(mCalculatedSize.x);
                height = RoundToInt(mCalculatedSize.y);
                get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
            }
            break;
        }
    }
    else
    {
        // A font size of 0 cannot be laid out: the label shows nothing.
        get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
        mProcessedText = Nuvra::Vorpex::NewString("");
        mScale = 1.0f;
    }
    if (full)
        KiteText::ClearFonts();
}

// Copies the label's state into the static KiteText fields. It reads mFinalFontSize and mScale,
// which ProcessText computes, so pending changes have to be processed before this is called for
// drawing or queries.
void UILabel::UpdateTextSettings()
{
    KiteText::fontSize = mFinalFontSize;
    KiteText::fontStyle = mFontStyle;
    KiteText::rectWidth = width;
    KiteText::rectHeight = height;
    KiteText::regionWidth = width;
    KiteText::regionHeight = height;
    // A packed font keeps its glyph channel in the vertex colour, which a gradient would
    // overwrite.
    KiteText::gradient = mApplyGradient && !UsesPackedFont();
    KiteText::gradientTop = mGradientTop;
    KiteText::gradientBottom = mGradientBottom;
    KiteText::encoding = mEncoding;
    KiteText::premultiply = mPremultiply;
    KiteText::symbolStyle = mSymbols;
    KiteText::maxLines = mMaxLineCount;
    KiteText::spacingX = get_effectiveSpacingX();
    KiteText::spacingY = get_effectiveSpacingY();
    KiteText::fontScale =
        IsLive(mFont) ? static_cast<float>(mFontSize) / static_cast<float>(mFont->get_Resolved()->get_defaultSize()) *
                            mScale
                      : mScale;
    if (IsLive(mFont))
    {
        Kite::UIFont* resolved = mFont->get_Resolved();
        if (resolved->get_IsDynamic())
        {
            // A resolved font that is dynamic is handed over as such. Just one of the two font
            // fields is filled, so no bitmap font from an earlier label can linger.
            KiteText::dynamicFont = resolved->get_DynamicFont();
            KiteText::bitmapFont = nullptr;
        }
        else
        {
            KiteText::dynamicFont = nullptr;
            KiteText::bitmapFont = mFont;
        }
    }
    else
    {
        KiteText::dynamicFont = GetDynamicFont();
        KiteText::bitmapFont = nullptr;
    }
    KiteText::pixelDensity = CurrentDensity();
    // The density can change after the last layout, for instance with the root's pixel size. The
    // text is then wrapped again without the full flag, which keeps this from recursing, and the
    // rectangle is written anew because that pass may have left it unbounded.
    if (mDensity != KiteText::pixelDensity)
    {
        ProcessText(false, false);
        KiteText::rectWidth = width;
        KiteText::rectHeight = height;
        KiteText::regionWidth = width;
        KiteText::regionHeight = height;
    }
    // Automatic alignment follows the pivot's side: the three left pivots align left, the three
    // right ones right, and the rest are centred.
    if (mAlignment == KiteText::kAlignAutomatic)
    {
        switch (get_Pivot())
        {
        case Kite::Pivot::TopLeft:
        case Kite::Pivot::Left:
        case Kite::Pivot::BottomLeft:
            KiteText::alignment = KiteText::kAlignLeft;
            break;
        case Kite::Pivot::TopRight:
        case Kite::Pivot::Right:
        case Kite::Pivot::BottomRight:
            KiteText::alignment = KiteText::kAlignRight;
            break;
        default:
            KiteText::alignment = KiteText::kAlignCenter;
            break;
        }
    }
    else
    {
        KiteText::alignment = mAlignment;
    }
    // After all fields are set, as it works out the derived values from them.
    KiteText::Update();
}

// Appends to the shared lists: the start offset is remembered so that only this label's vertices
// are moved.
void UILabel::OnFill(KiteList<Vector3>* verts, KiteList<Vector2>* uvs, KiteList<Color32>* cols)
{
    if (!get_isValid())
        return;
    int32_t offset = verts->get_Count();
    Color colour = color;
    // The widget's own alpha is replaced by the final one, and this must happen before the colour
    // is premultiplied by it.
    colour.a = get_FinalAlpha();
    if (UsesPremultipliedFont())
        colour = Premultiplied(colour);

    // Fetched before UpdateTextSettings: this may run ProcessText, which changes the scale and
    // font size copied there and clears the fonts when done.
    System::String* text = get_processedText();
    UpdateTextSettings();
    KiteText::tint = colour;
    KiteText::Print(text, verts, uvs, cols);
    KiteText::ClearFonts();
    ApplyOffset(verts, offset);

    // Packed-font glyphs carry their channel in the colour: no effects.
    if (UsesPackedFont())
        return;
    if (mEffectStyle != kEffectNone)
    {
        int32_t end = verts->get_Count();
        const float x = mEffectDistance.x;
        const float y = mEffectDistance.y;
        auto step = [&](float dx, float dy) {
            ApplyShadow(verts, uvs, cols, offset, end, dx, dy);
        };
        // Moves on to the unshifted copy that the previous pass appended, so each pass turns the
        // top copy into a shifted one and puts a new one above it.
        auto next = [&](float dx, float dy) {
            offset = end;
            end = verts->get_Count();
            step(dx, dy);
        };
        // A shadow is one pass, an outline four, the eight-way outline eight. With 24 glyph
        // vertices the lists grow by 48, 120 or 216 in all, and the last 24 are the text itself.
        step(x, -y);
        if (mEffectStyle == kEffectOutline || mEffectStyle == kEffectOutline8)
        {
            next(-x, y);
            next(x, y);
            next(-x, -y);
            if (mEffectStyle == kEffectOutline8)
            {
                next(-x, 0.0f);
                next(x, 0.0f);
                next(0.0f, y);
                next(0.0f, -y);
            }
        }
    }
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}

// Moves vertices from layout space to the widget's pivot and returns the shift, so that callers
// can undo it. Vertices before start belong to others and stay.
Vector2 UILabel::ApplyOffset(KiteList<Vector3>* verts, int32_t start)
{
    const Vector2 pivot = get_PivotOffset();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Whole offsets keep glyphs on pixel positions: width 100 with pivot 0.5 gives -50.
    const float fx = RoundEven(Lerp(0.0f, -w, pivot.x));
    // The two parts add up to the printed height times one minus the pivot: height 40, printed 30
    // and pivot 0.5 give 20 - 5 = 15.
    const float fy = RoundEven(Lerp(h, 0.0f, pivot.y) + Lerp(mCalculatedSize.y - h, 0.0f, pivot.y));
    for (int32_t i = start; i < verts->get_Count(); ++i)
    {
        Vector3& v = (*verts)[i];
        v.x += fx;
        v.y += fy;
    }
    return Vector2(fx, fy);
}

// Shifts and recolours the vertices from start to end in place, and appends their originals behind
// them. All three lists grow together, so their indices keep matching.
void UILabel::ApplyShadow(KiteList<Vector3>* verts, KiteList<Vector2>* uvs, KiteList<Color32>* cols, int32_t start,
                          int32_t end, float x, float y)
{
    Color effect = mEffectColor;
    // The effect fades along with the label.
    effect.a *= get_FinalAlpha();
    const bool premultiplied = UsesPremultipliedFont();
    const Color32 solid = ToBytes(premultiplied ? Premultiplied(effect) : effect);
    // The end is fixed by the caller; the list's own count would grow with every step.
    for (int32_t i = start; i < end; ++i)
    {
        // The unshifted copy goes on top.
        const Vector3 vertex = (*verts)[i];
        const Vector2 uv = (*uvs)[i];
        const Color32 glyph = (*cols)[i];
        verts->Add(vertex);
        uvs->Add(uv);
        cols->Add(glyph);
        (*verts)[i] = Vector3(vertex.x + x, vertex.y + y, vertex.z);
        // Opaque glyph vertices share the colour computed once above.
        if (glyph.a == 255)
        {
            (*cols)[i] = solid;
        }
        else
        {
            Color faded = effect;
            // Translucent text gets a translucent effect: glyph alpha 128 with effect alpha 0.5
            // gives about 0.251, which is stored as 64.
            faded.a = glyph.a / 255.0f * effect.a;
            (*cols)[i] = ToBytes(premultiplied ? Premultiplied(faded) : faded);
        }
    }
}

// --- Text target -----------------------------------------------------------------------------

int32_t UILabel::GetCharacterAtPosition(Vector3 worldPosition, bool precise)
{
    // No font and no text both answer 0, the same as the first character, so callers cannot tell
    // these cases apart.
    if (!get_isValid())
        return 0;
    System::String* text = get_processedText();
    if (IsEmpty(text))
        return 0;
    const Vector3 local = get_transform()->InverseTransformPoint(worldPosition);
    auto* positions = Nuvra::Vorpex::New<KiteList<Vector3>>();
    auto* indices = Nuvra::Vorpex::New<KiteList<int32_t>>();
    UpdateTextSettings();
    if (precise)
        KiteText::PrintExactCharacterPositions(text, positions, indices);
    else
        KiteText::PrintApproximateCharacterPositions(text, positions, indices);
    // Moves the positions only to learn the shift: the point is taken into layout space by it, and
    // the loop below takes the positions back as well.
    const Vector2 moved = ApplyOffset(positions, 0);
    const Vector2 point(local.x - moved.x, local.y - moved.y);
    // The positions are back in layout space for the look-up.
    for (int32_t i = 0; i < positions->get_Count(); ++i)
    {
        (*positions)[i].x -= moved.x;
        (*positions)[i].y -= moved.y;
    }
    const int32_t index = precise ? KiteText::GetExactCharacterIndex(positions, indices, point)
                                  : KiteText::GetApproximateCharacterIndex(positions, indices, point);
    KiteText::ClearFonts();
    // A look-up that finds nothing is negative and becomes 0.
    return std::max(index, 0);
}

// Moves a caret by one key: it finds the caret's position, shifts that point and asks which
// character lies nearest. If this leads nowhere new, Up and Home go to the start of the text, Down
// and End to its end.
int32_t UILabel::CharacterIndexForKey(int32_t currentIndex, int32_t key)
{
    if (!get_isValid())
        return currentIndex;
    System::String* text = get_processedText();
    if (IsEmpty(text))
        return 0;
    const int32_t length = text->GetLength();
    auto* positions = Nuvra::Vorpex::New<KiteList<Vector3>>();
    auto* indices = Nuvra::Vorpex::New<KiteList<int32_t>>();
    UpdateTextSettings();
    KiteText::PrintApproximateCharacterPositions(text, positions, indices);
    // Positions and point are shifted alike, so the look-up compares them in the same space.
    if (positions->get_Count() > 0)
        ApplyOffset(positions, 0);
    for (int32_t i = 0; i < indices->get_Count(); ++i)
    {
        if ((*indices)[i] != currentIndex)
            continue;
        Vector2 point((*positions)[i].x, (*positions)[i].y);
        // One line is the font size plus the vertical spacing. Up adds it, as y grows upwards
        // here.
        const float lineHeight = static_cast<float>(get_defaultFontSize()) + get_effectiveSpacingY();
        if (key == kKeyUp)
            point.y += lineHeight;
        else if (key == kKeyDown)
            point.y -= lineHeight;
        else if (key == kKeyHome)
            point.x -= kKeyJump;
        else if (key == kKeyEnd)
            point.x += kKeyJump;
        const int32_t moved = KiteText::GetApproximateCharacterIndex(positions, indices, point);
        if (moved != currentIndex)
        {
            KiteText::ClearFonts();
            return moved;
        }
        // Only the first entry for the caret's index is tried; with no move the fallback below
        // decides.
        break;
    }
    KiteText::ClearFonts();
    if (key == kKeyUp || key == kKeyHome)
        return 0;
    if (key == kKeyDown || key == kKeyEnd)
        return length;
    return currentIndex;
}

// Both lists are optional and may already hold vertices, so their counts are taken before printing
// and only the new part is shifted. The two colours are not used.
void UILabel::FillCaretAndSelection(int32_t start, int32_t end, KiteList<Vector3>* caret, KiteList<Vector3>* highlight,
                                    Color, Color)
{
    if (!get_isValid())
        return;
    System::String* text = get_processedText();
    UpdateTextSettings();
    const int32_t caretStart = caret != nullptr ? caret->get_Count() : 0;
    const int32_t highlightStart = highlight != nullptr ? highlight->get_Count() : 0;
    KiteText::PrintCaretAndSelection(text, start, end, caret, highlight);
    if (caret != nullptr)
        ApplyOffset(caret, caretStart);
    if (highlight != nullptr)
        ApplyOffset(highlight, highlightStart);
    KiteText::ClearFonts();
}

// --- Text queries ------------------------------------------------------------------------------

namespace
{
bool IsWordEnd(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u',' || c == u'.';
}

// The first occurrence of the code at or after from; -1 when none.
int32_t FindCode(System::String* text, const char* code, int32_t from)
{
    const int32_t length = text->GetLength();
    const int32_t size = static_cast<int32_t>(std::strlen(code));
    const char16_t* chars = text->GetChars();
    // Stops where the code no longer fits, so the comparison does not read past the end; a text
    // shorter than the code gives -1 at once.
    for (int32_t at = std::max(from, 0); at + size <= length; ++at)
    {
        bool same = true;
        for (int32_t k = 0; k < size && same; ++k)
            same = chars[at + k] == static_cast<char16_t>(code[k]);
        if (same)
            return at;
    }
    return -1;
}

// The last occurrence of the code starting at or before from; -1 when none.
int32_t FindCodeBackwards(System::String* text, const char* code, int32_t from)
{
    const int32_t size = static_cast<int32_t>(std::strlen(code));
    const char16_t* chars = text->GetChars();
    // Starts no later than the last place where the code fits. For a text shorter than the code
    // this is negative, and the loop does not run.
    for (int32_t at = std::min(from, text->GetLength() - size); at >= 0; --at)
    {
        bool same = true;
        for (int32_t k = 0; k < size && same; ++k)
            same = chars[at + k] == static_cast<char16_t>(code[k]);
        if (same)
            return at;
    }
    return -1;
}

// The end is exclusive; callers must pass 0 <= start <= end <= length, as nothing is checked here.
System::String* Slice(System::String* text, int32_t start, int32_t end)
{
    return Nuvra::Vorpex::NewStringFromUtf16(text->GetChars() + start, static_cast<size_t>(end - start));
}
} // namespace

System::String* UILabel::WordAtIndex(int32_t characterIndex)
{
    System::String* text = mText;
    // Indices come from callers: anything outside the text is no word.
    if (text == nullptr || characterIndex < 0 || characterIndex >= text->GetLength())
        return nullptr;
    const char16_t* chars = text->GetChars();
    int32_t start = characterIndex;
    // Backwards only spaces and line breaks stop the walk, forwards commas and full stops do too.
    // In "ab,cd" index 0 gives "ab", while index 3 gives "ab,cd".
    while (start > 0 && chars[start] != u' ' && chars[start] != u'\n')
        --start;
    // The walk may have stopped on the separator itself, which is not part of the word.
    if (chars[start] == u' ' || chars[start] == u'\n')
        ++start;
    int32_t end = characterIndex;
    while (end < text->GetLength() && !IsWordEnd(chars[end]))
        ++end;
    // An index on a space ends here: start has moved one past it while end has not moved.
    if (end <= start)
        return nullptr;
    return KiteText::StripSymbols(Slice(text, start, end));
}

System::String* UILabel::WordAtPosition(Vector3 worldPosition)
{
    return WordAtIndex(GetCharacterAtPosition(worldPosition, true));
}

System::String* UILabel::LinkAtIndex(int32_t characterIndex)
{
    System::String* text = mText;
    constexpr int32_t kTailWithoutLink = 6;
    // The last six characters are ruled out, and with them any text of six characters or fewer.
    if (text == nullptr || characterIndex < 0 || characterIndex >= text->GetLength() - kTailWithoutLink)
        return nullptr;
    const int32_t openingSize = static_cast<int32_t>(std::strlen(kLinkOpening));
    // The nearest opening at or before the index is the only link that can contain it.
    const int32_t start = FindCodeBackwards(text, kLinkOpening, characterIndex);
    if (start < 0)
        return nullptr;
    const int32_t linkStart = start + openingSize;
    const int32_t linkEnd = FindCode(text, kLinkTextEnd, linkStart);
    if (linkEnd < 0)
        return nullptr;
    // A closing code between the link and the index: the index lies after the link.
    const int32_t closing = FindCode(text, kLinkClosing, linkEnd);
    // A closing code that starts exactly at the index still counts as inside the link.
    if (closing >= 0 && closing < characterIndex)
        return nullptr;
    return Slice(text, linkStart, linkEnd);
}

System::String* UILabel::LinkAtPosition(Vector3 worldPosition)
{
    return LinkAtIndex(GetCharacterAtPosition(worldPosition, true));
}

int32_t UILabel::GetLeadingOverflow(System::String* text)
{
    UpdateTextSettings();
    // Set after UpdateTextSettings, which would otherwise restore the label's own values: the text
    // is measured as plain characters, codes and symbols included.
    KiteText::encoding = false;
    KiteText::symbolStyle = KiteText::kSymbolsNone;
    const int32_t offset = KiteText::CalculateOffsetToFit(text);
    KiteText::ClearFonts();
    return offset;
}

bool UILabel::TryWrap(System::String* text, System::String*& wrapped, int32_t regionHeight)
{
    UpdateTextSettings();
    // Replaces the label's height for this one wrap, so a text can be tried against another height
    // without resizing the label.
    KiteText::rectHeight = regionHeight;
    KiteText::regionHeight = regionHeight;
    const bool fits = KiteText::WrapText(text, wrapped, false);
    KiteText::ClearFonts();
    return fits;
}

void UILabel::ShowProgressValue()
{
    if (Kite::KiteProgressBar* bar = Kite::KiteProgressBar::current; IsLive(bar))
    {
        char text[32];
        // Two decimals: 0.5 shows as 0.50. Outside a progress bar's callback there is no current
        // bar, and the text stays.
        std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(bar->get_Value()));
        SetText(Nuvra::Vorpex::NewString(text));
    }
}

void UILabel::ShowProgressPercent()
{
    if (Kite::KiteProgressBar* bar = Kite::KiteProgressBar::current; IsLive(bar))
    {
        // Halves to even, the default rounding mode.
        const int32_t percent = static_cast<int32_t>(std::nearbyint(bar->get_Value() * 100.0f));
        SetText(Nuvra::Vorpex::NewString((std::to_string(percent) + kPercentSuffix).c_str()));
    }
}

void UILabel::ShowPopupSelection()
{
    UIPopupList* list = UIPopupList::current;
    if (list == nullptr)
        return;
    // A localized list holds keys, so its value is looked up before it is shown.
    SetText(list->isLocalized ? Localization::Get(list->get_value()) : list->get_value());
}

// --- Messages ----------------------------------------------------------------------------------

void UILabel::Awake()
{
    ToolkitWidget::Awake();
    NuvraEngine::GameObject* owner = get_gameObject();
    // Each label's object gets one switcher; the check keeps an existing one from being doubled.
    if (owner->GetComponent<LanguageFontSwitcher>() == nullptr)
        owner->AddComponent<LanguageFontSwitcher>();
}

void UILabel::OnEnable()
{
    ToolkitWidget::OnEnable();
    // Checked first, so that enabling twice does not list the label twice and have it handled
    // twice.
    if (!Labels()->Contains(this))
        Labels()->Add(this);
    mActiveTTF = GetDynamicFont();
    if (!mTexRebuildAdded)
    {
        mTexRebuildAdded = true;
        // The delegate has no target because OnFontChanged is static and serves all listed labels.
        // It is found by name and argument count, so renaming the method breaks this line at run
        // time and not when compiling.
        NuvraEngine::Font::add_textureChanged(static_cast<NuvraEngine::Font::TextureChangedHandler*>(
            Nuvra::Vorpex::NewDelegate(NuvraEngine::Font::TextureChangedHandler::VorpexClass(), nullptr,
                                       Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnFontChanged", 1))));
    }
}

void UILabel::OnDisable()
{
    mActiveTTF = nullptr;
    // Out of the list before the base disables the widget, so that font and language changes pass
    // it by from here on.
    Labels()->Remove(this);
    ToolkitWidget::OnDisable();
}

void UILabel::Start()
{
    if (GameFlowController* flow = GameFlowController::get_Instance())
        flow->add_LanguageChanged(static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
            FlowEvent::VorpexClass(), this, Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnLocalize", 0))));
    if (mLineWidth > 0.0f)
    {
        // Old serialized fields are folded into the current ones and reset, so that a later Start
        // finds nothing left to convert.
        mMaxLineWidth = RoundToInt(mLineWidth);
        mLineWidth = 0.0f;
    }
    if (!mMultiline)
    {
        mMaxLineCount = 1;
        mMultiline = true;
    }
    // Read before the first layout, since UpdateTextSettings hands this flag to KiteText.
    mPremultiply = ShaderNameContains(get_material(), Kite::UIFont::kPremultipliedShaderFragment);
    ProcessAndRequest();
}

void UILabel::OnDestroy()
{
    // Built from the same target and method as in Start, which is what identifies the subscription
    // to remove.
    if (GameFlowController* flow = GameFlowController::get_Instance())
        flow->remove_LanguageChanged(static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
            FlowEvent::VorpexClass(), this, Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnLocalize", 0))));
    ToolkitWidget::OnDestroy();
}

void UILabel::OnLocalize()
{
    // Marked as well as processed, so that a label without a font is laid out again once it gets
    // one.
    MarkAsChanged();
    ProcessAndRequest();
}

void UILabel::OnLanguageChanged()
{
    KiteList<UILabel*>* labels = Labels();
    // OnLocalize runs on a copy, since a label may be enabled or disabled while the loop is going
    // and change the list.
    auto* snapshot = Nuvra::Vorpex::New<KiteList<UILabel*>>();
    for (int32_t i = 0; i < labels->get_Count(); ++i)
        snapshot->Add((*labels)[i]);
    for (int32_t i = 0; i < snapshot->get_Count(); ++i)
        if (IsLive((*snapshot)[i]))
            (*snapshot)[i]->OnLocalize();
}

void UILabel::OnFontChanged(NuvraEngine::Font* font)
{
    // Over a copy of the list: re-registering a label may make another join
    // or leave it, and a label destroyed meanwhile is skipped, not read.
    KiteList<UILabel*>* labels = Labels();
    auto* snapshot = Nuvra::Vorpex::New<KiteList<UILabel*>>();
    for (int32_t i = 0; i < labels->get_Count(); ++i)
    {
        UILabel* label = (*labels)[i];
        if (IsLive(label) && label->GetDynamicFont() == font)
            snapshot->Add(label);
    }
    for (int32_t i = 0; i < snapshot->get_Count(); ++i)
    {
        UILabel* label = (*snapshot)[i];
        // All labels ask for their characters before any of them is rebuilt below, so that the
        // texture already holds what every label needs.
        if (IsLive(label) && IsLive(font))
            font->RequestCharactersInTexture(label->mText, label->mFinalFontSize, label->mFontStyle);
    }
    for (int32_t i = 0; i < snapshot->get_Count(); ++i)
    {
        UILabel* label = (*snapshot)[i];
        // A label disabled since the copy was made has left the list and must not be put back on a
        // panel.
        if (!IsLive(label) || !Labels()->Contains(label))
            continue;
        label->RemoveFromPanel();
        label->CreatePanel();
    }
}
} // namespace Game

// Registers the class by name for the scripting runtime. OnLocalize and OnFontChanged are looked
// up here by their strings in OnEnable, Start and OnDestroy, so they have to stay listed. Layout
// results are marked as not serialized because ProcessText can compute them again from the public
// fields.
VORPEX_BEGIN_CLASS(Game::UILabel, "Game", "UILabel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_IMPLEMENTS(Kite::IKiteTextTarget)
    VORPEX_FIELD(mCrispness, kFieldPublic)
    VORPEX_FIELD(mTrueTypeFont, kFieldPublic)
    VORPEX_FIELD(mFont, kFieldPublic)
    VORPEX_FIELD(mText, kFieldPublic)
    VORPEX_FIELD(mFontSize, kFieldPublic)
    VORPEX_FIELD(mFontStyle, kFieldPublic)
    VORPEX_FIELD(mAlignment, kFieldPublic)
    VORPEX_FIELD(mEncoding, kFieldPublic)
    VORPEX_FIELD(mMaxLineCount, kFieldPublic)
    VORPEX_FIELD(mEffectStyle, kFieldPublic)
    VORPEX_FIELD(mEffectColor, kFieldPublic)
    VORPEX_FIELD(mSymbols, kFieldPublic)
    VORPEX_FIELD(mEffectDistance, kFieldPublic)
    VORPEX_FIELD(mOverflow, kFieldPublic)
    VORPEX_FIELD(mMaterial, kFieldPublic)
    VORPEX_FIELD(mApplyGradient, kFieldPublic)
    VORPEX_FIELD(mGradientTop, kFieldPublic)
    VORPEX_FIELD(mGradientBottom, kFieldPublic)
    VORPEX_FIELD(mSpacingX, kFieldPublic)
    VORPEX_FIELD(mSpacingY, kFieldPublic)
    VORPEX_FIELD(mUseFloatSpacing, kFieldPublic)
    VORPEX_FIELD(mFloatSpacingX, kFieldPublic)
    VORPEX_FIELD(mFloatSpacingY, kFieldPublic)
    VORPEX_FIELD(mShrinkToFit, kFieldPublic)
    VORPEX_FIELD(mMaxLineWidth, kFieldPublic)
    VORPEX_FIELD(mMaxLineHeight, kFieldPublic)
    VORPEX_FIELD(mLineWidth, kFieldPublic)
    VORPEX_FIELD(mMultiline, kFieldPublic)
    VORPEX_FIELD(mActiveTTF, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mDensity, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shouldBeProcessed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mProcessedText, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mPremultiply, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mCalculatedSize, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mFinalFontSize, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mLastWidth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mLastHeight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mList, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(mTexRebuildAdded, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnLocalize)
    VORPEX_METHOD(OnFontChanged)
    VORPEX_METHOD(ShowProgressValue)
    VORPEX_METHOD(ShowProgressPercent)
    VORPEX_METHOD(ShowPopupSelection)
    VORPEX_METHOD(WordAtIndex)
    VORPEX_METHOD(LinkAtIndex)
    VORPEX_METHOD_EX("get_text", &Self::get_text, kMethodPublic)
    VORPEX_METHOD_EX("set_text", &Self::set_text, kMethodPublic)
VORPEX_END_CLASS()
