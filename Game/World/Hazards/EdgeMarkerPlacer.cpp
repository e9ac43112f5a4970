/*
 * Finds floor edges by casting rays straight down on two sets of layers. PlaceAround picks five
 * centres, PlaceStep tests each centre and its four sides for blocking surfaces, and MarkIfEdge
 * checks the floor at the points that remain and creates the marker. All heights are relative to
 * the tested point, so the object should stand at about floor level.
 */
#include "Game/World/Hazards/EdgeMarkerPlacer.h"

#include "Game/Combat/GameUtil.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
// A layer the project's table lacks adds nothing to the mask.
int32_t MaskOf(int32_t layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }

// True when anything in the mask lies within kProbeLength below `from`; the start height therefore
// also decides how deep the ray reaches.
bool HitsDown(Vector3 from, int32_t mask)
{
    return NuvraEngine::Physics::Raycast(from, Vector3(0.0f, -1.0f, 0.0f), EdgeMarkerPlacer::kProbeLength, mask);
}
} // namespace

void EdgeMarkerPlacer::PlaceAround(GameObject* parent)
{
    const Vector3 at = get_transform()->get_position();
    PlaceStep(parent, at);
    for (const Vector3 offset : {Vector3(kReach, 0.0f, 0.0f), Vector3(-kReach, 0.0f, 0.0f), Vector3(0.0f, 0.0f, kReach),
                                 Vector3(0.0f, 0.0f, -kReach)})
        PlaceStep(parent, at + offset);
}

void EdgeMarkerPlacer::PlaceStep(GameObject* parent, Vector3 point)
{
    const int32_t blocking = MaskOf(GameUtil::get_Layer7());
    // From 5 units up, a 20-unit ray reaches 15 below the point. A blocking surface here skips the
    // centre alone; the four sides are still tested.
    if (!HitsDown(point + Vector3(0.0f, 5.0f, 0.0f), blocking))
        MarkIfEdge(parent, point);
    for (int32_t turn = 0; turn < 4; ++turn)
    {
        // Quarter turns about the vertical axis reuse one set of offsets for all four sides.
        const Quaternion direction = Quaternion::AngleAxis(90.0f * static_cast<float>(turn), Vector3(0.0f, 1.0f, 0.0f));
        // Two rays, half a unit to either side of the target's middle, catch a wall that covers
        // just part of the square. One hit is enough to skip this side.
        if (HitsDown(point + direction * Vector3(kReach, 1.0f, -0.5f), blocking) ||
            HitsDown(point + direction * Vector3(kReach, 1.0f, 0.5f), blocking))
            continue;
        MarkIfEdge(parent, point + direction * Vector3(kReach, 0.0f, 0.0f));
    }
}

GameObject* EdgeMarkerPlacer::MarkIfEdge(GameObject* parent, Vector3 point)
{
    const int32_t floor = MaskOf(GameUtil::get_Layer5()) | MaskOf(GameUtil::get_Layer6());
    bool covered = true;
    // The corners of a 1 x 1 square are probed from 10 above to 10 below the point. After the
    // first miss `covered` stays false and the remaining rays are not cast.
    for (const Vector3 corner : {Vector3(0.5f, 10.0f, 0.5f), Vector3(0.5f, 10.0f, -0.5f), Vector3(-0.5f, 10.0f, 0.5f),
                                 Vector3(-0.5f, 10.0f, -0.5f)})
        covered = covered && HitsDown(point + corner, floor);
    if (covered)
        return nullptr;
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(kMarkerPath));
    if (!NuvraEngine::Object::op_Implicit(prefab))
    {
        NuvraEngine::Debug::LogError(NewString("The edge marker prefab \"World/Hazards/EdgeMarker\" is missing."), this);
        return nullptr;
    }
    GameObject* marker = NuvraEngine::CheckedCast<GameObject>(
        NuvraEngine::Object::Instantiate(prefab, point, Quaternion::get_identity()));
    marker->set_name(NewString(kMarkerName));
    // Without a live parent the marker is still made and returned, just not attached to anything.
    if (NuvraEngine::Object::op_Implicit(parent))
        marker->get_transform()->set_parent(parent->get_transform());
    return marker;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EdgeMarkerPlacer, "Game", "EdgeMarkerPlacer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(PlaceAround)
VORPEX_END_CLASS()
