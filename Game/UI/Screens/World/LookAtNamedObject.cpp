/*
 * Awake caches the component's own transform and the looked-up target, and Update aims the one at
 * the other with world up as the up direction.
 */
#include "Game/UI/Screens/World/LookAtNamedObject.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void LookAtNamedObject::Awake()
{
    ownTransform = get_transform();
    target = NuvraEngine::GameObject::Find(Nuvra::Vorpex::NewString(kTargetName));
}

void LookAtNamedObject::Update()
{
    // The target is tested on each Update because the name lookup is not repeated: once it is
    // gone, the last rotation stays.
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(target))
        ownTransform->LookAt(target->get_transform(), NuvraEngine::Vector3(0.0f, 1.0f, 0.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LookAtNamedObject, "Game", "LookAtNamedObject", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ownTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
