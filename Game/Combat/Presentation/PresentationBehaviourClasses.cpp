/*
 * Calls the static VorpexClass() of each combat presentation type from one function, so a caller
 * reaches the whole family with a single call. The types come from several headers, two of them
 * under Game/Enemies; the function keeps no state of its own.
 */
#include "Game/Combat/Presentation/PresentationBehaviourClasses.h"

#include "Game/Combat/Presentation/AimHintLabel.h"
#include "Game/Combat/Presentation/FollowBehaviours.h"
#include "Game/Combat/Presentation/LightningBolt.h"
#include "Game/Combat/Presentation/PulsingFollower.h"
#include "Game/Combat/Presentation/StageInfoLabels.h"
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
    StageInfoLabels::VorpexClass();
    AimHint::VorpexClass();
    AimHintLabel::VorpexClass();
    // The last two types declare no fields or methods of their own, yet they are listed like the
    // rest.
    PresentationMarker::VorpexClass();
    PresentationDataAsset::VorpexClass();
}
} // namespace Game
