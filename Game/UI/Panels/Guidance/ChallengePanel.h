#pragma once
// ChallengePanel: the challenge notice inside the guided runs' overlay. It
// holds the two count labels the HUD presenter fills, three state objects
// (retry, room cleared, target reached) and two effect children it replaces
// from prefabs on progress. Its buttons give up or resume through the
// presenter it is bound to.

#include "ScriptingAPI/Component.h"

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
    NuvraEngine::GameObject* ReplaceEffect(NuvraEngine::GameObject* old, NuvraEngine::Object* prefab);
};
} // namespace Game
