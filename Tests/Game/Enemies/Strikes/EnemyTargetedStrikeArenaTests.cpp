// The targeted strike on the game's main scene, driven by the calls its
// clip makes: where the strike lands (on the anchor without a lead, on the
// led point's node, walked back toward the player when the led point is
// off the graph, on the player when he stands on no node), the marker and
// the delay, the strike's relays and what they pass on, and arming under
// the player's skill lock.

#include "Tests/Game/Enemies/Strikes/StrikeFixtures.h"

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/Behaviours/Strikes/ContactMessageRelay.h"
#include "Game/Enemies/Behaviours/Strikes/EnemyTargetedStrikeBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Away from every player position used here, so that facing a strike point means a real turn from
// the identity rotation.
const Vector3 kStrikerAt(-4.5f, 0.0f, -4.5f);

// The callback sets the prefabs and the telegraph sound while the enemy is being made. The damage
// is set afterwards and explains the health figures below: one hit takes 20 to 17, two take it to
// 14.
EnemyTargetedStrikeBehaviour* SpawnStriker()
{
    EnemyTargetedStrikeBehaviour* striker = SpawnRanged<EnemyTargetedStrikeBehaviour>(
        "Striker", kStrikerAt,
        [](EnemyTargetedStrikeBehaviour* strike, EnemyCharacter* enemy)
        {
            strike->strikePrefab = LoadPrefab("Prefabs/Enemies/Strikes/TargetedStrike");
            strike->telegraphPrefab = LoadPrefab("Prefabs/Enemies/Strikes/StrikeTelegraph");
            enemy->sounds->sound1 = NamedSound("telegraph");
        });
    striker->get_Owner()->settings->set_Damage(3);
    return striker;
}

// Destroys the strike only if it still exists, since it may have ended by itself. The pointer is
// cleared as well because Destroy takes effect at the end of the frame, and until then the old
// strike would pass for the next case's.
void DropStrike(EnemyTargetedStrikeBehaviour* striker)
{
    if (Obj<GameObject>(striker->strikeInstance))
        NuvraEngine::Object::Destroy(striker->strikeInstance);
    striker->strikeInstance = nullptr;
}

