/*
 * Shows the state of a challenge: a count or timer, one of three state objects, and short effects
 * cloned from prefabs. Show clears the state objects, the label setters then feed ShowCount, and
 * the state methods go through ShowState, which leaves at most one object active. Effects live in
 * two slots, each replaced when its effect plays again. Giving up and resuming are handed to the
 * presenter stored by Bind, so Bind has to come first for them to have any effect.
 */
#include "Game/UI/Panels/Guidance/ChallengePanel.h"

#include "Game/Core/GameNames.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
constexpr const char* kNoticeSound = "ui_notice";
constexpr const char* kEnemyEffectSound = "ui_enemy_counted";
constexpr const char* kSuccessSound = "ui_challenge_won";
constexpr const char* kFailureSound = "ui_challenge_lost";
} // namespace

// Besides storing the presenter, this asks the UI manager to show the hint overlay; without a
// manager only the presenter is stored.
void ChallengePanel::Bind(HudPresenter* owner)
{
    presenter = owner;
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->ShowPanel(NewString(Names::kAnchoredHintPanel));
}

// Walks all three objects and activates only the one passed in, so switching states needs no hide
// call in between. Pausing is turned off here, and no method of this panel turns it on again.
void ChallengePanel::ShowState(GameObject* state)
{
    GameAudioManager::PlaySound(NewString(kNoticeSound));
    PauseController::set_AllowPause(false);
    for (GameObject* each : {retryObject, roomClearedObject, targetReachedObject})
        if (Obj<GameObject>(each))
            each->SetActive(each == state);
}

void ChallengePanel::ShowRetry() { ShowState(retryObject); }
void ChallengePanel::ShowRoomCleared() { ShowState(roomClearedObject); }
void ChallengePanel::ShowTargetReached() { ShowState(targetReachedObject); }

// Resets only the three state objects. Labels, running effects and the pause setting keep their
// values.
void ChallengePanel::Show()
{
    get_gameObject()->SetActive(true);
    for (GameObject* each : {retryObject, roomClearedObject, targetReachedObject})
        if (Obj<GameObject>(each))
            each->SetActive(false);
}

// A null target means leave the target label as it is, which lets the timer change the count
// alone.
void ChallengePanel::ShowCount(System::String* count, System::String* target)
{
    if (Obj<UILabel>(countLabel))
        countLabel->SetText(count);
    if (Obj<UILabel>(targetLabel) && target != nullptr)
        targetLabel->SetText(target);
}

void ChallengePanel::SetTimer(float seconds)
{
    // The label gets whole hundredths as a bare number without a separator: 12.345 seconds becomes
    // "1234". Floor rounds down, so a part of a hundredth is not shown early, and a small negative
    // time such as -0.001 gives "-1".
    const auto hundredths = static_cast<int64_t>(std::floor(static_cast<double>(seconds) * 100.0));
    ShowCount(NewString(std::to_string(hundredths).c_str()), nullptr);
}

void ChallengePanel::UpdateTimer(float seconds) { SetTimer(seconds); }

// The count is capped at the goal, so 7 of 5 is shown as 5 and 5. There is no lower limit.
void ChallengePanel::SetProgress(int32_t current, int32_t goal)
{
    ShowCount(NewString(std::to_string(std::min(current, goal)).c_str()), NewString(std::to_string(goal).c_str()));
}

// Unlike ShowTargetReached, this leaves the other state objects and the pause setting alone and
// plays its own sound. ShowFailure relates to ShowRetry in the same way.
void ChallengePanel::ShowSuccess()
{
    GameAudioManager::PlaySound(NewString(kSuccessSound));
    if (Obj<GameObject>(targetReachedObject))
        targetReachedObject->SetActive(true);
    NuvraEngine::Debug::Log(NewString("Challenge panel: succeeded"));
}

void ChallengePanel::ShowFailure()
{
    GameAudioManager::PlaySound(NewString(kFailureSound));
    if (Obj<GameObject>(retryObject))
        retryObject->SetActive(true);
    NuvraEngine::Debug::Log(NewString("Challenge panel: failed"));
}

