/*
 * Gathers the registration of the scene components in one function, so the caller needs none of
 * their headers.
 */
#include "Game/World/Scene/SceneComponentClasses.h"

#include "Game/World/Scene/BlinkingLight.h"
#include "Game/World/Scene/CharacterLockIndicator.h"
#include "Game/World/Scene/DebugPoseSwitch.h"
#include "Game/World/Scene/DebugVisibilityHider.h"
#include "Game/World/Scene/MenuState.h"
#include "Game/World/Scene/ObjectSoundPlayer.h"
#include "Game/World/Scene/PatrolWaypointMover.h"
#include "Game/World/Scene/SmallSceneBehaviours.h"
#include "Game/World/Scene/TransformPose.h"

namespace Game
{
// The results of the calls are dropped; they are made for their effect. A new component of this
// group needs its own line here to be registered with the others.
void RegisterSceneComponentClasses()
{
    ObjectSoundPlayer::VorpexClass();
    DebugVisibilityHider::VorpexClass();
    TransformPose::VorpexClass();
    DebugPoseSwitch::VorpexClass();
    // The base comes before PatrolWaypointMover and BlinkingLight, which derive from it.
    AttractorRelay::VorpexClass();
    PatrolWaypointMover::VorpexClass();
    BlinkingLight::VorpexClass();
    CharacterLockIndicator::VorpexClass();
    MenuState::VorpexClass();
    PersistentObject::VorpexClass();
    DelayedActivator::VorpexClass();
    ExitWalkTrigger::VorpexClass();
    SceneMarkerA::VorpexClass();
    SceneMarkerB::VorpexClass();
}
} // namespace Game
