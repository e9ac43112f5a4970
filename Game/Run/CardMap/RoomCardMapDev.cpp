// The map's developer tools, acting only while the console's cheat keys
// are on: the developer step (open all cards, reveal every hidden one in
// turn, then the lock effects) and the developer extra cards.

#include "Game/Run/CardMap/RoomCardMap.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/CardMap/BoardGeometry.h"
#include "Game/Run/CardMap/CardMapNames.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

// A developer extra card's room level, its parameter and the rooms' spacing.
constexpr int32_t kDevCardLevel = 7;
constexpr int32_t kDevCardParam = 6;
constexpr float kDevRoomSpacing = 150.0f;
constexpr int32_t kDevExtraCards = 4;
// Beyond this many queued cards the reveals share five intervals.
constexpr int32_t kSpreadFrom = 5;
// Queued indices beyond the board's cards reach the extra and bonus cards.
constexpr int32_t kQueueBeyond = 9;
// The cards the test-floor reveal turns over after the first one.
constexpr int32_t kDevRevealIndices[] = {2, 4, 7, 12};

bool CheatsOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->CheatsEnabled;
}

void Log(const std::string& text) { NuvraEngine::Debug::Log(NewString(text.c_str())); }
} // namespace

float RoomCardMap::DevRevealSpacing(int32_t queued)
{
    return queued > kSpreadFrom ? RevealInterval * float(kSpreadFrom) / float(queued) : RevealInterval;
}

void RoomCardMap::AdvanceDevStep()
{
    if (!CheatsOn())
        return;
    AnalyticsReporter::SuppressReporting();
    if (DevStep == 0)
    {
        OpenAllCards();
        Log("Card map developer step 0: all cards opened");
    }
    else if (DevStep == 1)
    {
        const int32_t last = Checked(Cards)->GetCount() + kQueueBeyond;
        for (int32_t index = 0; index <= last; ++index)
            QueueCard(index);
        const int32_t queued = Checked(RevealQueue)->GetCount();
        const float spacing = DevRevealSpacing(queued);
        for (int32_t k = 0; k < queued; ++k)
        {
            RoomCard* card = (*RevealQueue)[k];
            card->Data->CardStateC = false;
            card->ApplyConcealment();
            StartCoroutine(RevealRoutine(card, 0, float(k) * spacing));
        }
        RevealQueue->Clear();
        Log("Card map developer step 1: " + std::to_string(queued) + " cards revealed " + std::to_string(spacing) +
            " s apart");
    }
    else
    {
        StartCoroutine(PlayLockEffects(ExtraRowShown ? Checked(ExtraCards) : Checked(Cards)));
        Log("Card map developer step " + std::to_string(DevStep) + ": lock effects");
    }
    ++DevStep;
}

void RoomCardMap::DevAddExtraCards()
{
    for (int32_t at = 0; at < kDevExtraCards; ++at)
        DevAddExtraCard();
}

void RoomCardMap::DevAddExtraCard()
{
    Checked(ExtraRowButton)->Show();
    ExtraRowButton->Pulse();
    GameAudioManager::PlaySound(NewString(CardMapNames::kCardAddedSound));
    const int32_t before = Checked(ExtraCards)->GetCount();
    RoomData* record = RoomData::New(BoardGeometry::kFirstExtraIndex + before);
    record->FloorLevel = kDevCardLevel;
    record->BaseFloorLevel = kDevCardLevel;
    SetupExtraRecord(record, kParameterCard, false);
    record->KindParam = kDevCardParam;
    record->CardFlag = true;
    PlaceRoom(record, Vector3(0.0f, 0.0f, kDevRoomSpacing * float(before) + kDevRoomSpacing));
    RoomCard* card = SpawnCard(record, Checked(ExtraRowRoot)->get_transform());
    ExtraCards->Add(card);
    card->get_transform()->set_position(Checked(ExtraRowAnchor)->get_transform()->get_position());
}
System::Collections::IEnumerator* RoomCardMap::DevRevealRoutine() { return DevRevealBody(); }

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::DevRevealBody()
{
    while (!NuvraEngine::Input::GetMouseButton(0))
        co_yield nullptr;
    DevConsole* console = DevConsole::get_Instance();
    const float step = NuvraEngine::Obj<DevConsole>(console) ? console->CardRevealStep : 0.0f;
    if (Cards != nullptr && Cards->GetCount() > 0)
        StartCoroutine(RevealRoutine((*Cards)[Cards->GetCount() - 1], 0, 0.0f));
    float delay = 0.0f;
    for (const int32_t index : kDevRevealIndices)
    {
        delay += step;
        RoomCard* card = FindCardByIndexEnumerated(index);
        // A small floor has no card of some fixed indices.
        if (card == nullptr)
        {
            NuvraEngine::Debug::LogWarning(
                NewString(("Card map: no card of index " + std::to_string(index) + " to reveal; skipped").c_str()));
            continue;
        }
        StartCoroutine(RevealRoutine(card, 0, delay));
    }
}
} // namespace Game
