/*
 * Fills the floor intro panel from localization keys built out of the current level, the game mode
 * and the level's visit statistic. Start looks up the HUD's level label and then calls Refresh,
 * which writes the names, picks a level tip or a general hint, and starts a coroutine that lays
 * the panel out a frame later. ShowLevelTip and ShowGeneralHint share the body label, title label
 * and icon, so each one sets back what the other changed. Missing labels and objects are skipped,
 * so a partly wired panel still shows the rest.
 */
#include "Game/UI/Panels/FloorIntroPanel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// In this game mode Refresh blanks the HUD's level label, while the panel's own subtitle is still
// filled.
constexpr int32_t kModeWithoutHudLevel = 2;
// The first level with the late art and the late tip colour: 3 is still early, 4 is late.
constexpr int32_t kFirstLateLevel = 4;
// With 0 or 1 recorded starts the check in Refresh short-circuits, so the draw against tipChance
// is not even made.
constexpr int32_t kTipsBeforeChance = 2;
// The tip body's layout settings: wrapped for tips, plain for hints.
constexpr int32_t kTipLayout = 2;
constexpr int32_t kHintLayout = 0;

System::String* Text(const std::string& key) { return Localization::Get(NewString(key.c_str())); }

void SetText(UILabel* label, System::String* text)
{
    if (Obj<UILabel>(label))
        label->set_text(text);
}

void SetShown(NuvraEngine::Component* component, bool shown)
{
    if (Obj<NuvraEngine::Component>(component))
        component->get_gameObject()->SetActive(shown);
}

void SetShown(NuvraEngine::GameObject* object, bool shown)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(shown);
}

std::string LevelKey(int32_t level) { return std::string(FloorIntroPanel::kLevelPrefix) + std::to_string(level); }

// Without a flow controller the answer is 0, so callers take the path of mode 0.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

// Null when the UI manager, the HUD or the child is missing; SetText then leaves the label out.
UILabel* FindHudLevelLabel()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = Obj<UiManager>(ui) ? ui->get_HudPanel() : nullptr;
    if (!Obj<HudPanel>(hud))
        return nullptr;
    // The HUD's direct child of that name.
    NuvraEngine::Transform* root = hud->get_transform();
    const std::string wanted = FloorIntroPanel::kHudLevelLabel;
    for (int32_t at = 0; at < root->get_childCount(); ++at)
    {
        // The first child with the wanted name ends the search, whether or not it carries a
        // UILabel.
        NuvraEngine::Transform* child = root->GetChild(at);
        if (Obj<NuvraEngine::Transform>(child) &&
            std::string(Nuvra::Vorpex::StringToUtf8(child->get_gameObject()->get_name()).c_str()) == wanted)
            return child->get_gameObject()->GetComponent<UILabel>();
    }
    return nullptr;
}
} // namespace

void FloorIntroPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    earlyTipColour = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    lateTipColour = NuvraEngine::Color(1.0f, 0.8f, 0.6f, 1.0f);
    hintColour = NuvraEngine::Color(0.7f, 0.85f, 1.0f, 1.0f);
    // Out of 100: Range(0, 100) draws 0 to 99, so at 50 the draws 0 to 49 give a level tip and the
    // other half give a hint.
    tipChance = 50;
}

void FloorIntroPanel::Start()
{
    // Must come before Refresh, which writes the subtitle into this label; until it is found, the
    // HUD text is skipped.
    hudLevelLabel = FindHudLevelLabel();
    Refresh();
    // In the other modes both art objects keep the state they already have.
    if (GameMode() != 0)
        return;
    const int32_t level = GameFlowController::get_CurrentLevel();
    SetShown(earlyLevelArt, level < kFirstLateLevel);
    SetShown(lateLevelArt, level >= kFirstLateLevel);
}

void FloorIntroPanel::Update()
{
    if (NuvraEngine::Input::GetKeyDownInt(kDebugCycleKey))
        CycleTip();
}

void FloorIntroPanel::Refresh()
{
    const int32_t level = GameFlowController::get_CurrentLevel();
    SetText(levelNameLabel, Text(LevelKey(level) + kNameSuffix));
    System::String* subtitle = Text(LevelKey(level) + kSubtitleSuffix);
    SetText(levelSubtitleLabel, subtitle);
    SetText(hudLevelLabel, GameMode() == kModeWithoutHudLevel ? NewString("") : subtitle);
    // The labels are blanked, not switched off, and no random number is drawn on this path.
    if (tipsHidden)
    {
        SetText(tipBodyLabel, NewString(""));
        SetText(tipTitleLabel, NewString(""));
        SetShown(hintIcon, false);
    }
    else
    {
        // A level not yet started has no statistic: no visit.
        System::String* visits = NewString((std::string(FloorNames::kFloorsStartedStat) + std::to_string(level)).c_str());
        const int32_t visited = ProgressTracker::HasStat(visits) ? ProgressTracker::GetStatValue(visits, 0, -1) : 0;
        if (visited < kTipsBeforeChance ||
            NuvraEngine::Random::Range(0, 100) < tipChance)
            ShowLevelTip(0);
        else
            ShowGeneralHint(0);
    }
    StartCoroutine(RepositionRoutine());
}

