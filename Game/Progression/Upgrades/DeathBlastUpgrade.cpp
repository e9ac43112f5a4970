#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"

#include "Platform/Vorpex/ClassRegistration.h"

VORPEX_BEGIN_CLASS(Game::DeathBlastUpgrade, "Game", "DeathBlastUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(Damage, kFieldPublic)
    VORPEX_FIELD(TickInterval, kFieldPublic)
    VORPEX_FIELD(Lifetime, kFieldPublic)
    VORPEX_FIELD(ZoneRadius, kFieldPublic)
VORPEX_END_CLASS()
