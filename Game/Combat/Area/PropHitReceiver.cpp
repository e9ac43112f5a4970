#include "Game/Combat/Area/PropHitReceiver.h"

#include "Game/Combat/GameUtil.h"
#include "Platform/Vorpex/ManagedArray.h"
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

void PropHitReceiver::HitPropsAround(NuvraEngine::Vector3 centre, float radius, const HitData& hit)
{
    System::ArrayOf<NuvraEngine::Collider*>* colliders =
        NuvraEngine::Physics::OverlapSphere(centre, radius, 1 << GameUtil::get_Layer9());
    for (int32_t index = 0; colliders != nullptr && index < colliders->GetLength(); ++index)
    {
        if (PropHitReceiver* prop = Above((*colliders)[index]))
            prop->TakeHit(hit);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PropHitReceiver, "Game", "PropHitReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
