/*
 * Picks the range bonus by the index of the selected character, with no state besides the tuned
 * values.
 */
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"

#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"

namespace Game
{
float RangeBonusUpgrade::GetValue(bool bounceShot)
{
    switch (SelectedCharacterIndex())
    {
    case 0:
        return ValueA;
    case 1:
        return ValueB;
    case 2:
        return ValueC;
    case 3:
        // This is the one case where bounceShot matters.
        return bounceShot ? BounceValue : ValueD;
    default:
        // Also reached with -1, which SelectedCharacterIndex gives when there is no registry.
        return 0.0f;
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RangeBonusUpgrade, "Game", "RangeBonusUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(ValueA, kFieldPublic)
    VORPEX_FIELD(ValueB, kFieldPublic)
    VORPEX_FIELD(ValueC, kFieldPublic)
    VORPEX_FIELD(ValueD, kFieldPublic)
    VORPEX_FIELD(BounceValue, kFieldPublic)
VORPEX_END_CLASS()