void ChallengePanel::ClearEffects()
{
    for (GameObject* effect : {countEffect, enemyEffect})
        if (Obj<GameObject>(effect))
            NuvraEngine::Object::Destroy(effect);
    // Both slots are emptied, so a later ReplaceEffect finds no old effect to destroy.
    countEffect = nullptr;
    enemyEffect = nullptr;
}

// Destroys the old effect and returns its successor, which the caller must store in the same slot.
// The new one hangs under effectParent, or under the panel itself when that is missing. If the
// prefab yields no live game object, null is returned and the slot becomes empty.
GameObject* ChallengePanel::ReplaceEffect(GameObject* old, NuvraEngine::Object* prefab)
{
    if (Obj<GameObject>(old))
        NuvraEngine::Object::Destroy(old);
    GameObject* parent = Obj<NuvraEngine::Transform>(effectParent) ? effectParent->get_gameObject() : get_gameObject();
    GameObject* source = NuvraEngine::CheckedCast<GameObject>(prefab);
    if (!Obj<GameObject>(source))
        return nullptr;
    GameObject* effect = Kite::KiteTools::AddChild(parent, source);
    // Each tween is rewound before it plays, so the effect starts from its first frame whatever
    // state the prefab was saved in.
    if (auto* tweeners = effect->GetComponentsInChildren<Kite::KiteTweener>(false))
        for (int32_t i = 0; i < tweeners->GetLength(); ++i)
        {
            (*tweeners)[i]->ResetToBeginning();
            (*tweeners)[i]->PlayForward();
        }
    return effect;
}

void ChallengePanel::PlayCountEffect() { countEffect = ReplaceEffect(countEffect, countEffectPrefab); }

// The sound plays even when no effect could be made.
void ChallengePanel::PlayEnemyEffect()
{
    enemyEffect = ReplaceEffect(enemyEffect, enemyEffectPrefab);
    GameAudioManager::PlaySound(NewString(kEnemyEffectSound));
}

// Only sets a flag on the presenter; the panel itself does not close or change.
void ChallengePanel::GiveUp()
{
    if (Obj<HudPresenter>(presenter))
        presenter->set_GaveUp(true);
}

void ChallengePanel::Resume()
{
    if (Obj<HudPresenter>(presenter))
        presenter->ResumePlayRoutine();
}
} // namespace Game

// ShowState, ShowCount and ReplaceEffect are not listed; they are reached through the listed
// methods. A renamed member needs its entry here changed too.
VORPEX_BEGIN_CLASS(Game::ChallengePanel, "Game", "ChallengePanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(countLabel, kFieldPublic)
    VORPEX_FIELD(targetLabel, kFieldPublic)
    VORPEX_FIELD(retryObject, kFieldPublic)
    VORPEX_FIELD(roomClearedObject, kFieldPublic)
    VORPEX_FIELD(targetReachedObject, kFieldPublic)
    VORPEX_FIELD(effectParent, kFieldPublic)
    VORPEX_FIELD(countEffectPrefab, kFieldPublic)
    VORPEX_FIELD(enemyEffectPrefab, kFieldPublic)
    VORPEX_FIELD(countEffect, kFieldPublic)
    VORPEX_FIELD(enemyEffect, kFieldPublic)
    VORPEX_FIELD(presenter, kFieldPublic)
    VORPEX_METHOD(Bind)
    VORPEX_METHOD(ShowRetry)
    VORPEX_METHOD(ShowRoomCleared)
    VORPEX_METHOD(ShowTargetReached)
    VORPEX_METHOD(ClearEffects)
    VORPEX_METHOD(PlayCountEffect)
    VORPEX_METHOD(PlayEnemyEffect)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(SetTimer)
    VORPEX_METHOD(UpdateTimer)
    VORPEX_METHOD(SetProgress)
    VORPEX_METHOD(ShowSuccess)
    VORPEX_METHOD(ShowFailure)
    VORPEX_METHOD(GiveUp)
    VORPEX_METHOD(Resume)
VORPEX_END_CLASS()
