#include "Game/Run/Rooms/RoomNeighbours.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Progression/Pickups/ChargeDrop.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Challenges/RoomChallenge.h"
#include "Game/World/Rooms/RoomEncounter.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
RoomNeighbours s_NullNeighbours;
constinit Nuvra::ServiceSlot<RoomNeighbours> s_Neighbours(s_NullNeighbours);

// The layout may bring the room's encounter; otherwise the room adds one
// to its own object.
RoomEncounter* EncounterOf(Room* room)
{
    RoomEncounter* encounter = Checked(room)->GetComponentInChildren<RoomEncounter>(true);
    if (NuvraEngine::Obj<RoomEncounter>(encounter))
        return encounter;
    return room->get_gameObject()->AddComponent<RoomEncounter>();
}
} // namespace

NuvraEngine::Component* RoomNeighbours::SetUpSpawner(Room* room)
{
    RoomEncounter* encounter = EncounterOf(room);
    RoomData* data = Checked(room->get_Data());
    if (data->Kind == 0 && data->get_IsCombat())
    {
        // A combat room's fight starts once its layout has placed the
        // groups the room's challenge and modifier listen to.
        encounter->add_LayoutReady(static_cast<LayoutReadyEvent*>(Nuvra::Vorpex::NewDelegate(
            LayoutReadyEvent::VorpexClass(), room,
            Room::VorpexClass()->FindMethod("SetUpChallenge", 0, Nuvra::Vorpex::kFindMethodInstanceOnly))));
        encounter->Init(room);
        return encounter;
    }
    encounter->Setup(room);
    // The set-up put the room's fight in place: it has started.
    room->SetUpChallenge();
    return encounter;
}

void RoomNeighbours::HandClearToSpawner(Room* room)
{
    NuvraEngine::Component* spawner = room->get_Spawner();
    // Another spawner component (a test's stand-in) gets the plain completion.
    const bool isEncounter = NuvraEngine::Obj<NuvraEngine::Component>(spawner) &&
                             spawner->GetScriptingClass()->IsSubclassOf(RoomEncounter::VorpexClass());
    RoomEncounter* encounter = isEncounter ? static_cast<RoomEncounter*>(spawner) : nullptr;
    if (encounter == nullptr || encounter->get_OwnerRoom() != room)
    {
        room->Complete();
        return;
    }
    if (encounter->runsLayout)
    {
        // The layout's fight ends at once: its groups and enemies go.
        encounter->ClearRoom();
        return;
    }
    // The goal was reached another way: the group no longer decides.
    encounter->waitingForClear = false;
    encounter->StartCoroutine(encounter->CompleteRoomRoutine(true));
}

NuvraEngine::Component* RoomNeighbours::SetUpReward(Room* room)
{
    RoomEncounter* encounter = EncounterOf(room);
    encounter->Setup(room);
    return encounter;
}

void RoomNeighbours::OpenSideRoomExit(Room* room)
{
    // A side room's encounter is its reward component.
    NuvraEngine::Component* spawner = Checked(room)->RewardComponent;
    if (!NuvraEngine::Obj<NuvraEngine::Component>(spawner) ||
        !spawner->GetScriptingClass()->IsSubclassOf(RoomEncounter::VorpexClass()))
        return;
    auto* encounter = static_cast<RoomEncounter*>(spawner);
    if (encounter->get_OwnerRoom() == room)
        encounter->OpenSideExit();
}

System::Object* RoomNeighbours::CreateChallenge(int32_t kind) { return RoomChallenge::Create(kind); }

void RoomNeighbours::BeginChallenge(System::Object* challenge, Room* room)
{
    if (RoomChallenge* each = RoomChallenge::From(challenge))
        each->Begin(room);
}

bool RoomNeighbours::TickChallenge(System::Object* challenge)
{
    RoomChallenge* each = RoomChallenge::From(challenge);
    if (each == nullptr)
        return true;
    each->Tick();
    return each->get_Finished();
}

bool RoomNeighbours::HasChallengeEnded(System::Object* challenge)
{
    RoomChallenge* each = RoomChallenge::From(challenge);
    return each == nullptr || each->get_Finished();
}

void RoomNeighbours::EndChallenge(System::Object* challenge)
{
    if (RoomChallenge* each = RoomChallenge::From(challenge))
        each->Conclude();
}

bool RoomNeighbours::IsChargeDrop(Drop* drop)
{
    return NuvraEngine::Obj<Drop>(drop) && drop->GetScriptingClass()->IsSubclassOf(ChargeDrop::VorpexClass());
}

void RoomNeighbours::ExpireChargeDrop(Drop* drop)
{
    if (IsChargeDrop(drop))
        static_cast<ChargeDrop*>(drop)->Expire();
}

RoomNeighbours& GetRoomNeighbours()
{
    return s_Neighbours.Get();
}

RoomNeighbours* SetRoomNeighbours(RoomNeighbours* neighbours)
{
    return s_Neighbours.Install(neighbours);
}
} // namespace Game
