/*
 * Shows a character's card and lets developer keys move that character's unlock counter. Refresh
 * creates the card from its prefab when there is none yet, keeps its view in cardView and shows it
 * as locked or unlocked by the mark of the game flow controller. ShowCardDetails copies the texts
 * of that card into the detail group, so it needs a Refresh before it. Update polls the keys while
 * cheats are enabled; raising or lowering the counter across the grant value also changes the
 * character's flags.
 */
#include "Game/UI/CharacterMenu/CharacterUnlockPanel.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/CharacterCardView.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using MenuSupport::Text;
using MenuSupport::Utf8;
using NuvraEngine::Obj;

constexpr const char* kTitlePrefix = "CharacterMenu/UnlockTitle";
// The locked difficulty whose per-character entry the grant sets.
constexpr int32_t kGrantFlagKind = 2;

bool DebugKeysOn()
{
    // The console is looked up on each call, so switching cheats on or off takes effect at the
    // next Update. No console counts as off.
    DevConsole* console = DevConsole::get_Instance();
    return Obj<DevConsole>(console) && console->CheatsEnabled;
}

void SetLabel(UILabel* label, System::String* text)
{
    if (Obj<UILabel>(label))
        label->SetText(text);
}
} // namespace

void CharacterUnlockPanel::Open(int32_t newIndex, bool direction) { IndexedSlidingPanel::Open(newIndex, direction); }
void CharacterUnlockPanel::Close(bool direction) { IndexedSlidingPanel::Close(direction); }
void CharacterUnlockPanel::SetIndex(int32_t newIndex) { IndexedSlidingPanel::SetIndex(newIndex); }

void CharacterUnlockPanel::Refresh()
{
    // The card is built once and reused for later characters. Without a prefab or an anchor this
    // step is skipped and the title is still set.
    if (!Obj<CharacterCardView>(cardView) && Obj<NuvraEngine::GameObject>(cardPrefab) &&
        Obj<NuvraEngine::Transform>(cardAnchor))
    {
        NuvraEngine::Object* copy =
            NuvraEngine::Object::Instantiate(cardPrefab, cardAnchor->get_position(), cardAnchor->get_localRotation());
        NuvraEngine::GameObject* card = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(copy);
        if (card == nullptr)
        {
            NuvraEngine::Debug::LogError(Text("Unlock panel: the card prefab is not a game object"));
        }
        else
        {
            // The scale is set after the parenting, so the prefab's own local scale is the value
            // that stays under the anchor.
            card->get_transform()->set_parent(cardAnchor);
            card->get_transform()->set_localScale(cardPrefab->get_transform()->get_localScale());
            cardView = card->GetComponent<CharacterCardView>();
            // Init runs once per card and comes before the first Show below.
            if (Obj<CharacterCardView>(cardView))
                cardView->Init(get_gameObject(), cardData);
            else
                NuvraEngine::Debug::LogError(Text("Unlock panel: the card prefab has no card view"));
        }
    }
    if (Obj<CharacterCardView>(cardView))
    {
        GameFlowController* flow = GameFlowController::get_Instance();
        // Without a flow controller the character counts as locked.
        const bool unlocked = Obj<GameFlowController>(flow) && flow->GetCharacterMark(index);
        cardView->Show(index, !unlocked, false);
    }
    const std::string title = Utf8(Localization::Get(Text(kTitlePrefix))) +
                              Utf8(Localization::Get(Text(MenuNames::kCharacterNamePrefix + std::to_string(index))));
    SetLabel(titleLabel, Text(title));
}

void CharacterUnlockPanel::ShowCardDetails()
{
    // Before the card exists the details keep what they showed.
    if (!Obj<CharacterCardView>(cardView) || detailGroup == nullptr)
        return;
    // The texts start as null, so an entry that GetDetails leaves unwritten reaches its label as
    // null rather than as an undefined pointer.
    System::String* texts[4] = {};
    detailGroup->detailFlag = cardView->GetDetails(texts[0], texts[1], texts[2], texts[3]);
    // The two objects get opposite states from the same flag, so one is shown while the other is
    // hidden.
    if (Obj<NuvraEngine::GameObject>(detailGroup->detailShownObject))
        detailGroup->detailShownObject->SetActive(detailGroup->detailFlag);
    if (Obj<NuvraEngine::GameObject>(detailGroup->detailHiddenObject))
        detailGroup->detailHiddenObject->SetActive(!detailGroup->detailFlag);
    SetLabel(detailGroup->label0, texts[0]);
    SetLabel(detailGroup->label1, texts[1]);
    SetLabel(detailGroup->label2, texts[2]);
    SetLabel(detailGroup->label3, texts[3]);
}

void CharacterUnlockPanel::Update()
{
    if (!DebugKeysOn())
        return;
    // The two keys are tested independently: when both report a press in one Update, the counter
    // goes up first and then down.
    if (NuvraEngine::Input::GetKeyDownInt(kCounterUpKey))
        RaiseCounter();
    if (NuvraEngine::Input::GetKeyDownInt(kCounterDownKey))
        LowerCounter();
}

void CharacterUnlockPanel::RaiseCounter()
{
    const int32_t value = AchievementManager::IncrementCharacterCounter(index);
    NuvraEngine::Debug::Log(Text("Unlock panel: counter of character " + std::to_string(index) + " is " +
                                 std::to_string(value)));
    // The test is for equality, so the grant happens on the step from 9 to 10 and not again at 11
    // or 12. Coming down from 11 to 10 grants nothing, because LowerCounter has no such test.
    if (value == kGrantCount)
    {
        ProgressTracker::AddToStat(Text(kGrantStatistic), 1);
        if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
            flow->SetCharacterFlags(kGrantFlagKind, index);
    }
    // The card is redrawn last, once counter and flags have their new values.
    if (Obj<CharacterCardView>(cardView))
        cardView->Show(index, false, true);
}

void CharacterUnlockPanel::LowerCounter()
{
    // The flag is cleared on the step that lands on 9, one below kGrantCount. Steps such as 12 to
    // 11 or 9 to 8 change the counter alone.
    const int32_t value = AchievementManager::DecrementCharacterCounter(index);
    NuvraEngine::Debug::Log(Text("Unlock panel: counter of character " + std::to_string(index) + " is " +
                                 std::to_string(value)));
    // Back below the grant: the flag the grant set is cleared again.
    if (value == kGrantCount - 1)
        if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
            flow->SetDifficultyUnlocked(kGrantFlagKind, index, 0);
    if (Obj<CharacterCardView>(cardView))
        cardView->Show(index, false, true);
}
} // namespace Game

// The group is a plain object held in a field of the panel, not a component of its own, hence the
// serializable attribute.
VORPEX_BEGIN_CLASS(Game::CardDetailGroup, "Game", "CardDetailGroup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(detailFlag, kFieldPublic)
    VORPEX_FIELD(detailShownObject, kFieldPublic)
    VORPEX_FIELD(detailHiddenObject, kFieldPublic)
    VORPEX_FIELD(label0, kFieldPublic)
    VORPEX_FIELD(label1, kFieldPublic)
    VORPEX_FIELD(label2, kFieldPublic)
    VORPEX_FIELD(label3, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterUnlockPanel, "Game", "CharacterUnlockPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(cardData, kFieldPublic)
    VORPEX_FIELD(cardAnchor, kFieldPublic)
    VORPEX_FIELD(cardPrefab, kFieldPublic)
    VORPEX_FIELD(cardView, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(detailGroup, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(ShowCardDetails)
VORPEX_END_CLASS()
