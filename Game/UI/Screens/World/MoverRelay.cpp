/*
 * Passes calls on to the mover field, and does nothing while no mover is set.
 */
#include "Game/UI/Screens/World/MoverRelay.h"

#include "Game/World/Movers/QuadraticPathMover.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void MoverRelay::RememberPosition()
{
    if (Obj<QuadraticPathMover>(mover))
        mover->RecordStart();
}

void MoverRelay::SetTarget(GameObject* target)
{
    // The target object is tested before its transform is read; a missing one passes null on, so
    // an earlier end does not linger.
    if (Obj<QuadraticPathMover>(mover))
        mover->SetTarget(Obj<GameObject>(target) ? target->get_transform() : nullptr);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MoverRelay, "Game", "MoverRelay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(mover, kFieldPublic)
    VORPEX_METHOD(RememberPosition)
    VORPEX_METHOD(SetTarget)
VORPEX_END_CLASS()
