/*
 * Swaps a single GUI setting for a held value and later puts the earlier one back. Each class
 * keeps its own saved slot, filled by Apply and read by Restore, so the calls must come in pairs
 * and, for a style, with the same style object. Overrides of the same setting that are nested must
 * be restored in reverse order.
 */
#include "Game/Combat/DevLink/GuiStyleOverrides.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/GUI/GUI.h"

namespace Game
{
namespace
{
NuvraEngine::GUIStyle* Style(NuvraEngine::GUIStyle* style)
{
    // Raises a managed exception for a null style instead of letting the call go through a null
    // pointer.
    if (style == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), "the style to override is missing");
    return style;
}
} // namespace

void AlignmentOverride::Apply(NuvraEngine::GUIStyle* style)
{
    // The style is checked before saved is assigned, so a missing style leaves the saved value as
    // it was. A second Apply without a Restore would save the override itself and lose the
    // original.
    saved = static_cast<int32_t>(Style(style)->get_alignment());
    // The value is held as a plain integer and cast without a range check, so the caller must
    // supply a valid anchor.
    style->set_alignment(static_cast<NuvraEngine::TextAnchor>(value));
}

void AlignmentOverride::Restore(NuvraEngine::GUIStyle* style)
{
    Style(style)->set_alignment(static_cast<NuvraEngine::TextAnchor>(saved));
}

void FontOverride::Apply(NuvraEngine::GUIStyle* style)
{
    saved = Style(style)->get_font();
    style->set_font(value);
}

void FontOverride::Restore(NuvraEngine::GUIStyle* style)
{
    Style(style)->set_font(saved);
}

void FontSizeOverride::Apply(NuvraEngine::GUIStyle* style)
{
    saved = Style(style)->get_fontSize();
    style->set_fontSize(value);
}

void FontSizeOverride::Restore(NuvraEngine::GUIStyle* style)
{
    Style(style)->set_fontSize(saved);
}

void FontStyleOverride::Apply(NuvraEngine::GUIStyle* style)
{
    saved = static_cast<int32_t>(Style(style)->get_fontStyle());
    style->set_fontStyle(static_cast<NuvraEngine::FontStyle>(value));
}

void FontStyleOverride::Restore(NuvraEngine::GUIStyle* style)
{
    Style(style)->set_fontStyle(static_cast<NuvraEngine::FontStyle>(saved));
}

// The colour is global GUI state, so the style parameter goes unused and may be null; until
// Restore, the colour affects whatever else is drawn.
void GuiColorOverride::Apply(NuvraEngine::GUIStyle*)
{
    saved = NuvraEngine::GUI::get_color();
    NuvraEngine::GUI::set_color(value);
}

void GuiColorOverride::Restore(NuvraEngine::GUIStyle*)
{
    NuvraEngine::GUI::set_color(saved);
}
} // namespace Game

// Registers one override class; it relies on each class naming its members value, saved, Apply and
// Restore.
#define NUVRA_STYLE_OVERRIDE_CLASS(Type)                                                                              \
    VORPEX_BEGIN_CLASS(Game::Type, "Game", #Type, NuvraEngine::kGameScriptImageName, kTypeAttributePublic)            \
        VORPEX_FIELD(value, kFieldPrivate)                                                                            \
        VORPEX_FIELD(saved, kFieldPrivate)                                                                            \
        VORPEX_METHOD(Apply)                                                                                          \
        VORPEX_METHOD(Restore)                                                                                        \
    VORPEX_END_CLASS()

NUVRA_STYLE_OVERRIDE_CLASS(AlignmentOverride)
NUVRA_STYLE_OVERRIDE_CLASS(FontOverride)
NUVRA_STYLE_OVERRIDE_CLASS(FontSizeOverride)
NUVRA_STYLE_OVERRIDE_CLASS(FontStyleOverride)
NUVRA_STYLE_OVERRIDE_CLASS(GuiColorOverride)
