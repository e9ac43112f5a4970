#pragma once
// ChallengePanel: the challenge notice inside the guided runs' overlay. It
// holds the two count labels the HUD presenter fills, three state objects
// (retry, room cleared, target reached) and two effect children it replaces
// from prefabs on progress. Its buttons give up or resume through the
// presenter it is bound to. A run's room challenge shows on it too: its
// countdown (hundredths of a second) or its progress towards a goal, and
// the result.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class HudPresenter;
class UILabel;

class ChallengePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChallengePanel, NuvraEngine::ScriptBehaviour)
public:
    void Bind(HudPresenter* owner);
    void ShowRetry();
    void ShowRoomCleared();
    void ShowTargetReached();
    void ClearEffects();
    void PlayCountEffect();
    void PlayEnemyEffect();
    // The room challenge's view.
    void Show();
    // The counter shows floor(seconds x 100).
    void SetTimer(float seconds);
    void UpdateTimer(float seconds);
    // min(current, goal) of goal.
    void SetProgress(int32_t current, int32_t goal);
    void ShowSuccess();
    void ShowFailure();
    // Buttons.
    void GiveUp();
    void Resume();

    UILabel* countLabel;
    UILabel* targetLabel;
    NuvraEngine::GameObject* retryObject;
    NuvraEngine::GameObject* roomClearedObject;
    NuvraEngine::GameObject* targetReachedObject;
    NuvraEngine::Transform* effectParent;
    NuvraEngine::Object* countEffectPrefab;
    NuvraEngine::Object* enemyEffectPrefab;
    NuvraEngine::GameObject* countEffect;
    NuvraEngine::GameObject* enemyEffect;
    HudPresenter* presenter;

private:
    void ShowState(NuvraEngine::GameObject* state);
    void ShowCount(System::String* count, System::String* target);
    NuvraEngine::GameObject* ReplaceEffect(NuvraEngine::GameObject* old, NuvraEngine::Object* prefab);
};
} // namespace Game
