/*
 * Casts the mine ability: Use starts the hold on the player and then drops at once or hands the
 * dropping to a second routine. Both ways meet in DropForLevel, which decides between one and two
 * charges, and each charge is placed and initialised by DropMine. The two routines run on the
 * player and do not wait for each other, so the hold may end while dropping goes on.
 */
#include "Game/Combat/MineDropSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Upgrades/LineBlast.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The class test has to come before the cast, because static_cast checks nothing at run time.
MineDropSkill* MineDropSkill::As(LeveledUpgrade* entry)
{
    if (entry == nullptr || !entry->GetScriptingClass()->IsSubclassOf(VorpexClass()))
        return nullptr;
    return static_cast<MineDropSkill*>(entry);
}

GameObject* MineDropSkill::GetMinePrefab() { return level < 2 ? minePrefab : minePrefabLevels23; }

float MineDropSkill::GetMineDamage()
{
    return LevelValue(level, mineDamageLevel1, mineDamageLevel2, mineDamageLevel3) * player->GetAttackMultiplier();
}

// The player must be set before this, as both routines are started on it and the drops read its
// position.
void MineDropSkill::Use()
{
    LeveledUpgrade::Use();
    player->StartCoroutine(HoldRoutine());
    if (continuousDrop)
        player->StartCoroutine(ContinuousDropRoutine());
    else
        DropForLevel();
}

// With rearMineLevel 3, levels 1 and 2 drop one charge and level 3 drops two.
void MineDropSkill::DropForLevel()
{
    DropMine(false);
    if (level >= rearMineLevel)
        DropMine(true);
}

void MineDropSkill::DropMine(bool rear)
{
    NuvraEngine::Transform* body = player->get_BodyTransform();
    Vector3 at = CastPointOf(player)->get_position();
    if (rear)
    {
        // Going twice the way from cast point to body lands as far behind the body as the cast
        // point is in front. With the body at (0, 0, 0) and the cast point at (0, 1, 1.5), the
        // rear charge lands at (0, 1, -1.5); clearing y keeps the cast point's height.
        Vector3 across = body->get_position() - at;
        across.y = 0.0f;
        at = at + across * 2.0f;
    }
    GameObject* placed = Place(GetMinePrefab(), at, body->get_rotation());
    // The half turn comes on top of the body's rotation that the charge was placed with, so it
    // faces backwards.
    if (rear)
        placed->get_transform()->Rotate(Vector3(0.0f, 180.0f, 0.0f));
    // LineBlast rounds the level's damage × the attack multiplier itself.
    RequireComponent<LineBlast>(placed)->Initialise(this);
    // Played once per charge, so twice for a cast that also drops the rear one.
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kDropSound));
}

Nuvra::Vorpex::ManagedEnumerator MineDropSkill::HoldRoutine()
{
    // The player is remembered across the wait, so the cast ends on the one who began it even if
    // the field changes. It may be destroyed meanwhile, hence the test before EndCast.
    PlayerCharacter* held = player;
    // The overlay is looked at once, when the hold begins; toggling it later does not change the
    // running wait.
    co_yield ScreenTimeUtil::WaitGameSeconds(DebugOverlay::IsVisible() ? holdTime : holdTimeAlt);
    if (NuvraEngine::Obj<PlayerCharacter>(held))
        held->EndCast();
}

Nuvra::Vorpex::ManagedEnumerator MineDropSkill::ContinuousDropRoutine()
{
    // The key is tested before each wait, so if it goes down during a wait, that frame's drop
    // still happens before the loop ends. The level is read anew for every drop.
    while (!NuvraEngine::Input::GetKeyDownInt(kStopKey))
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        DropForLevel();
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MineDropSkill, "Game", "MineDropSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(ownAnimationSpeed, kFieldPublic)
    VORPEX_FIELD(fuseTime, kFieldPublic)
    VORPEX_FIELD(fuseTimeAlt, kFieldPublic)
    VORPEX_FIELD(mineRadius, kFieldPublic)
    VORPEX_FIELD(mineDamageLevel1, kFieldPublic)
    VORPEX_FIELD(mineDamageLevel2, kFieldPublic)
    VORPEX_FIELD(mineDamageLevel3, kFieldPublic)
    VORPEX_FIELD(holdTime, kFieldPublic)
    VORPEX_FIELD(minePrefab, kFieldPublic)
    VORPEX_FIELD(minePrefabLevels23, kFieldPublic)
    VORPEX_FIELD(holdTimeAlt, kFieldPublic)
    VORPEX_FIELD(continuousDrop, kFieldPublic)
    VORPEX_FIELD(rearMineLevel, kFieldPublic)
VORPEX_END_CLASS()
