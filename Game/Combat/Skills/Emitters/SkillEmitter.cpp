/*
 * Plays an emitter's fire animation and spawns its muzzle effect through the shared effect pool,
 * skipping whichever part has no object set.
 */
#include "Game/Combat/Skills/Emitters/SkillEmitter.h"

#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SkillEmitter::Fire()
{
    // The start time of 0 rewinds the state, so a quick second shot replays it from the beginning.
    if (NuvraEngine::Object::op_Implicit(muzzleAnimator))
        muzzleAnimator->Play(NuvraEngine::Animator::StringToHash(Nuvra::Vorpex::NewString(kFireState)), 0, 0.0f);
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(muzzleEffect) || !NuvraEngine::Object::op_Implicit(pool))
        return;
    // Without a muzzle point the effect appears at the emitter itself; its rotation comes from the
    // emitter in both cases.
    NuvraEngine::Transform* at = NuvraEngine::Object::op_Implicit(muzzlePoint) ? muzzlePoint : get_transform();
    pool->Spawn(muzzleEffect, nullptr, at->get_position(), get_transform()->get_rotation(), kMuzzleLifetime);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SkillEmitter, "Game", "SkillEmitter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(muzzleEffect, kFieldPublic)
    VORPEX_FIELD(muzzlePoint, kFieldPublic)
    VORPEX_FIELD(muzzleAnimator, kFieldPublic)
    VORPEX_METHOD(Fire)
VORPEX_END_CLASS()
