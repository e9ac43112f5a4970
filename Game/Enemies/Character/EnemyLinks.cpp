// What ties an enabled enemy to the world around it beyond the registry:
// its handler on the player's run-end event, the room that spawned it, the
// navigation graph around its body and the signal to components under it.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Run/Room.h"

#include "Platform/Vorpex/ScriptingClass.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// The size of the graph update's box is the tuning's; its centre sits
// half a unit above the body so the box covers the ground the enemy stands on.
constexpr float kGraphBoxLift = 0.5f;
// Seconds the path-finding core waits before it recomputes the box: the
// body that just came or went has settled by then.
constexpr float kGraphUpdateDelay = 1.0f;

// A fresh delegate of the enemy's handler: removing one compares target and
// method, so the delegate made at disable removes the one made at enable.
PlayerEvent* RunEndHandler(EnemyCharacter* enemy)
{
    return static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
        PlayerEvent::VorpexClass(), enemy,
        EnemyCharacter::VorpexClass()->FindMethod("OnPlayerRunEnd", 0, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}
} // namespace

PlayerCharacter* EnemyCharacter::SelectedPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr)
        return nullptr;
    PlayerCharacter* player = registry->get_Players()->GetValueOrDefault(registry->get_SelectedCharacter(), nullptr);
    return NuvraEngine::Object::op_Implicit(player) ? player : nullptr;
}

void EnemyCharacter::FollowPlayerRunEnd(bool follow)
{
    PlayerCharacter* player = SelectedPlayer();
    if (player == nullptr)
        return;
    if (follow)
        player->add_onRunEnd(RunEndHandler(this));
    else
        player->remove_onRunEnd(RunEndHandler(this));
}

// The run ends after the player's death: the enemy stops deciding where it
// stands (a pause without end) rather than going on against a player who is
// gone; nothing of it is destroyed, so the closing scene still shows it.
void EnemyCharacter::OnPlayerRunEnd() { PauseBehaviours(0.0f); }

void EnemyCharacter::LeaveRoom()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = registry != nullptr ? registry->GetCurrentRoomComponent() : nullptr;
    if (room != nullptr)
        room->TrackEnemy(this, false);
}

void EnemyCharacter::UpdateNavGraph()
{
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!settings->updatesGraph || !NuvraEngine::Object::op_Implicit(core) ||
        !NuvraEngine::Object::op_Implicit(bodyTransform))
        return;
    const NuvraEngine::Vector3 centre = bodyTransform->get_position() + NuvraEngine::Vector3(0.0f, kGraphBoxLift, 0.0f);
    core->UpdateGraphsInBounds(NuvraEngine::Bounds(centre, settings->graphBoundsSize), kGraphUpdateDelay);
}
void EnemyCharacter::add_Signal(EnemySignalEvent* handler)
{
    onSignal = static_cast<EnemySignalEvent*>(System::Delegate::Combine(onSignal, handler));
}

void EnemyCharacter::remove_Signal(EnemySignalEvent* handler)
{
    onSignal = static_cast<EnemySignalEvent*>(System::Delegate::Remove(onSignal, handler));
}

void EnemyCharacter::RaiseSignal(bool value)
{
    if (onSignal == nullptr)
        return;
    void* arguments[1] = {&value};
    onSignal->DynamicInvoke(arguments);
}
} // namespace Game
