/*
 * Copies the selected player's time factor to an animator's speed. Start settles which animator is
 * used and records its speed, and Update then writes only when the factor differs from that
 * record.
 */
#include "Game/World/Display/AnimatorTimeScaler.h"

#include "Game/Player/SelectedPlayer.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void AnimatorTimeScaler::Start()
{
    if (!NuvraEngine::Obj<NuvraEngine::Animator>(animator))
        animator = GetComponentInChildren<NuvraEngine::Animator>();
    if (!NuvraEngine::Obj<NuvraEngine::Animator>(animator))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kNoAnimatorError));
        set_enabled(false);
        return;
    }
    // Recording the animator's real speed lets Update skip a needless first write: at speed 1 and
    // factor 1 nothing is set.
    appliedSpeed = animator->get_speed();
}

void AnimatorTimeScaler::Update()
{
    PlayerCharacter* player = SelectedPlayerOrNone();
    if (player == nullptr || !NuvraEngine::Obj<NuvraEngine::Animator>(animator))
        return;
    const float factor = player->get_TimeFactor();
    // An exact comparison is enough because appliedSpeed is a copy of the last factor. A speed set
    // elsewhere therefore stays until the factor changes.
    if (factor == appliedSpeed)
        return;
    appliedSpeed = factor;
    animator->set_speed(factor);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnimatorTimeScaler, "Game", "AnimatorTimeScaler", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(appliedSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
