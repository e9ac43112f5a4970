#pragma once
// LevelSelectButton: a developer button that has the next floor built on a
// chosen level with a chosen combat layout in its first room. The layout
// name's first character is the level digit ("3..." is level 3).
//
//   button->Setup(NewString("3_arena"), NewString("b"), 2);   // a click then sets the console's overrides

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class LevelSelectButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LevelSelectButton, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kCombatCategory = 0;
    // The developer console's panel of level buttons.
    static constexpr const char* kPanelName = "DeveloperLevels";

    void Setup(System::String* layoutName, System::String* variantText, int32_t number);
    // A layout name that does not start with a digit is refused with a log
    // entry; the console is left as it was.
    void OnClick();
    // The toolkit's other button messages: nothing to do.
    void OnPress(bool) {}
    void OnHover(bool) {}
    void OnSelect(bool) {}

    System::String* LayoutName;
    System::String* VariantText;
    int32_t Number;
};
} // namespace Game
