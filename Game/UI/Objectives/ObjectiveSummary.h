#pragma once
// ObjectiveSummary: the objectives panel's summary widgets, a serialized
// record: how many of the level's objectives are done (on two count
// labels, empty once all are), the run's completed count, the two objects
// shown once every objective of the level is done, and the next reward's
// title, description and the points still missing. The reward's four
// texts stay in rewardText for the panels that mirror the summary.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class RewardText;
class UILabel;

class ObjectiveSummary : public System::Object
{
    VORPEX_CLASS(ObjectiveSummary, System::Object)
public:
    void ManagedConstructor() override;

    UILabel* countLabelA;
    UILabel* countLabelB;
    UILabel* totalLabel;
    NuvraEngine::GameObject* allDoneA;
    NuvraEngine::GameObject* allDoneB;
    UILabel* rewardTitleLabel;
    UILabel* rewardDescriptionLabel;
    UILabel* remainingLabel;
    RewardText* rewardText;
};
} // namespace Game
