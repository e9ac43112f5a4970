// The cards the map adds beside the board: extra cards of six kinds (the
// floor's challenge cards among them), and the single bonus card.

#include "Game/Run/CardMap/RoomCardMap.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/CardMap/BoardGeometry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Run/CardMap/CardMapNames.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/FloorEventPlanner.h"
#include "Game/Run/Generation/GeneratorNeighbours.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Rooms the map adds stand on their own level.
constexpr int32_t kAddedRoomLevel = 7;
constexpr int32_t kFullExtraRow = 3;
constexpr float kRowRetrySeconds = 0.5f;
constexpr float kExtraRoomSpacing = 150.0f;
// The challenge kinds by the order the floor's challenge cards are made.
constexpr int32_t kChallengeKinds[] = {9, 11, 12};
constexpr int32_t kLaterChallengeKind = 9;
constexpr int32_t kParamChallengeKind = 11;

void SetupParameterCard(RoomData* record, bool tracked)
{
    record->Category = 1;
    record->Kind = 0;
    record->HasKindParam = true;
    record->KindParam = RoomData::PickSpecialParam(-1);
    if (tracked)
        GeneratorNeighbours::MarkRoom(GeneratorNeighbours::kSideAFamily, record);
}
} // namespace

// A request passes three gates in order: delay, full row, valid kind. The first two hand it to
// DelayedExtraCard and return, so no record or card exists until all three are passed.
void RoomCardMap::AddExtraCard(int32_t kind, bool flagA, bool pulse, bool waitForRow, float delay)
{
    if (delay > 0.0f)
    {
        StartCoroutine(DelayedExtraCard(kind, flagA, pulse, waitForRow, delay));
        return;
    }
    // With waitForRow the request polls: at 0, 1 or 2 extra cards it comes back every half second,
    // and it goes on once the third is in the list. An unknown kind is therefore reported only
    // after the row is full.
    if (waitForRow && Checked(ExtraCards)->GetCount() < kFullExtraRow)
    {
        StartCoroutine(DelayedExtraCard(kind, flagA, pulse, true, kRowRetrySeconds));
        return;
    }
    if (kind < kSpecialCard || kind > kKindThirteenCard)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%s%d", CardMapNames::kUnknownKindWarning, kind);
        NuvraEngine::Debug::LogWarning(NewString(line));
        return;
    }
    // A challenge card joins the row without showing the button or playing the sound, and its
    // pulse argument has no effect.
    if (kind != kChallengeCard)
    {
        Checked(ExtraRowButton)->Show();
        GameAudioManager::PlaySound(NewString(CardMapNames::kCardAddedSound));
        if (pulse)
            ExtraRowButton->Pulse();
    }
    // The count is read before the card is added, since it gives both the room index and the z
    // offset. The first card gets kFirstExtraIndex and z = 150, the second the next index and z =
    // 300.
    const int32_t before = Checked(ExtraCards)->GetCount();
    RoomData* record = RoomData::New(BoardGeometry::kFirstExtraIndex + before);
    record->FloorLevel = kAddedRoomLevel;
    record->BaseFloorLevel = kAddedRoomLevel;
    SetupExtraRecord(record, kind, flagA);
    PlaceRoom(record, Vector3(0.0f, 0.0f, kExtraRoomSpacing * float(before) + kExtraRoomSpacing));
    RoomCard* card = SpawnCard(record, Checked(ExtraRowRoot)->get_transform());
    Checked(ExtraCards)->Add(card);
    // The new card starts at the anchor, the same point SlideExtraRowOut sends cards to when alt
    // is false.
    card->get_transform()->set_position(Checked(ExtraRowAnchor)->get_transform()->get_position());
}

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::DelayedExtraCard(int32_t kind, bool flagA, bool pulse, bool waitForRow,
                                                               float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // The zero delay keeps this call from waiting again, while waitForRow is passed on so that a
    // row still short leads to another retry.
    AddExtraCard(kind, flagA, pulse, waitForRow, 0.0f);
}

void RoomCardMap::SetupExtraRecord(RoomData* record, int32_t kind, bool flagA)
{
    switch (kind)
    {
    case kSpecialCard: record->SetupSpecial(true, -1); break;
    case kKindSixCard:
        record->Category = 6;
        record->Kind = 6;
        record->KindFlag = true;
        break;
    case kParameterCard: SetupParameterCard(record, false); break;
    case kChallengeCard: SetupChallenge(record, flagA); break;
    case kTrackedParameterCard: SetupParameterCard(record, true); break;
    case kKindThirteenCard:
        record->Category = 7;
        record->Kind = 13;
        record->KindParam = RoomData::PickSpecialParam(-1);
        break;
    default: break;
    }
}

void RoomCardMap::SetupChallenge(RoomData* record, bool flagA)
{
    record->SpecialFlag = true;
    record->Category = 5;
    const int32_t made = ChallengeCardsMade;
    // The number of challenge cards made so far picks the kind: 0 gives 9, 1 gives 11, 2 gives 12,
    // and from 3 on it is 9 again.
    record->Kind = made < int32_t(std::size(kChallengeKinds)) ? kChallengeKinds[made] : kLaterChallengeKind;
    if (record->Kind == kParamChallengeKind && made == 1)
    {
        record->HasKindParam = true;
        record->KindParam = RoomData::PickSpecialParam(-1);
    }
    ++ChallengeCardsMade;
    // Of the extra kinds, only challenge cards read flagA. Without a planner the mark is skipped
    // and the card is still made.
    if (flagA)
        if (FloorEventPlanner* planner = FloorEventPlanner::get_Instance())
            planner->MarkAddedRoom(record);
}

void RoomCardMap::SpawnBonusCard()
{
    // The map keeps one bonus card at a time. The old room leaves the registry before the new
    // record is placed under the same kBonusIndex.
    if (Obj<RoomCard>(BonusCard))
    {
        Checked(EntityRegistry::get_Instance())->RemoveRoomByIndex(BoardGeometry::kBonusIndex);
        Object::Destroy(BonusCard->get_gameObject());
    }
    RoomData* record = RoomData::New(BoardGeometry::kBonusIndex);
    record->Category = 0;
    record->Variant = 0;
    record->Tier = NuvraEngine::Random::Range(0, 3);
    // A card with index 0 must already be on the map; the bonus room takes both of its level
    // fields from that card's BaseFloorLevel.
    RoomCard* start = Checked(FindCardByIndex(0));
    record->FloorLevel = start->Data->BaseFloorLevel;
    record->BaseFloorLevel = start->Data->BaseFloorLevel;
    PlaceRoom(record, Vector3(0.0f, 0.0f, 0.0f));
    NuvraEngine::Transform* root = Checked(BonusCardRoot)->get_transform();
    RoomCard* card = SpawnCard(record, root);
    card->IsBonusCard = true;
    card->get_transform()->set_parent(root);
    // Set after parenting, because a local position is measured from the parent.
    card->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    BonusCard = card;
    if (FindCurrentCard() == nullptr)
        card->Flip(false);
}
} // namespace Game
