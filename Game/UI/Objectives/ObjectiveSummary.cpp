/*
 * Gives each new summary record a RewardText of its own and registers the record's fields, so the
 * reward's texts can be read before any reward has been described.
 */
#include "Game/UI/Objectives/ObjectiveSummary.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Game/UI/Objectives/RewardText.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void ObjectiveSummary::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    rewardText = RewardText::Create();
}
} // namespace Game

// Of these fields rewardText alone is marked not serialized: the constructor makes it, while the
// widget references belong to the saved data.
VORPEX_BEGIN_CLASS(Game::ObjectiveSummary, "Game", "ObjectiveSummary", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(countLabelA, kFieldPublic)
    VORPEX_FIELD(countLabelB, kFieldPublic)
    VORPEX_FIELD(totalLabel, kFieldPublic)
    VORPEX_FIELD(allDoneA, kFieldPublic)
    VORPEX_FIELD(allDoneB, kFieldPublic)
    VORPEX_FIELD(rewardTitleLabel, kFieldPublic)
    VORPEX_FIELD(rewardDescriptionLabel, kFieldPublic)
    VORPEX_FIELD(remainingLabel, kFieldPublic)
    VORPEX_FIELD(rewardText, kFieldPublic | kFieldNotSerialized)
VORPEX_END_CLASS()
