#include "Game/World/DevTools/ModifiedLabel.h"

#include "Game/Core/Support/Checked.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace Game
{
using NuvraEngine::GUIContent;
using NuvraEngine::GUILayoutHints;
using NuvraEngine::GUIStyle;
using NuvraEngine::Rect;
using NuvraEngine::Texture;

namespace
{
// The skin is read at call time: GUI::get_skin checks the GUI pass first.
GUIStyle* SkinLabelStyle()
{
    return NuvraEngine::GUI::get_skin()->get_label();
}

// The count is read again before every step: a modifier may change the list.
template <bool kBefore>
void CallModifiers(ModifiedLabel::ModifierList* modifiers, GUIStyle* style)
{
    for (int32_t i = 0; i < modifiers->GetCount(); ++i)
    {
        ILabelModifier* modifier = NuvraEngine::ManagedAs<ILabelModifier>(Checked((*modifiers)[i]));
        Checked(modifier);
        if constexpr (kBefore)
            modifier->BeforeDraw(style);
        else
            modifier->AfterDraw(style);
    }
}
} // namespace

void ModifiedLabel::Label(Rect position, GUIContent* content, GUIStyle* style, ModifierList* modifiers)
{
    Checked(modifiers);
    CallModifiers<true>(modifiers, style);
    NuvraEngine::GUI::Label(position, content, style);
    CallModifiers<false>(modifiers, style);
}

void ModifiedLabel::Label(Rect position, System::String* text, ModifierList* modifiers)
{
    Label(position, GUIContent::Temporary(text), SkinLabelStyle(), modifiers);
}

void ModifiedLabel::Label(Rect position, Texture* image, ModifierList* modifiers)
{
    Label(position, GUIContent::Temporary(image), SkinLabelStyle(), modifiers);
}

void ModifiedLabel::Label(Rect position, GUIContent* content, ModifierList* modifiers)
{
    Label(position, content, SkinLabelStyle(), modifiers);
}

void ModifiedLabel::Label(Rect position, System::String* text, GUIStyle* style, ModifierList* modifiers)
{
    Label(position, GUIContent::Temporary(text), style, modifiers);
}

void ModifiedLabel::Label(Rect position, Texture* image, GUIStyle* style, ModifierList* modifiers)
{
    Label(position, GUIContent::Temporary(image), style, modifiers);
}

void ModifiedLabel::LayoutLabel(GUIContent* content, GUIStyle* style, ModifierList* modifiers,
                                GUILayoutHints* options)
{
    Checked(modifiers);
    CallModifiers<true>(modifiers, style);
    NuvraEngine::GUILayout::Label(content, style, options);
    CallModifiers<false>(modifiers, style);
}

void ModifiedLabel::LayoutLabel(System::String* text, ModifierList* modifiers)
{
    LayoutLabel(GUIContent::Temporary(text), SkinLabelStyle(), modifiers, nullptr);
}

void ModifiedLabel::LayoutLabel(Texture* image, ModifierList* modifiers)
{
    LayoutLabel(GUIContent::Temporary(image), SkinLabelStyle(), modifiers, nullptr);
}

void ModifiedLabel::LayoutLabel(GUIContent* content, ModifierList* modifiers)
{
    LayoutLabel(content, SkinLabelStyle(), modifiers, nullptr);
}

void ModifiedLabel::LayoutLabel(System::String* text, GUIStyle* style, ModifierList* modifiers)
{
    LayoutLabel(GUIContent::Temporary(text), style, modifiers, nullptr);
}

void ModifiedLabel::LayoutLabel(Texture* image, GUIStyle* style, ModifierList* modifiers)
{
    LayoutLabel(GUIContent::Temporary(image), style, modifiers, nullptr);
}

void ModifiedLabel::LayoutLabel(GUIContent* content, GUIStyle* style, ModifierList* modifiers)
{
    LayoutLabel(content, style, modifiers, nullptr);
}

void ModifiedLabel::LayoutLabel(System::String* text, ModifierList* modifiers, GUILayoutHints* options)
{
    LayoutLabel(GUIContent::Temporary(text), SkinLabelStyle(), modifiers, options);
}

void ModifiedLabel::LayoutLabel(Texture* image, ModifierList* modifiers, GUILayoutHints* options)
{
    LayoutLabel(GUIContent::Temporary(image), SkinLabelStyle(), modifiers, options);
}

void ModifiedLabel::LayoutLabel(GUIContent* content, ModifierList* modifiers, GUILayoutHints* options)
{
    LayoutLabel(content, SkinLabelStyle(), modifiers, options);
}

void ModifiedLabel::LayoutLabel(System::String* text, GUIStyle* style, ModifierList* modifiers,
                                GUILayoutHints* options)
{
    LayoutLabel(GUIContent::Temporary(text), style, modifiers, options);
}

void ModifiedLabel::LayoutLabel(Texture* image, GUIStyle* style, ModifierList* modifiers, GUILayoutHints* options)
{
    LayoutLabel(GUIContent::Temporary(image), style, modifiers, options);
}
} // namespace Game

VORPEX_BEGIN_INTERFACE(Game::ILabelModifier, "Game", "ILabelModifier", NuvraEngine::kGameScriptImageName)
    VORPEX_METHOD_EX("AfterDraw", &Self::AfterDraw, kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("BeforeDraw", &Self::BeforeDraw, kMethodPublic | kMethodVirtual | kMethodAbstract)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ModifiedLabel, "Game", "ModifiedLabel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
VORPEX_END_CLASS()
