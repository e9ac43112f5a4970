/*
 * Turns a click into floor overrides on the developer console. Setup stores the choice and OnClick
 * checks it, then writes the console's fields; both refusals come before the first write, so the
 * overrides are set together or not at all.
 */
#include "Game/Run/DevTools/LevelSelectButton.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
void LevelSelectButton::Setup(System::String* layoutName, System::String* variantText, int32_t number)
{
    LayoutName = layoutName;
    VariantText = variantText;
    Number = number;
}

void LevelSelectButton::OnClick()
{
    // A null name becomes empty text, which the test below refuses. The text is copied within this
    // statement, while the converted string still exists.
    const std::string layout = LayoutName != nullptr ? Nuvra::Vorpex::StringToUtf8(LayoutName).c_str() : "";
    // The empty test has to come first, since the others read the first character.
    if (layout.empty() || layout[0] < '0' || layout[0] > '9')
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("Level select: layout \"" + layout + "\" does not start with a level digit").c_str()));
        return;
    }
    DevConsole* console = DevConsole::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(console))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Level select: no developer console to hold the choice"));
        return;
    }
    console->ForceLevel = true;
    // Subtracting the character '0' gives the digit's value: "3_arena" gives 3. One character is
    // read, so a name starting with "12" gives level 1.
    console->ForcedLevel = layout[0] - '0';
    console->ForceRoom = true;
    console->ForcedRoomName = LayoutName;
    console->ForcedRoomTag = VariantText;
    console->ForcedRoomKind = kCombatCategory;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(
        ("Level select: level " + std::to_string(console->ForcedLevel) + ", layout " + layout).c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LevelSelectButton, "Game", "LevelSelectButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(LayoutName, kFieldPublic)
    VORPEX_FIELD(VariantText, kFieldPublic)
    VORPEX_FIELD(Number, kFieldPublic)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnHover)
    VORPEX_METHOD(OnSelect)
VORPEX_END_CLASS()
