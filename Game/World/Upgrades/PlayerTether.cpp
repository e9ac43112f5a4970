/*
 * Stretches a line object between two points by moving, turning and scaling transforms. SetEnds
 * stores both ends and refreshes at once; Update then repeats Refresh while the ends live. With no
 * end set, Update does nothing and Refresh, called from outside, aims at the player's body.
 */
#include "Game/World/Upgrades/PlayerTether.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;

bool Alive(Object* object) { return Object::op_Implicit(object); }
} // namespace

void PlayerTether::SetEnds(NuvraEngine::Transform* from, NuvraEngine::Transform* to)
{
    start = from;
    end = to;
    Refresh();
}

void PlayerTether::Update()
{
    // Only a link with ends of its own keeps itself stretched; a marker's
    // tether waits for its marker.
    if (end == nullptr)
        return;
    // A null start is allowed, and the link then begins where it stands. A start that was set and
    // has since been destroyed ends the link.
    if (!Alive(end) || (start != nullptr && !Alive(start)))
    {
        Object::Destroy(get_gameObject());
        return;
    }
    Refresh();
}

void PlayerTether::Refresh()
{
    NuvraEngine::Transform* own = get_transform();
    // The start is applied before the distance is measured, because the delta is taken from this
    // transform's own position.
    if (start != nullptr && Alive(start))
        own->set_position(start->get_position());
    NuvraEngine::Transform* to = end;
    if (to == nullptr)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
        to = Alive(player) ? player->get_BodyTransform() : nullptr;
    }
    if (!Alive(to))
        return;
    const Vector3 delta = to->get_position() - own->get_position();
    length = delta.get_magnitude();
    // A zero delta has no direction, so the old facing is kept.
    if (length > 0.0f)
        own->set_forward(delta);
    if (Alive(line))
    {
        NuvraEngine::Transform* lineTransform = line->get_transform();
        const Vector3 scale = lineTransform->get_localScale();
        lineTransform->set_localScale(Vector3(scale.x, scale.y, length));
        // Half the length centres the line between the ends: at length 6 its middle sits at local
        // z 3.
        lineTransform->set_localPosition(Vector3(0.0f, 0.0f, length * 0.5f));
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerTether, "Game", "PlayerTether", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(line, kFieldPublic)
    VORPEX_FIELD(start, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(end, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(length, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetEnds)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
