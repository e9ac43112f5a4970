/*
 * Registers the guidance classes in one place by calling each class's static VorpexClass in turn;
 * nothing is passed between the calls and nothing is kept.
 */
#include "Game/UI/Panels/Guidance/GuidanceClasses.h"

#include "Game/UI/Hud/ChallengeHud.h"
#include "Game/UI/Hud/ChallengeRecord.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/ChallengePanel.h"
#include "Game/UI/Panels/Guidance/GuideAnimationRelay.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/Guidance/HintStations.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"

namespace Game
{
void RegisterGuidanceClasses()
{
    // Each call's result is dropped, so these lines matter only for what VorpexClass does inside.
    // The function itself has no guard against running twice.
    HintElements::VorpexClass();
    AnchoredHintPanel::VorpexClass();
    ChallengePanel::VorpexClass();
    TutorialPanel::VorpexClass();
    TutorialPromptPanel::VorpexClass();
    TutorialTouchPrompt::VorpexClass();
    TutorialGuidePanel::VorpexClass();
    GuidePanel::VorpexClass();
    GuideAnimationRelay::VorpexClass();
    GuidedHintStation::VorpexClass();
    SimpleHintStation::VorpexClass();
    DrawerToggle::VorpexClass();
    ChallengeRecord::VorpexClass();
    ChallengeHud::VorpexClass();
    InRunDialog::VorpexClass();
}
} // namespace Game
