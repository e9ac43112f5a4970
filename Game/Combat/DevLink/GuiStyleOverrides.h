#pragma once
// Temporary overrides of the immediate-mode GUI's style settings: each
// holds one value, Apply saves the current setting and sets the value,
// Restore puts the saved setting back. The colour override acts on
// GUI::color and ignores the style.
//
//   FontSizeOverride* big = New<FontSizeOverride>(); big->value = 24;
//   big->Apply(style);  GUI::Label(rect, text, style);  big->Restore(style);

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstdint>

namespace Game
{
class AlignmentOverride : public System::Object
{
    VORPEX_CLASS(AlignmentOverride, System::Object)
public:
    void Apply(NuvraEngine::GUIStyle* style);
    void Restore(NuvraEngine::GUIStyle* style);
    int32_t value;
    int32_t saved;
};

class FontOverride : public System::Object
{
    VORPEX_CLASS(FontOverride, System::Object)
public:
    void Apply(NuvraEngine::GUIStyle* style);
    void Restore(NuvraEngine::GUIStyle* style);
    NuvraEngine::Font* value;
    NuvraEngine::Font* saved;
};

class FontSizeOverride : public System::Object
{
    VORPEX_CLASS(FontSizeOverride, System::Object)
public:
    void Apply(NuvraEngine::GUIStyle* style);
    void Restore(NuvraEngine::GUIStyle* style);
    int32_t value;
    int32_t saved;
};

class FontStyleOverride : public System::Object
{
    VORPEX_CLASS(FontStyleOverride, System::Object)
public:
    void Apply(NuvraEngine::GUIStyle* style);
    void Restore(NuvraEngine::GUIStyle* style);
    int32_t value;
    int32_t saved;
};

class GuiColorOverride : public System::Object
{
    VORPEX_CLASS(GuiColorOverride, System::Object)
public:
    void Apply(NuvraEngine::GUIStyle* style);
    void Restore(NuvraEngine::GUIStyle* style);
    NuvraEngine::Color value;
    NuvraEngine::Color saved;
};
} // namespace Game
