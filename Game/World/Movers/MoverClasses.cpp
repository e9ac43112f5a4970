/*
 * Calls VorpexClass on the classes of this group from a single function, and holds the
 * registration blocks of two classes that have nothing to list. The movers have their blocks at
 * the end of their own .cpp files, so a class added to the group needs both a block and a line in
 * RegisterMoverClasses. The function keeps no state and tests nothing; it runs straight through
 * its list.
 */
#include "Game/World/Movers/MoverClasses.h"

#include "Game/World/Movers/AnchorOffsetKeeper.h"
#include "Game/World/Movers/CubicPathMover.h"
#include "Game/World/Movers/ForwardMover.h"
#include "Game/World/Movers/PlayerFollower.h"
#include "Game/World/Movers/QuadraticPathMover.h"
#include "Game/World/Movers/StretchLine.h"
#include "Game/World/Movers/TargetFollower.h"
#include "Game/World/Room/ApproachingEnemy.h"
#include "Game/World/Room/ChildGroupToggle.h"
#include "Game/World/Room/ClockSelfDestruct.h"
#include "Game/World/Room/DelayedRemoval.h"
#include "Game/World/Room/PassiveAttractor.h"
#include "Game/World/Room/RotationStepper.h"
#include "Game/World/Room/StageMarkers.h"
#include "Game/World/Screen/NeutralMarker.h"
#include "Game/World/Screen/PlainUpgradeVariant.h"
#include "Game/World/Screen/RenderQueueOverride.h"
#include "Game/World/Screen/WideScreenAdapter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

// Neither of these two blocks lists a field or method: they carry just the names, the image and
// the type flags, and the second alone adds the serializable flag.
VORPEX_BEGIN_CLASS(Game::NeutralMarker, "Game", "NeutralMarker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlainUpgradeVariant, "Game", "PlainUpgradeVariant", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

namespace Game
{
void RegisterMoverClasses()
{
    ForwardMover::VorpexClass();
    PlayerFollower::VorpexClass();
    TargetFollower::VorpexClass();
    AnchorOffsetKeeper::VorpexClass();
    QuadraticPathMover::VorpexClass();
    CubicPathMover::VorpexClass();
    StretchLine::VorpexClass();
    ClockSelfDestruct::VorpexClass();
    DelayedRemoval::VorpexClass();
    ChildGroupToggle::VorpexClass();
    StageMarkers::VorpexClass();
    ApproachingEnemy::VorpexClass();
    RotationStepper::VorpexClass();
    PassiveAttractor::VorpexClass();
    WideScreenAdapter::VorpexClass();
    Mat::VorpexClass();
    RenderQueueOverride::VorpexClass();
    NeutralMarker::VorpexClass();
    PlainUpgradeVariant::VorpexClass();
}
} // namespace Game
