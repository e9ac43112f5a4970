/*
 * Start stores the world-space difference between this object's position and the followed
 * transform's, and Update adds it back to that transform's current position. The followed
 * transform is read through source on each call, so a new target of the source takes effect at the
 * next Update with the old offset.
 */
#include "Game/World/Movers/AnchorOffsetKeeper.h"

#include "Game/World/Movers/TargetFollower.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// A missing source or target raises NullReferenceException, which the
// engine logs: the keeper is set up wrongly, nothing moves.
NuvraEngine::Transform* AnchorOffsetKeeper::Followed() { return NuvraEngine::Obj<TargetFollower>(source)->target; }

void AnchorOffsetKeeper::Start()
{
    cachedTransform = get_transform();
    if (Keeps())
        offset = cachedTransform->get_position() - NuvraEngine::Obj<NuvraEngine::Transform>(Followed())->get_position();
}

void AnchorOffsetKeeper::Update()
{
    // An offset of (2, 2, 0) and a followed object at (5, 0, 0) put this one at (7, 2, 0);
    // rotation is ignored.
    if (Keeps())
        cachedTransform->set_position(NuvraEngine::Obj<NuvraEngine::Transform>(Followed())->get_position() + offset);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnchorOffsetKeeper, "Game", "AnchorOffsetKeeper", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
