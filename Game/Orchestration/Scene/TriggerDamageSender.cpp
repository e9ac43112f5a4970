/*
 * Turns a trigger entry into a damage message: the collider's tag is tested, a hit record is built
 * and boxed, and it is sent by method name, so this class needs no knowledge of the enemy's type.
 */
#include "Game/Orchestration/Scene/TriggerDamageSender.h"

#include "Game/Combat/HitData.h"
#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void TriggerDamageSender::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!other->CompareTag(Nuvra::Vorpex::NewString(Names::kEnemyTag)))
        return;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(kLogLine));
    // The hit's position is that of this trigger's transform, not the point of contact.
    HitData hit = HitData::Make(false, true, true, true, nullptr, nullptr, false, kDamage, get_transform()->get_position());
    // The message takes an object, so the HitData value is boxed. DontRequireReceiver lets a
    // tagged collider without a handler pass with no error.
    other->SendMessage(Nuvra::Vorpex::NewString(kHitMessage), Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<HitData>(), &hit),
                       NuvraEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TriggerDamageSender, "Game", "TriggerDamageSender", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
