#pragma once
// DeveloperMenuButton: every button of the developer menu, each with its
// kind (0 to 17). A click runs the kind's action and writes the state it
// changed into the button's label (the quality level, a console switch,
// the next achievement). Nothing happens while cheats are off.
//
//   DeveloperMenuButton::OpenMenu();   // the console's key: the menu over the current panel
//
// Kinds: 0 open the menu, 1 back, 2 the log sub-panel, 3 back from it,
// 4 quality cycle, 5 nothing, 6 the console's invulnerability cycle,
// 7 developer cards, 8 effects off/on, 9 all upgrades at the next level,
// 10 health changes locked/free, 11 advance, 12 the extra panel, 13 god
// mode, 14 switch character, 15 afflict every enemy, 16 reset all data,
// 17 the achievement test.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class UILabel;

class DeveloperMenuButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DeveloperMenuButton, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kEscapeKey = 27;
    static constexpr int32_t kFirstAchievement = 51;
    static constexpr int32_t kLastAchievement = 50;

    void ManagedConstructor() override;
    void Start();
    void Update() { CheckBackKey(); }
    void OnClick();
    void CheckBackKey();
    Nuvra::Vorpex::ManagedEnumerator DelayedRefresh();
    void RefreshLabel();
    static void LogLine(System::String* text);
    static void GrantAllUpgrades(int32_t level);
    // Kind 0's action, also the console's key.
    static void OpenMenu();
    // Kind 16's reset, on the flow controller so it outlives the panels.
    static Nuvra::Vorpex::ManagedEnumerator ResetRoutine();

    // Serialized, in this order.
    int32_t buttonKind;
    UILabel* label;
    int32_t upgradeLevelCounter;
    int32_t achievementCounter;

private:
    void RunAction();
    void Advance();
    void AchievementTest();
};
} // namespace Game
