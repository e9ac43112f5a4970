/*
 * Turns one key press, polled each frame, into four independent coroutines. Each waits for its own
 * delay and then sets the shared trigger on its own animator, so the order of firing follows the
 * delays and not the order of the calls.
 */
#include "Game/Orchestration/Scene/AnimatorTriggerTest.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void AnimatorTriggerTest::Update()
{
    if (!NuvraEngine::Input::GetKeyDownInt(kKey))
        return;
    StartCoroutine(FireAfter(AnimatorA, DelayA));
    StartCoroutine(FireAfter(AnimatorB, DelayB));
    StartCoroutine(FireAfter(AnimatorC, DelayC));
    StartCoroutine(FireAfter(AnimatorD, DelayD));
}

// Both arguments are copied into the coroutine's frame, so changing AnimatorA or DelayA after the
// press leaves a wait already begun as it was.
Nuvra::Vorpex::ManagedEnumerator AnimatorTriggerTest::FireAfterDelay(NuvraEngine::Animator* animator, float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // The animator is not touched until the wait is over, so trouble with it shows up here and not
    // at the key press.
    NuvraEngine::Obj<NuvraEngine::Animator>(animator)->SetTrigger(Nuvra::Vorpex::NewString(kTrigger));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnimatorTriggerTest, "Game", "AnimatorTriggerTest", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(DelayA, kFieldPublic)
    VORPEX_FIELD(DelayB, kFieldPublic)
    VORPEX_FIELD(DelayC, kFieldPublic)
    VORPEX_FIELD(DelayD, kFieldPublic)
    VORPEX_FIELD(AnimatorA, kFieldPublic)
    VORPEX_FIELD(AnimatorB, kFieldPublic)
    VORPEX_FIELD(AnimatorC, kFieldPublic)
    VORPEX_FIELD(AnimatorD, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FireAfter)
VORPEX_END_CLASS()
