/*
 * Gathers the VorpexClass() calls of the world behaviour classes in one function, so start-up code
 * needs a single call; a class added to this group needs its own line here.
 */
#include "Game/World/Behaviours/WorldBehaviourClasses.h"

#include "Game/Combat/AttackObject.h"
#include "Game/World/Behaviours/ArcFlight.h"
#include "Game/World/Behaviours/KillVolume.h"
#include "Game/World/Behaviours/SceneTools.h"
#include "Game/World/Behaviours/OriginPin.h"
#include "Game/World/Behaviours/Waypoint.h"
#include "Game/World/Behaviours/WaypointMover.h"

namespace Game
{
void RegisterWorldBehaviourClasses()
{
    AttackObject::VorpexClass();
    // Waypoint is a plain object, not a behaviour; it is listed because WaypointMover holds an
    // array of it and allocates one.
    Waypoint::VorpexClass();
    WaypointMover::VorpexClass();
    KillVolume::VorpexClass();
    OriginPin::VorpexClass();
    ArcFlight::VorpexClass();
    TextureScroller::VorpexClass();
    WorldHintAnchor::VorpexClass();
    InspectView::VorpexClass();
    DebugOverlayCollider::VorpexClass();
    PanelToggleRelay::VorpexClass();
    LifecycleLogger::VorpexClass();
    ColourPair::VorpexClass();
}
} // namespace Game
