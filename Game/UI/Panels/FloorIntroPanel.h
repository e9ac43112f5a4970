#pragma once
// FloorIntroPanel: the script of the panel shown while a floor's scene
// loads. It names the level, shows one tip of the level (keys
// "level<L>_tip<n>", n 1..5, with "_title") or one general hint ("hint<n>",
// 1..hint count), switches the art between the first three levels and the
// last three, and swaps its loading indicator for a tap prompt when the
// loading is done. A level visited fewer than twice always shows a tip.
//
//   intro->ShowTapPrompt();   // loading done: the player may go on
//   intro->ClearTexts();

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace Kite
{
class KiteLayout;
}

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class UILabel;

class FloorIntroPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FloorIntroPanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kLevelTipCount = 5;
    static constexpr int32_t kDebugCycleKey = 106;
    // The key prefixes: "level<L>_name", "level<L>_sub", "level<L>_tip<n>"
    // (+ "_title"), "hint<n>"; the visit statistic "floorsStarted<L>".
    static constexpr const char* kLevelPrefix = "level";
    static constexpr const char* kNameSuffix = "_name";
    static constexpr const char* kSubtitleSuffix = "_sub";
    static constexpr const char* kTipSeparator = "_tip";
    static constexpr const char* kTitleSuffix = "_title";
    static constexpr const char* kHintPrefix = "hint";
    // The HUD panel's child whose label shows the level's subtitle.
    static constexpr const char* kHudLevelLabel = "Level Label";

    void ManagedConstructor() override;
    void Start();
    void Update();

    void Refresh();
    // 0 draws the number at random.
    void ShowLevelTip(int32_t number);
    void ShowGeneralHint(int32_t number);
    void CycleTip();
    void ShowTapPrompt();
    void ClearTexts();
    Nuvra::Vorpex::ManagedEnumerator RepositionRoutine();

    bool tipsHidden;
    Kite::KiteLayout* layout;
    UILabel* levelNameLabel;
    UILabel* tipBodyLabel;
    UILabel* levelSubtitleLabel;
    UILabel* tipTitleLabel;
    NuvraEngine::Component* loadingIndicator;
    NuvraEngine::GameObject* tapPrompt;
    NuvraEngine::Component* hintIcon;
    NuvraEngine::Color earlyTipColour;
    NuvraEngine::Color lateTipColour;
    NuvraEngine::Color hintColour;
    int32_t hintCount;
    int32_t tipChance;
    NuvraEngine::GameObject* earlyLevelArt;
    NuvraEngine::GameObject* lateLevelArt;
    UILabel* hudLevelLabel;
    int32_t cycleCounter;
};
} // namespace Game
