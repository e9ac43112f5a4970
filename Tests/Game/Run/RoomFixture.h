#pragma once
// What the room tests share: the core with its flow controller at a level
// and game mode, the balance settings' cleared light intensities, a game
// camera whose cookie factor the tests read, the run services whose room
// calls run the room's own bodies (and record them), and a recording
// stand-in for the room's neighbours that are not built yet.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomNeighbours.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
class GameCamera;
}

namespace Game::Testing
{
// The room calls run the room's bodies; resources keep their feedback flag.
struct RoomRun : FakeRun
{
    void ReleaseRoomHold(Room* room, bool flag, bool force) override;
    void CompleteRoom(Room* room) override;
    void CompleteRoomNow(Room* room) override;
    System::String* GetRoomIdentifier(Room* room, int32_t index) override { return room->GetIdentifier(index); }
    // "money <amount> feedback <0|1>" in m_Calls for each change of kind 3.
    using FakeRun::AddResource;
    void AddResource(int32_t kind, int32_t amount, bool showFeedback, float x, float y) override;
};

// Each call one line in m_Calls; a challenge is a text "challenge <kind>"
// that ends after m_TicksToEnd ticks.
struct RecordingRoomNeighbours : RoomNeighbours
{
    void SubscribeToPlayerEntry(Room*, bool forChallenge) override;
    void UnsubscribeFromPlayerEntry(Room*, bool forChallenge) override;
    void SetPlayerRoomClear(bool value) override { Record("player room clear " + std::to_string(value)); }
    void ShowRoomClearHud(bool value) override { Record("clear hud " + std::to_string(value)); }
    void ShowRoomFightHud(bool value) override { Record("fight hud " + std::to_string(value)); }
    bool IsRoomFiveReady() override { return m_RoomFiveReady; }
    NuvraEngine::Component* SetUpSpawner(Room* room) override;
    void HandClearToSpawner(Room* room) override;
    System::Object* CreateChallenge(int32_t kind) override;
    void BeginChallenge(System::Object* challenge, Room*) override;
    bool TickChallenge(System::Object* challenge) override;
    bool HasChallengeEnded(System::Object*) override { return m_Ticks >= m_TicksToEnd; }
    void EndChallenge(System::Object* challenge) override;

    void Record(const std::string& call) { m_Calls.push_back(call); }
    std::vector<std::string> Take();

    std::vector<std::string> m_Calls;
    bool m_RoomFiveReady = true;
    int m_Ticks = 0;
    int m_TicksToEnd = 1000000;
    // The component SetUpSpawner answers (null: none).
    NuvraEngine::Component* m_Spawner = nullptr;
};

struct RoomWorld
{
    // The cleared light intensity of levels 1 to 6.
    static constexpr float kClearedLight[6] = {0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.25f};

    explicit RoomWorld(int32_t level = 1, int32_t gameMode = 0);
    ~RoomWorld();
    RoomWorld(const RoomWorld&) = delete;
    RoomWorld& operator=(const RoomWorld&) = delete;

    // The test content's combat room at the position, inactive, bound to a
    // new record of the category (0: combat); the layout name is "Combat 1".
    static Room* PlaceCombatRoom(NuvraEngine::Vector3 at, int32_t category = 0);
    // A plain room with an 80-unit floor and an entry anchor at its centre,
    // active, bound to a new record of the category.
    static Room* PlaceWideRoom(NuvraEngine::Vector3 at, int32_t category = 0);
    // The camera's cookie factor of this frame, then reset for the next.
    float TakeCookieFactor();
    // The clear-time statistic of the run.
    static int32_t ClearSeconds();

    FakeServices m_Fakes;
    RoomRun m_Run;
    RecordingRoomNeighbours m_Neighbours;
    GameCamera* m_Camera = nullptr;
};

std::string Position(NuvraEngine::Vector3 at);
// The lights' intensities, "a/b" with two decimals.
std::string Intensities(Room* room);
} // namespace Game::Testing
