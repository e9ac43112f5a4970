#pragma once
// LanguageFontSwitcher: sits beside every UILabel and keeps its font in
// step with the language. The designed font and size are captured once and
// every switch is computed from them, so switching back and forth never
// compounds the size factor; useDesignedFont pins the label to its design.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstdint>

namespace Game
{
class LanguageFontSwitcher : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LanguageFontSwitcher, NuvraEngine::ScriptBehaviour)
public:
    NuvraEngine::Font* get_DesignedFont() const { return designedFont; }
    bool get_UseDesignedFont() const { return useDesignedFont; }

    // The current language's font and size onto the label of this object.
    void Refresh();
    void OnEnable();
    // A flag or language changed since the last refresh: refresh.
    void Update();
    // Only once the balance settings exist.
    void Start();

    // Serialized.
    bool useDesignedFont;
    // Run time.
    NuvraEngine::Font* designedFont;
    int32_t designedSize;
    bool lastFlag;
    System::String* lastLanguage;
};
} // namespace Game
