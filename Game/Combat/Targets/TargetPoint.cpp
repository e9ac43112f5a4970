/*
 * A point resolves to one of three places, tried in order: the explicit target, the remains' body
 * root, then the anchor made when the point was created. Both New overloads end in PlaceAnchor, so
 * the fallback exists from the start. Position and object lookups repeat the liveness and reach
 * tests at each call, so the answer can change between two calls as remains move or vanish.
 */
#include "Game/Combat/Targets/TargetPoint.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/Targets/FirstGraphNode.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
float SquaredDistance(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The reach is compared squared and the height difference counts too. A reach of 3.0 therefore
// means about 1.73 units; a node at exactly the limit fails.
bool NodeWithin(Vector3 position, float squaredReach)
{
    Vector3 node;
    return FindFirstGraphNode(position, node, nullptr) && SquaredDistance(node, position) < squaredReach;
}
} // namespace

TargetPoint* TargetPoint::New(NuvraEngine::Component* owner)
{
    TargetPoint* point = Nuvra::Vorpex::New<TargetPoint>();
    Obj<Transform> place = Obj<NuvraEngine::Component>(owner) ? owner->get_transform() : nullptr;
    // The anchor goes under the owner's parent, as a sibling, so it is not destroyed along with
    // the owner. Without a live owner it stands at the origin with no parent.
    point->PlaceAnchor(owner, place ? ScreenTimeUtil::SnapToNavGraph(place->get_position()) : Vector3(0.0f, 0.0f, 0.0f),
                       place ? place->get_parent() : nullptr);
    return point;
}

TargetPoint* TargetPoint::New(EnemyRemains* remains)
{
    TargetPoint* point = Nuvra::Vorpex::New<TargetPoint>();
    point->remains = remains;
    if (!Obj<EnemyRemains>(remains))
    {
        point->PlaceAnchor(nullptr, Vector3(0.0f, 0.0f, 0.0f), nullptr);
        return point;
    }
    // The body root may lie away from the remains' own transform, so it is preferred and the
    // transform is only the fallback.
    Obj<Transform> root = remains->get_BodyRoot();
    Obj<Transform> own = remains->get_transform();
    point->PlaceAnchor(remains, ScreenTimeUtil::SnapToNavGraph(root ? root->get_position() : own->get_position()), own->get_parent());
    return point;
}

// The object is named after the given component: one called "Grunt" gives "Grunt Target", and none
// gives "Point Target".
void TargetPoint::PlaceAnchor(NuvraEngine::Component* named, Vector3 position, Transform* parent)
{
    std::string name = "Point";
    if (Obj<NuvraEngine::Component>(named))
        name = Nuvra::Vorpex::StringToUtf8(named->get_gameObject()->get_name()).c_str();
    GameObject* object = GameObject::New(Nuvra::Vorpex::NewString((name + kAnchorSuffix).c_str()));
    anchor = object->get_transform();
    anchor->set_position(position);
    if (Obj<Transform>(parent))
        anchor->set_parent(parent);
}

// Pairs with Release, which undoes the pin. A point without live remains has nothing to pin, so
// both calls then do nothing.
void TargetPoint::Claim()
{
    if (Obj<EnemyRemains>(remains))
        remains->Pin();
}

void TargetPoint::Release()
{
    if (Obj<EnemyRemains>(remains))
        remains->Unpin();
}

// Remains count only while tracked, with a body root between the height limits and a graph node
// closer than 1 unit. A root at height 0.9 fails before the graph is queried.
bool TargetPoint::IsTargetValid()
{
    if (!Obj<EnemyRemains>(remains) || !remains->get_Level2Tracked())
        return false;
    Obj<Transform> root = remains->get_BodyRoot();
    if (!root)
        return false;
    const Vector3 position = root->get_position();
    if (position.y < kLowestTarget || position.y > kHighestTarget)
        return false;
    return NodeWithin(position, kTargetNodeReach);
}

bool TargetPoint::ExplicitTargetAlive()
{
    return static_cast<bool>(Obj<NuvraEngine::Component>(explicitTarget));
}

// GetGameObject goes through the same order of choices; keep the two in step so that the position
// and the object describe the same target.
Vector3 TargetPoint::GetPosition()
{
    if (ExplicitTargetAlive())
        return explicitTarget->get_transform()->get_position();
    if (IsTargetValid())
        return remains->get_BodyRoot()->get_position();
    Obj<Transform> place = anchor;
    return place ? place->get_position() : Vector3(0.0f, 0.0f, 0.0f);
}

GameObject* TargetPoint::GetGameObject()
{
    if (ExplicitTargetAlive())
        return explicitTarget->get_gameObject();
    if (IsTargetValid())
        return remains->get_BodyRoot()->get_gameObject();
    Obj<Transform> place = anchor;
    return place ? place->get_gameObject() : nullptr;
}

// The anchor does not count as a target, so GetPosition can still return a usable place when this
// is false.
bool TargetPoint::HasTarget()
{
    return ExplicitTargetAlive() || IsTargetValid();
}

bool TargetPoint::IsAnchorOnGraph()
{
    Obj<Transform> place = anchor;
    if (!place)
        return false;
    const Vector3 position = place->get_position();
    // Height is limited both ways, from -0.5 to 0.5, before the graph query is made.
    if (std::fabs(position.y) > kHighestAnchor)
        return false;
    return NodeWithin(position, kAnchorNodeReach);
}
} // namespace Game

// Factories and private helpers are left out of the registered methods.
VORPEX_BEGIN_CLASS(Game::TargetPoint, "Game", "TargetPoint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(remains, kFieldPublic)
    VORPEX_FIELD(explicitTarget, kFieldPublic)
    VORPEX_METHOD(Claim)
    VORPEX_METHOD(Release)
    VORPEX_METHOD(IsTargetValid)
    VORPEX_METHOD(GetPosition)
    VORPEX_METHOD(GetGameObject)
    VORPEX_METHOD(HasTarget)
    VORPEX_METHOD(IsAnchorOnGraph)
VORPEX_END_CLASS()
