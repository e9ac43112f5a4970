/*
 * Finds the colliders in a blast and delivers the hit to each by one of two routes: a direct
 * virtual call when a receiver sits on or above it, otherwise a message sent up the hierarchy.
 * HitStruck makes that choice for one collider, and HitPropsAround runs it over a sphere.
 */
#include "Game/Combat/Area/PropHitReceiver.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
PropHitReceiver* PropHitReceiver::Above(NuvraEngine::Collider* collider)
{
    if (!NuvraEngine::Object::op_Implicit(collider))
        return nullptr;
    return collider->GetComponentInParent<PropHitReceiver>();
}

void PropHitReceiver::HitStruck(NuvraEngine::Collider* collider, const HitData& hit, System::Object*& boxedHit)
{
    if (!NuvraEngine::Object::op_Implicit(collider))
        return;
    if (PropHitReceiver* prop = Above(collider))
    {
        // A prop with several colliders in the blast takes the hit once for each.
        prop->TakeHit(hit);
        return;
    }
    // The hit record is boxed once for all the colliders one blast strikes.
    if (boxedHit == nullptr)
    {
        HitData copy = hit;
        boxedHit = Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<HitData>(), &copy);
    }
    collider->get_gameObject()->SendMessageUpwards(Nuvra::Vorpex::NewString(Names::kHitMessage), boxedHit,
                                                   NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

void PropHitReceiver::HitPropsAround(NuvraEngine::Vector3 centre, float radius, const HitData& hit)
{
    // The mask holds a single bit: a layer index of 3 would give 8.
    System::ArrayOf<NuvraEngine::Collider*>* colliders =
        NuvraEngine::Physics::OverlapSphere(centre, radius, 1 << GameUtil::get_Layer9());
    // Null for each new blast, so the box is made on the first collider without a receiver, or not
    // at all, and later messages share it.
    System::Object* boxedHit = nullptr;
    for (int32_t index = 0; colliders != nullptr && index < colliders->GetLength(); ++index)
        HitStruck((*colliders)[index], hit, boxedHit);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PropHitReceiver, "Game", "PropHitReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