// Fires one strike per case with no frame in between, and records the chosen point, whether the
// striker turned to it and whether the strike really stands there.
void StrikePoints(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(Vector3(0.0f, 0.0f, 0.0f));
    PlaceStrikeGrid();
    arena.StepFrames(1);
    // The graph is scanned after the grid has had a frame to settle in the scene and before any
    // strike asks for a node.
    Waypath::WaypathCore::active->Scan();
    EnemyTargetedStrikeBehaviour* striker = SpawnStriker();
    arena.StepFrames(1);

    // The upgrade that moves strike points to the second graph, which this
    // scene does not have.
    UpgradeEffect* graphUpgrade = Nuvra::Vorpex::New<UpgradeEffect>();
    // The upgrade's state is switched per case below: 3 sends the search to the second graph, 1
    // leaves it on the first. With no second graph to search, the strike falls on the player's own
    // spot.
    UpgradeManager::get_Instance()->strikeGraphUpgrade = graphUpgrade;
    struct Case
    {
        const char* what;
        bool leadTarget;
        Vector3 player;
        // The lead is the offset from the player to the led point. Player (-2.5, -2.5) with lead
        // (2, 0) gives (-0.5, -2.5), which is the node the second case expects.
        Vector3 lead;
        bool secondGraph = false;
    };
    // The walk back shortens the lead step by step. From (1.5, -2.5) with lead 12 in x and z, a
    // quarter back is (10.5, 6.5), still 5 units past the edge at 5.5; half way back is (7.5,
    // 3.5), and the strike takes the edge node (5.5, 3.5).
    const Case cases[] = {
        {"no lead", false, Vector3(2.0f, 0.75f, 1.0f), Vector3(3.0f, 0.0f, 0.0f)},
        {"led point on the graph", true, Vector3(-2.5f, kStandHeight, -2.5f), Vector3(2.0f, 0.0f, 0.0f)},
        {"led point, on the second graph", true, Vector3(-2.5f, kStandHeight, -2.5f), Vector3(2.0f, 0.0f, 0.0f), true},
        // Factors 0 and 0.25 leave the point over 4 units off the grid; 0.5 reaches its edge.
        {"led point off the graph, half way back", true, Vector3(1.5f, kStandHeight, -2.5f), Vector3(12.0f, 0.0f, 12.0f)},
        // 0.5 is still too far; 0.75 lands beside the edge node (5.5, 2.5).
        {"led point off the graph, three quarters back", true, Vector3(1.5f, kStandHeight, -2.2f),
         Vector3(18.0f, 0.0f, 18.0f)},
        {"player on no node", true, Vector3(12.0f, 0.75f, 0.0f), Vector3(2.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        striker->leadTarget = c.leadTarget;
        graphUpgrade->set_State(c.secondGraph ? 3 : 1);
        // Places the player and returns the gain that makes his movement lead to exactly c.lead,
        // so the two must be set together for each case.
        striker->leadGain = PlayerLeading(player, c.player, c.lead);
        // StrikeNow may turn the striker, and the turn would stay for the next case, so each one
        // starts from no rotation.
        striker->get_transform()->set_rotation(NuvraEngine::Quaternion::get_identity());
        striker->StrikeNow();
        // In the expected lines the striker turns only when the strike lands on a node. A strike
        // on the player's own position leaves its rotation alone.
        const bool turned = std::abs(striker->get_transform()->get_eulerAngles().y) > 0.01f;
        // The instance is tested first, so a strike that was not made gives 0 instead of reading
        // the position of a null object.
        Trace("%s: strike at %s, turned %s, strike made %d", c.what, XYZ(striker->strikePoint).c_str(),
              turned ? "yes" : "no", NuvraEngine::Object::op_Implicit(striker->strikeInstance) &&
                                         striker->strikeInstance->get_transform()->get_position() == striker->strikePoint);
        DropStrike(striker);
    }
}

TEST_F(StrikeArenaTest, ATargetedStrikeLandsOnTheLedNodeFallingBackTowardThePlayer)
{
    const ArenaRun run = Run(&StrikePoints);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "no lead: strike at (2.000, 0.750, 1.000), turned no, strike made 1",
        "led point on the graph: strike at (-0.500, 0.000, -2.500), turned yes, strike made 1",
        "led point, on the second graph: strike at (-2.500, 0.100, -2.500), turned no, strike made 1",
        "led point off the graph, half way back: strike at (5.500, 0.000, 3.500), turned yes, strike made 1",
        "led point off the graph, three quarters back: strike at (5.500, 0.000, 2.500), turned yes, strike made 1",
        "player on no node: strike at (12.000, 0.750, 0.000), turned no, strike made 1",
    };
    // The frame numbers are stripped before comparing, so steps can be added to this scenario
    // without touching the expected lines.
    EXPECT_EQ(WithoutFrames(run), expected);
}

// Counts markers by the name Instantiate gives a copy of the telegraph prefab. Each object has
// exactly one Transform, so none is counted twice; renaming the prefab would make the count 0.
int Markers()
{
    int count = 0;
    System::ArrayOf<NuvraEngine::Transform*>* all = NuvraEngine::Object::FindObjectsOfType<NuvraEngine::Transform>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        count += Utf8((*all)[at]->get_gameObject()->get_name()) == "Strike Telegraph(Clone)";
    return count;
}

// Removes the markers a case left, so that they neither count in a later one nor linger in the
// scene. Destroy waits for the end of the frame, so the array can be walked to its end.
void ClearMarkers()
{
    System::ArrayOf<NuvraEngine::Transform*>* all = NuvraEngine::Object::FindObjectsOfType<NuvraEngine::Transform>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if (Utf8((*all)[at]->get_gameObject()->get_name()) == "Strike Telegraph(Clone)")
            NuvraEngine::Object::Destroy((*all)[at]->get_gameObject());
}

// Runs four checks on one striker in turn: the marker's delay, the relays' receiver, a real hit on
// the player, and arming. Each part sets the prefab, flags or health it depends on, because the
// part before has changed them.
void TelegraphRelaysAndArming(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(Vector3(2.0f, 0.0f, 2.0f));
    player->maxHealth = 20;
    player->health = 20;
    PlaceStrikeGrid();
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    EnemyTargetedStrikeBehaviour* striker = SpawnStriker();
    arena.StepFrames(1);
    // Empties the list of recorded sounds, so that anything heard while spawning is not credited
    // to the first strike.
    TakeSounds(fakes);

    // With a marker the strike waits its delay; without one it comes at once.
    for (const bool telegraph : {false, true})
    {
        striker->telegraph = telegraph;
        // Set for both cases to show that the delay counts only with a marker: without one the
        // strike exists after 0 frames, with one after 30, which is 0.5 s at 60 frames a second.
        striker->strikeDelay = 0.5f;
        striker->StrikeNow();
        const bool atOnce = NuvraEngine::Object::op_Implicit(striker->strikeInstance);
        int frames = 0;
        // The limit of 120 frames ends the wait if no strike ever comes, and the trace then shows
        // 120 instead of the scenario hanging.
        while (!Obj<GameObject>(striker->strikeInstance) && frames < 120)
        {
            arena.StepFrames(1);
            ++frames;
        }
        Trace("telegraph %d: markers %d, strike at once %d, after %d frames, sounds %s", telegraph, Markers(), atOnce,
              frames, TakeSounds(fakes).c_str());
        ClearMarkers();
        DropStrike(striker);
    }

    // Every relay on the strike reports to the striker.
    static GameObject* twoRelays;
    twoRelays = GameObject::New(Nuvra::Vorpex::NewString("Two Relays"));
    // The template is a live object, so it stands far from the player and the grid.
    twoRelays->get_transform()->set_position(Vector3(80.0f, 0.0f, 80.0f));
    twoRelays->AddComponent<ContactMessageRelay>();
    twoRelays->AddComponent<ContactMessageRelay>();
    striker->strikePrefab = twoRelays;
    striker->telegraph = false;
    striker->StrikeNow();
    // Read from the copy, not the template, because the striker sets the receiver on the strike it
    // has just made. Two relays show that it does not stop at the first.
    System::ArrayOf<ContactMessageRelay*>* relays = striker->strikeInstance->GetComponents<ContactMessageRelay>();
    int reporting = 0;
    for (int32_t at = 0; at < relays->GetLength(); ++at)
        reporting += (*relays)[at]->get_Receiver() == striker->get_gameObject();
    Trace("relays reporting to the striker: %d of %d", reporting, relays->GetLength());
    DropStrike(striker);

    // The content strike's relay: dropped on the player, its touch hits him
    // once with the striker's damage.
    striker->strikePrefab = LoadPrefab("Prefabs/Enemies/Strikes/TargetedStrike");
    striker->leadTarget = false;
    // The returned gain is not needed, since leading is off and the strike goes to the player's
    // own position. The call is only here to place him.
    PlayerLeading(player, Vector3(-2.0f, kStandHeight, 2.0f), Vector3(0.0f, 0.0f, 0.0f));
    player->health = 20;
    striker->StrikeNow();
    // Thirty frames give the strike time to touch him, and also to touch him again. The result of
    // 17 shows that just one hit of 3 came through.
    arena.StepFrames(30);
    Trace("strike dropped on the player: health 20 -> %d", player->health);
    DropStrike(striker);

    // Arming: nothing while the player's skills are locked.
    static GameObject* armed;
    armed = Child(striker->get_gameObject(), "Armed");
    armed->SetActive(false);
    striker->armedObject = armed;
    if (player->upgradeSlots == nullptr)
        player->upgradeSlots = Nuvra::Vorpex::New<UpgradeSlotTable>();
    System::String* mark = Nuvra::Vorpex::NewString(EffectNames::kMarkedTarget);
    // The locked case has to come first: arming switches the object on and nothing here switches
    // it off, so in the other order the locked case would report 1.
    for (const bool locked : {true, false})
    {
        player->upgradeSlots->actionLocked = locked;
        striker->Arm();
        Trace("skills locked %d: armed object on %d, marked %d", locked, armed->get_activeSelf(),
              striker->get_Owner()->FindTimedEffect(mark) != nullptr);
    }
}

TEST_F(StrikeArenaTest, ATargetedStrikeWaitsOnlyWithAMarkerReportsToItsCasterAndArmsOnlyWhileSkillsAreFree)
{
    const ArenaRun run = Run(&TelegraphRelaysAndArming);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "telegraph 0: markers 0, strike at once 1, after 0 frames, sounds silent",
        "telegraph 1: markers 1, strike at once 0, after 30 frames, sounds event telegraph",
        "relays reporting to the striker: 2 of 2",
        "strike dropped on the player: health 20 -> 17",
        "skills locked 1: armed object on 0, marked 0",
        "skills locked 0: armed object on 1, marked 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
// A relay passes on only touches by its tag, once unless it repeats, and
// nothing without a receiver; the striker's handler hits its target.
void RelayContacts(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(Vector3(2.0f, kStandHeight, 2.0f));
    EnemyTargetedStrikeBehaviour* striker = SpawnStriker();
    arena.StepFrames(1);
    NuvraEngine::Collider* playerBody = PlayerBody(player);
    // The crate is given no tag, so it differs from the player in just what the relay filters by.
    NuvraEngine::Collider* crate = Marker("Crate", Vector3(-2.0f, 0.5f, 2.0f))->AddComponent<NuvraEngine::BoxCollider>();

    struct Case
    {
        const char* what;
        bool repeat;
        bool receiver;
        bool byPlayer;
        // How often the same collider touches the relay. Two touches cost 3 health without repeat
        // and 6 with it.
        int contacts;
    };
    const Case cases[] = {
        {"the player touches", false, true, true, 1},
        {"an untagged crate touches", false, true, false, 1},
        {"the player touches twice", false, true, true, 2},
        {"the player touches twice, repeating", true, true, true, 2},
        {"no receiver", false, false, true, 1},
    };
    for (const Case& c : cases)
    {
        static GameObject* strike;
        // A new relay for each case, because one that does not repeat stays used up after its
        // first touch and would swallow the next case's.
        strike = GameObject::New(Nuvra::Vorpex::NewString("Relay Strike"));
        ContactMessageRelay* relay = strike->AddComponent<ContactMessageRelay>();
        relay->contactTag = Nuvra::Vorpex::NewString("Player");
        // The message is passed as text and must match the striker's handler by name; the compiler
        // does not notice if one of them is renamed.
        relay->message = Nuvra::Vorpex::NewString("OnStrikeContact");
        relay->useTrigger = true;
        relay->repeat = c.repeat;
        relay->set_Receiver(c.receiver ? striker->get_gameObject() : nullptr);
        player->health = 20;
        // A frame after each touch: even a grace of 0 after a hit lasts to the next frame.
        for (int contact = 0; contact < c.contacts; ++contact)
        {
            // Called directly with the chosen collider, so the number of touches is exact and does
            // not depend on where the objects stand.
            relay->OnTriggerEnter(c.byPlayer ? playerBody : crate);
            arena.StepFrames(1);
        }
        Trace("%s: health 20 -> %d", c.what, player->health);
        NuvraEngine::Object::Destroy(strike);
    }
}

TEST_F(StrikeArenaTest, AStrikesRelayReportsOnlyTaggedTouchesOnceUnlessItRepeats)
{
    const ArenaRun run = Run(&RelayContacts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "the player touches: health 20 -> 17",
        "an untagged crate touches: health 20 -> 20",
        "the player touches twice: health 20 -> 17",
        "the player touches twice, repeating: health 20 -> 14",
        "no receiver: health 20 -> 20",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