Nuvra::Vorpex::ManagedEnumerator FloorIntroPanel::RepositionRoutine()
{
    // Gives the new texts a frame before the layout is recomputed. The conditions are read after
    // the wait, so tips hidden or a layout lost in the meantime are respected.
    co_yield nullptr;
    if (!tipsHidden && Obj<Kite::KiteLayout>(layout))
        layout->Reposition();
}

void FloorIntroPanel::ShowLevelTip(int32_t number)
{
    // Range leaves out its upper bound, hence the + 1: the draw gives 1 to 5. A number passed in
    // is not range-checked and goes straight into the key.
    if (number == 0)
        number = NuvraEngine::Random::Range(1, kLevelTipCount + 1);
    const int32_t level = GameFlowController::get_CurrentLevel();
    const NuvraEngine::Color colour = level < kFirstLateLevel ? earlyTipColour : lateTipColour;
    // Level 3 with number 2 gives "level3_tip2" here and "level3_tip2_title" for the title below.
    const std::string key = LevelKey(level) + kTipSeparator + std::to_string(number);
    if (Obj<UILabel>(tipBodyLabel))
    {
        tipBodyLabel->SetIntSetting(kTipLayout);
        tipBodyLabel->set_text(Text(key));
        tipBodyLabel->set_color(colour);
    }
    SetShown(hintIcon, false);
    if (Obj<UILabel>(tipTitleLabel))
    {
        // ShowGeneralHint switches the title object off; without this a tip that follows a hint
        // would have no title.
        tipTitleLabel->get_gameObject()->SetActive(true);
        tipTitleLabel->set_text(Text(key + kTitleSuffix));
        tipTitleLabel->set_color(colour);
    }
}

void FloorIntroPanel::ShowGeneralHint(int32_t number)
{
    if (number == 0)
        number = NuvraEngine::Random::Range(1, hintCount + 1);
    if (Obj<UILabel>(tipBodyLabel))
    {
        tipBodyLabel->SetIntSetting(kHintLayout);
        tipBodyLabel->set_text(Text(std::string(kHintPrefix) + std::to_string(number)));
        tipBodyLabel->set_color(hintColour);
    }
    // A hint is marked by the icon instead of a title, so the icon goes on and the title object
    // goes off.
    SetShown(hintIcon, true);
    if (Obj<UILabel>(tipTitleLabel))
        tipTitleLabel->get_gameObject()->SetActive(false);
}

void FloorIntroPanel::CycleTip()
{
    // With a hintCount of 3 the cycle has 8 steps: index 0 to 4 shows tips 1 to 5, and 5 to 7
    // shows hints 1 to 3. The + 1 in both calls keeps the number from being 0, which would draw at
    // random.
    const int32_t index = cycleCounter % (hintCount + kLevelTipCount);
    ++cycleCounter;
    if (index < kLevelTipCount)
        ShowLevelTip(index + 1);
    else
        ShowGeneralHint(index - kLevelTipCount + 1);
}

// Only swaps the visuals and returns at once; the loading routine does the waiting for the tap.
void FloorIntroPanel::ShowTapPrompt()
{
    SetShown(loadingIndicator, false);
    SetShown(tapPrompt, true);
}

void FloorIntroPanel::ClearTexts()
{
    SetText(levelNameLabel, NewString(""));
    SetText(tipBodyLabel, NewString(""));
    SetText(levelSubtitleLabel, NewString(""));
}
} // namespace Game

// hudLevelLabel and cycleCounter are not registered: Start looks the first one up, and CycleTip
// counts the second.
VORPEX_BEGIN_CLASS(Game::FloorIntroPanel, "Game", "FloorIntroPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(tipsHidden, kFieldPublic)
    VORPEX_FIELD(layout, kFieldPublic)
    VORPEX_FIELD(levelNameLabel, kFieldPublic)
    VORPEX_FIELD(tipBodyLabel, kFieldPublic)
    VORPEX_FIELD(levelSubtitleLabel, kFieldPublic)
    VORPEX_FIELD(tipTitleLabel, kFieldPublic)
    VORPEX_FIELD(loadingIndicator, kFieldPublic)
    VORPEX_FIELD(tapPrompt, kFieldPublic)
    VORPEX_FIELD(hintIcon, kFieldPublic)
    VORPEX_FIELD(earlyTipColour, kFieldPublic)
    VORPEX_FIELD(lateTipColour, kFieldPublic)
    VORPEX_FIELD(hintColour, kFieldPublic)
    VORPEX_FIELD(hintCount, kFieldPublic)
    VORPEX_FIELD(tipChance, kFieldPublic)
    VORPEX_FIELD(earlyLevelArt, kFieldPublic)
    VORPEX_FIELD(lateLevelArt, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(ShowTapPrompt)
    VORPEX_METHOD(ClearTexts)
VORPEX_END_CLASS()
