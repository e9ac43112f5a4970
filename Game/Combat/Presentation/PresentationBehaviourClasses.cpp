#include "Game/Combat/Presentation/PresentationBehaviourClasses.h"

#include "Game/Combat/Presentation/FollowBehaviours.h"
#include "Game/Combat/Presentation/LightningBolt.h"
#include "Game/Combat/Presentation/PulsingFollower.h"
#include "Game/Enemies/Presentation/MaterialPresentation.h"
#include "Game/Enemies/Presentation/PlayerGlowController.h"

namespace Game
{
void RegisterPresentationBehaviourClasses()
{
    DistanceMaterialSwap::VorpexClass();
    ExtraMaterialAppender::VorpexClass();
    StretchToTarget::VorpexClass();
    PlayerGlowController::VorpexClass();
    PulsingFollower::VorpexClass();
    RandomVariantStarter::VorpexClass();
    LaggedFollow::VorpexClass();
    LaggedRotation::VorpexClass();
    TurnTowardTarget::VorpexClass();
    PanWithPointer::VorpexClass();
    LightningBolt::VorpexClass();
    TrailWidthScaler::VorpexClass();
}
} // namespace Game
