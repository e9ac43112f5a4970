/*
 * Start may take the offset from the scene, and LateUpdate then places the object from the
 * player's body plus that offset. The player is looked up again on each call, so a change of the
 * selected character is followed in the same frame.
 */
#include "Game/World/Movers/PlayerFollower.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Movers/FollowerSupport.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

void PlayerFollower::Start()
{
    PlayerCharacter* player = FindLivePlayer();
    // In both cases the offset set beforehand stays in use; it is not captured later.
    if (!useOffset || player == nullptr)
        return;
    offset = get_transform()->get_position() - player->get_BodyTransform()->get_position();
    offset.y = 0.0f;
}

void PlayerFollower::LateUpdate()
{
    NuvraEngine::Transform* own = get_transform();
    // Done before the player is looked up, so a survivor without a player still faces the right
    // way.
    if (faceCameraDirection)
        FaceCameraDirection(own);
    PlayerCharacter* player = FindLivePlayer();
    if (player == nullptr)
    {
        if (!survivePlayerLoss)
            NuvraEngine::Object::Destroy(get_gameObject());
        // A survivor stays where it is and follows again, with the same offset, once a live player
        // is found.
        return;
    }
    // At 90 degrees per second, a time factor of 0.5 and a frame of 0.02 s, this turns the offset
    // by 0.9 degrees. It also turns while frozen.
    if (circle && useOffset)
        offset = TurnAboutUp(offset, circleSpeed * NuvraEngine::Time::get_deltaTime() * player->get_TimeFactor());
    if (!frozen)
        own->set_position(FollowPoint(player->get_BodyTransform()->get_position(), offset, own->get_position(),
                                      keepOwnHeight));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerFollower, "Game", "PlayerFollower", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(frozen, kFieldPublic)
    VORPEX_FIELD(survivePlayerLoss, kFieldPublic)
    VORPEX_FIELD(keepOwnHeight, kFieldPublic)
    VORPEX_FIELD(faceCameraDirection, kFieldPublic)
    VORPEX_FIELD(useOffset, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_FIELD(circle, kFieldPublic)
    VORPEX_FIELD(circleSpeed, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()
