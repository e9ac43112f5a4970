/*
 * Sets the default values of the last chance and decides at each floor start whether it may be
 * used again.
 */
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SecondChanceUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    reviveTime = 3;
    count = 1;
    perFloor = true;
}

void SecondChanceUpgrade::StartFloor()
{
    // After SetRestored, used stays true through this one call; clearing restored below lets the
    // next floor renew the chance.
    if (perFloor && !restored)
        used = false;
    restored = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SecondChanceUpgrade, "Game", "SecondChanceUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(reviveTime, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(perFloor, kFieldPublic)
    VORPEX_FIELD(used, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(restored, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
