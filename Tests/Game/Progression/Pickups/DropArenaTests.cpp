// Drops in the game's main scene on real physics: spacing between resting
// drops and the walls that stop it, collect ages against the settle time,
// the fall-out rescue, the flight's length, coin showers, settling in
// place, and what the hearts and power drops grant.

#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Progression/Pickups/CardDrop.h"
#include "Game/Progression/Pickups/CardStoreDrop.h"
#include "Game/Progression/Pickups/ChargeDrop.h"
#include "Game/Progression/Pickups/DropNeighbours.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/Progression/Pickups/HealthDrop.h"
#include "Game/Progression/Pickups/LogDrop.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Progression/Pickups/PowerDrop.h"
#include "Game/Progression/Pickups/TrophyDrop.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// The class hands itself to its base as the template argument, so the base can read the constants
// declared here at compile time. Each TEST_F below passes one scenario function to Run, then
// compares the lines the scenario traced with a fixed list. A traced line starts with the number
// of frames stepped so far in that run, so changing one StepFrames call shifts the number in later
// expected lines of the same scenario.
class DropArenaTest : public GameContentArenaTest<DropArenaTest>
{
public:
    static constexpr const char* kBundleName = "drops";
};

// Each call makes a new settings object, so a scenario can change its tuning without touching that
// of another. With the values below a drop may be collected at once (MinCollectAge 0), and its
// settle time is 0.5 s, or 30 frames of 1/60 s.
DropSettings* Settings(const std::function<void(DropSettings*)>& tune = nullptr)
{
    DropSettings* settings = NuvraEngine::ScriptableObject::CreateInstance<DropSettings>();
    settings->ScatterMin = 1.0f;
    settings->ScatterMax = 2.0f;
    settings->LiftMin = 1.0f;
    settings->LiftMax = 2.0f;
    settings->GravityScale = 2.0f;
    settings->MinCollectAge = 0.0f;
    settings->SettleTime = 0.5f;
    settings->FlySpeed = 10.0f;
    settings->AttractRadius = 1.0f;
    // The callback runs after the defaults are written, so its values win: FallOut, for example,
    // replaces the fly speed 10 with 2. The test is needed because calling an empty std::function
    // throws.
    if (tune)
        tune(settings);
    return settings;
}

// A drop of class T made in code the way a prefab holds it: a sphere
// collider, a body without the engine's gravity, the settings. Settled in
// place when asked, before its launch (which comes with its Start).
template <class T>
T* MakeDrop(const char* name, Vector3 at, DropSettings* settings, bool settle, bool spaced = true)
{
    GameObject* object = GameObject::New(NewString(name));
    // The object stays inactive while its components are added and the drop's fields are filled,
    // so that activation finds the body, the collider and the settings already in place.
    object->SetActive(false);
    object->get_transform()->set_position(at);
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(0.2f);
    auto* body = object->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    T* drop = object->AddComponent<T>();
    drop->DropBody = body;
    drop->PickupCollider = sphere;
    drop->Settings = settings;
    // The parameter says whether the drop takes part in the spacing, while the field says whether
    // it is left out, hence the negation. Scenarios that pile drops on one point pass false,
    // because pushed drops would leave the player's reach.
    drop->ExcludeFromSpacing = !spaced;
    object->SetActive(true);
    if (settle)
        drop->SettleInPlace();
    // The drop is returned before any frame is stepped, so a caller can still set amounts,
    // variants, models or a pickup radius and have them in place when the drop starts.
    return drop;
}

// The position is the middle of the box, and size is its full extent along each axis, so a face
// lies half the size away from the given point. The object is returned for callers that also need
// to tag it.
GameObject* Box(const char* name, Vector3 at, Vector3 size, int32_t layer)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    object->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    object->set_layer(layer);
    return object;
}

Vector3 At(Drop* drop) { return drop->get_transform()->get_position(); }

// Height is dropped from the difference, so the result measures how far two drops lie apart in the
// horizontal plane, whatever their heights.
float FlatDistance(Drop* a, Drop* b)
{
    Vector3 d = At(a) - At(b);
    d.y = 0.0f;
    return d.get_magnitude();
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The pickup spawner's frame update owns the per-frame counters; these
// cases stand in for it.
void ResetFrameCounters()
{
    // Both counters are static and so shared by every drop. CoinShower and FamilyPrefabs zero them
    // before each pass, which keeps the counts of one pass from limiting the effects of the next.
    Drop::EffectsThisFrame = 0;
    Drop::SpawnedThisFrame = 0;
}

// The drops' neighbours that are not built yet, recorded in order:
// "counter <n>", "store card <variant>", "trophy <variant> on <panel>".
// The lifetime upgrade answers while m_Lifetime is set.
struct RecordingDropNeighbours : DropNeighbours
{
    // Construction installs this recorder and keeps the one it replaces; destruction puts that one
    // back. A recorder therefore has to live as a local for the length of its scenario, and nested
    // recorders must end in the reverse order of their creation.
    RecordingDropNeighbours() : m_Previous(SetDropNeighbours(this)) {}
    ~RecordingDropNeighbours() override { SetDropNeighbours(m_Previous); }
    void AddPickupCounter(int32_t counter) override { m_Calls.push_back("counter " + std::to_string(counter)); }
    void AddStoreCard(int32_t variant) override { m_Calls.push_back("store card " + std::to_string(variant)); }
    void ShowTrophy(GameObject* panel, int32_t variant) override
    {
        // The panel is tested before its name is read, so a missing or destroyed panel is recorded
        // as "none". Trophies expects "trophy 2 on trophy panel" from this line.
        m_Calls.push_back("trophy " + std::to_string(variant) + " on " + (Alive(panel) ? Utf8(panel->get_name()) : "none"));
    }
    // Both outputs are written even when the answer is false, so the return value alone tells
    // whether the upgrade counts. ChargeOrbs uses factor 2 and offset 0.5, which turn a lifetime
    // of 1 s into 1 x 2 + 0.5 = 2.5 s.
    bool GetChargeLifetimeUpgrade(float& factor, float& offset) override
    {
        factor = m_Factor;
        offset = m_Offset;
        return m_Lifetime;
    }
    DropNeighbours* m_Previous;
    std::vector<std::string> m_Calls;
    bool m_Lifetime = false;
    float m_Factor = 1.0f;
    float m_Offset = 0.0f;
};

// The achievement manager's meta-currency counter.
struct RecordingMetaCurrency : ResourceNeighbours
{
    // It follows the same scheme as the drop recorder: installed on construction, with the earlier
    // neighbour restored on destruction.
    RecordingMetaCurrency() : m_Previous(SetResourceNeighbours(this)) {}
    ~RecordingMetaCurrency() override { SetResourceNeighbours(m_Previous); }
    // The amount is added to a running total that is not reset between passes, so a scenario has
    // to compare it with a value read beforehand. The flag has no influence on the total.
    void AddMetaCurrency(int32_t amount, bool) override { m_Meta += amount; }
    ResourceNeighbours* m_Previous;
    int32_t m_Meta = 0;
};

// Kept where the collector sees them across frames.
Obj<Drop> s_Drops[16];

// Every row is laid out first, then all of them run through the same 30 frames, and only
// afterwards are the positions compared with the starting ones. The rows lie 6 units apart along
// z, far more than the distances at which their drops push, so they do not disturb each other.
void Spacing(GameArena& arena)
{
    // Drops on top of one another push along a drawn direction; the draw is
    // fixed, so the overlapping row ends the same every run.
    NuvraEngine::Random::set_seed(5);
    // The player stands 30 units from the first row and attraction is switched off below, so that
    // spacing is what moves the resting drops.
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    DropSettings* settings = Settings([](DropSettings* s) { s->AttractEnabled = false; });
    // Rows of two resting drops, 6 units apart: their separation along x
    // and, for the wall rows, a wall on that named layer just past the
    // reach of the first drop's cast, 0.26 to its left.
    struct Row
    {
        const char* what;
        float separation;
        int32_t wallLayer; // -1: none; else the table's index
    };
    const Row rows[] = {
        {"overlapping", 0.1f, -1}, {"apart", 1.2f, -1},  {"near", 0.5f, -1}, {"near, wall on 5", 0.5f, 5},
        {"near, wall on 6", 0.5f, 6}, {"near, wall on 9", 0.5f, 9}, {"near, wall on 7", 0.5f, 7},
    };
    // Row number at uses slots 2 * at and 2 * at + 1 of s_Drops. Seven rows fill 14 of the 16
    // slots; one more row would still fit, a ninth would write past the end of the array.
    const int count = static_cast<int>(std::size(rows));
    for (int at = 0; at < count; ++at)
    {
        const Vector3 centre = kArenaCentre + Vector3(0.0f, 0.0f, 6.0f * at);
        // The pair is placed evenly about the row's centre. For a separation of 0.5 the drops
        // start at x -0.25 and +0.25 from it.
        const Vector3 left = centre - Vector3(rows[at].separation / 2.0f, 0.0f, 0.0f);
        const Vector3 right = centre + Vector3(rows[at].separation / 2.0f, 0.0f, 0.0f);
        s_Drops[2 * at] = MakeDrop<LogDrop>("left", left, settings, true);
        s_Drops[2 * at + 1] = MakeDrop<LogDrop>("right", right, settings, true);
        // The wall's middle is 0.31 to the left of the first drop and the wall is 0.1 thick, so
        // its near face is at 0.31 - 0.05 = 0.26. It is lifted by 0.5 to the height at which
        // settled drops rest. GetLayer turns the row's table index into the layer that is set on
        // the box.
        if (rows[at].wallLayer >= 0)
            Box("wall", left + Vector3(0.0f, 0.5f, 0.0f) - Vector3(0.26f + 0.05f, 0.0f, 0.0f), Vector3(0.1f, 2.0f, 2.0f),
                GameUtil::GetLayer(rows[at].wallLayer));
    }
    arena.StepFrames(30);
    for (int at = 0; at < count; ++at)
    {
        Drop* left = s_Drops[2 * at].Get();
        Drop* right = s_Drops[2 * at + 1].Get();
        const Vector3 centre = kArenaCentre + Vector3(0.0f, 0.0f, 6.0f * at);
        // The start position is rebuilt here, including the lift of 0.5 that settling gives.
        // Subtracting a vector whose y is 0.5 * -1 adds 0.5 to the height, so for a separation of
        // 0.5 the drop is compared with the centre plus (-0.25, 0.5, 0). Without that term the
        // lift itself would count as a move.
        const float leftMoved = (At(left) - (centre - Vector3(rows[at].separation / 2.0f, 0.5f * -1.0f, 0.0f))).get_magnitude();
        // The gap must grow by more than 0.05 to be reported as "more", while 0.001 is enough for
        // the left drop to have moved. The two answers are separate because a blocked left drop
        // can stay put while the right one still widens the gap.
        Trace("%s: apart %s, left moved %s, heights %.2f %.2f", rows[at].what,
              FlatDistance(left, right) > rows[at].separation + 0.05f ? "more" : "same", YesNo(leftMoved > 0.001f),
              At(left).y - centre.y, At(right).y - centre.y);
    }
}

// The wall rows differ only in the layer of the wall. On layers 5, 6 and 9 the left drop stays
// where it is and the gap grows through the right drop; on layer 7 the left drop moves as it does
// with no wall. The height 0.50 in every row shows that the push leaves the drops level.
TEST_F(DropArenaTest, RestingDropsPushApartWithinReachUnlessTheCastMeetsALowWallObstacleOrWallLayer)
{
    const ArenaRun run = Run(&Spacing);
    // The exit code is asserted first and the run's log is printed with it, because a scenario
    // that broke off would otherwise show up only as a confusing difference in the trace.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "30 overlapping: apart more, left moved yes, heights 0.50 0.50",
        "30 apart: apart same, left moved no, heights 0.50 0.50",
        "30 near: apart more, left moved yes, heights 0.50 0.50",
        "30 near, wall on 5: apart more, left moved no, heights 0.50 0.50",
        "30 near, wall on 6: apart more, left moved no, heights 0.50 0.50",
        "30 near, wall on 9: apart more, left moved no, heights 0.50 0.50",
        "30 near, wall on 7: apart more, left moved yes, heights 0.50 0.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The scenario changes the set of neighbours twice between physics steps, once by moving a drop
// away and once by adding one. Each change is judged by whether the first drop moves in the five
// frames that follow.
void SpacingFollowsMoves(GameArena& arena)
{
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    DropSettings* settings = Settings([](DropSettings* s) { s->AttractEnabled = false; });
    s_Drops[0] = MakeDrop<LogDrop>("left", kArenaCentre, settings, true);
    s_Drops[1] = MakeDrop<LogDrop>("right", kArenaCentre + Vector3(0.5f, 0.0f, 0.0f), settings, true);
    arena.StepFrames(5);
    // Taken out of reach between steps, and a third drop laid beside the
    // first: the pass sees both changes at its next step.
    s_Drops[1]->get_transform()->set_position(kArenaCentre + Vector3(10.0f, 0.5f, 0.0f));
    // The position is read after the first five frames, in which the pair has already pushed
    // apart, so that earlier movement does not count against the first drop.
    const Vector3 held = At(s_Drops[0].Get());
    arena.StepFrames(5);
    Trace("partner moved away: left moved %s", YesNo((At(s_Drops[0].Get()) - held).get_magnitude() > 0.001f));
    // The held position already contains the settling lift of 0.5, so 0.5 is taken off before the
    // new drop is settled and lifted in turn. It ends level with the first drop and 0.5 away along
    // z, the separation at which the "near" row of Spacing pushes.
    s_Drops[2] = MakeDrop<LogDrop>("third", held + Vector3(0.0f, -0.5f, 0.5f), settings, true);
    arena.StepFrames(5);
    // The same held position can serve again, because the previous trace is expected to show that
    // the first drop had not moved from it.
    Trace("third laid beside: left moved %s", YesNo((At(s_Drops[0].Get()) - held).get_magnitude() > 0.001f));
}

TEST_F(DropArenaTest, SpacingSeesDropsMovedOrAddedSinceTheLastPhysicsStep)
{
    const ArenaRun run = Run(&SpacingFollowsMoves);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "10 partner moved away: left moved no",
        "15 third laid beside: left moved yes",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The three drops lie on the same point and differ only in their minimum collect age, so any
// difference in the result comes from that age. Each gets its own settings object, since one
// shared object would give them all the last row's value.
void CollectAges(GameArena& arena)
{
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    player->health = 10;
    // Each row: the collect age against a settle time of 0.5 s, the drop
    // lying on the player's collect point (out of the spacing, which would
    // push the three apart).
    struct Row
    {
        const char* what;
        float minCollectAge;
    };
    const Row rows[] = {{"no minimum", 0.0f}, {"below the settle time", 0.4f}, {"a frame past it", 0.52f}};
    for (int at = 0; at < 3; ++at)
    {
        DropSettings* settings = Settings([&](DropSettings* s) { s->MinCollectAge = rows[at].minCollectAge; });
        s_Drops[at] = MakeDrop<LogDrop>(rows[at].what, kArenaCentre, settings, true, false);
    }
    // This is 2 s, four times the settle time, so a drop still lying afterwards is not merely
    // waiting to reach its age.
    arena.StepFrames(120);
    for (int at = 0; at < 3; ++at)
    {
        // The handle tests false once its drop has been destroyed, which is how these scenarios
        // recognise a collected drop. The test must come before any access through the handle.
        if (!s_Drops[at])
        {
            Trace("%s: collected", rows[at].what);
            continue;
        }
        const float age = s_Drops[at]->Age;
        // The age has to lie above 0.5 and at most at 0.5 + 1/60 + 0.0001, about 0.5168. That
        // upper limit is still below the 0.52 demanded by the last row, and the small extra term
        // absorbs rounding from adding up frame times.
        Trace("%s: lying, age past the settle time %s, by at most a frame %s", rows[at].what, YesNo(age > 0.5f),
              YesNo(age <= 0.5f + 1.0f / 60.0f + 1e-4f));
    }
}

TEST_F(DropArenaTest, ADropWhoseCollectAgeLiesPastTheSettleTimeNeverBecomesCollectable)
{
    const ArenaRun run = Run(&CollectAges);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Age advances only while it is at most the settle time: the frame that
    // carries it past 0.5 s is its last, short of the 0.52 s asked.
    const std::vector<std::string> expected = {
        "120 no minimum: collected",
        "120 below the settle time: collected",
        "120 a frame past it: lying, age past the settle time yes, by at most a frame yes",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Both drops start 3 units below the arena's centre and 20 units away from the player. After two
// frames the scenario records which of them is flying, then counts how long the plain one needs to
// arrive.
void FallOut(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    player->health = 10;
    // Attraction is off, so the flight cannot be the ordinary pull towards the player. The speed
    // of 2 makes the unclamped duration 20 / 2 = 10 s, far from the limit of 3 s, so the two cases
    // cannot be confused.
    DropSettings* settings = Settings([](DropSettings* s) {
        s->AttractEnabled = false;
        s->FlySpeed = 2.0f;
    });
    // Below the room, 20 units from the player: a plain drop, and a heart
    // that could be collected.
    s_Drops[0] = MakeDrop<LogDrop>("fallen", kArenaCentre + Vector3(20.0f, -3.0f, 0.0f), settings, true);
    // Collected only where the flight lands, so its end shows its length.
    s_Drops[0]->PickupRadius = 0.01f;
    s_Drops[1] = MakeDrop<HealthDrop>("fallen heart", kArenaCentre + Vector3(0.0f, -3.0f, 20.0f), settings, true);
    arena.StepFrames(2);
    Trace("flying: plain %s, heart %s", YesNo(s_Drops[0]->IsFlying), YesNo(s_Drops[1]->IsFlying));
    // The flight over 20 units at speed 2 is clamped to 3 s.
    int frames = 0;
    // The limit keeps the loop finite if the drop never arrives. It also lies between the two
    // possible durations: a clamped flight needs about 180 frames, while a 10 s flight would need
    // 600 and be reported as "still there".
    while (s_Drops[0] && frames < 400)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("plain drop %s after %d more frames", s_Drops[0] ? "still there" : "collected", frames);
}

TEST_F(DropArenaTest, ACollectableDropFallenOutOfTheRoomFliesToThePlayerForItsClampedDurationAndAHeartDoesNot)
{
    const ArenaRun run = Run(&FallOut);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number of lines is asserted before the two entries are read by index, so a short trace
    // fails here and does not lead to a read past its end.
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "2 flying: plain yes, heart no");
    // 3 s of 1/60 s frames, give or take the frame the flight started in
    // and the one the pickup test comes in (10 s unclamped).
    int frames = 0;
    // The leading frame number is matched but not stored, so a result of 1 means that the text up
    // to the count agreed and the count was read. A line saying "still there" breaks the match and
    // yields 0.
    ASSERT_EQ(std::sscanf(run.m_Trace[1].c_str(), "%*d plain drop collected after %d more frames", &frames), 1)
        << run.m_Trace[1];
    EXPECT_GE(frames, 179);
    EXPECT_LE(frames, 182);
}

// FlyDuration is static and needs no scene, so its limits are checked here directly, apart from
// the frame counting in FallOut. The comparison allows for float rounding because values such as
// 0.1 have no exact binary form.
TEST(DropFlight, TheFlightLastsTheFlatDistanceOverSpeedAndFactorClampedToATenthAndThreeSeconds)
{
    struct Row
    {
        float distance, speed, factor, seconds;
    };
    const Row rows[] = {
        {20.0f, 2.0f, 1.0f, 3.0f},  // 10 s clamped to 3
        {0.05f, 2.0f, 1.0f, 0.1f},  // counts as 0.1 units: 0.05 s, raised to 0.1
        {4.0f, 2.0f, 1.0f, 2.0f},   // within the limits
        {4.0f, 2.0f, 4.0f, 0.5f},   // the magnet's factor shortens it
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(Drop::FlyDuration(row.distance, row.speed, row.factor), row.seconds)
            << row.distance << " units at " << row.speed << " x " << row.factor;
}

// The object is made once in CoinShower and serves as the effect of the coins in the first pass.
// It is inactive itself; what ActiveSparks counts are objects under the effect spawner that carry
// its name.
GameObject* s_Spark = nullptr;

// The count walks the direct children of the effect spawner and takes those that are switched on,
// so an idle pooled copy is left out. Because earlier copies may still be active, callers compare
// two counts.
int ActiveSparks()
{
    NuvraEngine::Transform* pool = EffectSpawner::get_Instance()->get_transform();
    int count = 0;
    for (int32_t at = 0; at < pool->get_childCount(); ++at)
    {
        GameObject* child = pool->GetChild(at)->get_gameObject();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix. A prefix is enough where a copy's name carries a suffix, as "(Clone)"
        // does in the expected lines of FamilyPrefabs.
        if (child->get_activeSelf() && Utf8(child->get_name()).rfind("Coin Spark", 0) == 0)
            ++count;
    }
    return count;
}

// The same shower of 16 + 4 = 20 coins is run twice, first with a pickup effect and then without.
// Comparing the passes shows that the sound is limited together with the effect and not by the
// number of coins alone.
void CoinShower(GameArena& arena)
{
    FakeServices fakes;
    ArenaPlayer(kArenaCentre);
    DropSettings* settings = Settings();
    s_Spark = GameObject::New(NewString("Coin Spark"));
    s_Spark->SetActive(false);
    for (const bool withEffect : {true, false})
    {
        ResetFrameCounters();
        fakes.m_Presentation.m_Calls.clear();
        // A spark from the first pass can still be active when the second begins, so the count
        // before each pass is subtracted from the count after it.
        const int sparksBefore = ActiveSparks();
        // Out of the spacing, which would push some of the pile out of reach.
        for (int at = 0; at < 16; ++at)
            s_Drops[at] = MakeDrop<MoneyDrop>("coin", kArenaCentre, settings, true, false);
        // Four more in the same frame, kept in static data too.
        static Obj<Drop> more[4];
        for (auto& coin : more)
            coin = MakeDrop<MoneyDrop>("coin", kArenaCentre, settings, true, false);
        // The effect is assigned after all the coins exist but before a frame is stepped, so no
        // coin can be collected without knowing its effect.
        for (auto& coin : s_Drops)
            coin->PickupEffect = withEffect ? s_Spark : nullptr;
        for (auto& coin : more)
            coin->PickupEffect = withEffect ? s_Spark : nullptr;
        arena.StepFrames(2);
        const auto sounds = std::count(fakes.m_Presentation.m_Calls.begin(), fakes.m_Presentation.m_Calls.end(),
                                       std::string("sound PickupMoney"));
        Trace("%s: money %d, sounds %d, effects %d", withEffect ? "with an effect" : "without one",
              fakes.m_Run.m_Resources[LevelDatabase::kMoney], static_cast<int>(sounds), ActiveSparks() - sparksBefore);
        // The fake keeps its resources between passes. Without clearing them the second pass would
        // report 40 money instead of 20.
        fakes.m_Run.m_Resources.clear();
    }
}

// With an effect, one coin of the twenty starts the effect and the sound while the others add
// their money silently. Without an effect nothing holds the sound back, and each coin plays its
// own.
TEST_F(DropArenaTest, TwentyCoinsCollectedInOneFrameStartOneEffectAndOneSoundAndWithoutAnEffectOneSoundEach)
{
    const ArenaRun run = Run(&CoinShower);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 with an effect: money 20, sounds 1, effects 1",
        "4 without one: money 20, sounds 20, effects 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The settle time is raised to 5 s, far beyond the 31 frames the first drop is watched, so it
// cannot come to rest through its age. Both the airborne and the not yet launched case therefore
// depend on SettleInPlace alone.
void Settling(GameArena& arena)
{
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    DropSettings* settings = Settings([](DropSettings* s) {
        s->AttractEnabled = false;
        s->SettleTime = 5.0f;
    });
    const Vector3 spawn = kArenaCentre + Vector3(0.0f, 2.0f, 0.0f);
    // Launched at its Start, then settled in the air.
    s_Drops[0] = MakeDrop<LogDrop>("thrown", spawn, settings, false);
    // One frame is enough for the drop's Start and its launch. The trace that follows fixes the
    // airborne state, so the later values show what settling changed.
    arena.StepFrames(1);
    Drop* thrown = s_Drops[0].Get();
    Trace("launched: airborne %s, kinematic %s, collider %s", YesNo(thrown->IsAirborne),
          YesNo(thrown->DropBody->get_isKinematic()), YesNo(thrown->PickupCollider->get_enabled()));
    const Vector3 held = At(thrown);
    thrown->SettleInPlace();
    arena.StepFrames(30);
    // The skip flag is expected to be off here: the launch has already happened, so there is none
    // left to skip, and a flag left on would be stale. The drop stays at its height in the air and
    // its collider is switched off.
    Trace("settled in the air: skip launch %s, airborne %s, kinematic %s, collider %s, moved %s",
          YesNo(thrown->SkipLaunch), YesNo(thrown->IsAirborne), YesNo(thrown->DropBody->get_isKinematic()),
          YesNo(thrown->PickupCollider->get_enabled()), YesNo((At(thrown) - held).get_magnitude() > 0.001f));
    // Settled before its launch: it stays at its spawn point raised by 0.5.
    s_Drops[1] = MakeDrop<LogDrop>("placed", spawn, settings, true);
    Trace("placed before its launch: skip launch %s", YesNo(s_Drops[1]->SkipLaunch));
    arena.StepFrames(30);
    // The flag was on before the first frame and is expected to be off again now, which shows that
    // the skipped launch used it up. The height difference of 0.50 is the settling lift alone.
    Trace("placed: skip launch %s, airborne %s, height above spawn %.2f", YesNo(s_Drops[1]->SkipLaunch),
          YesNo(s_Drops[1]->IsAirborne), At(s_Drops[1].Get()).y - spawn.y);
}

TEST_F(DropArenaTest, SettlingInPlaceStopsAnAirborneDropWhereItIsAndSkipsOnlyALaunchStillToCome)
{
    const ArenaRun run = Run(&Settling);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 launched: airborne yes, kinematic no, collider yes",
        "31 settled in the air: skip launch no, airborne no, kinematic yes, collider no, moved no",
        "31 placed before its launch: skip launch yes",
        "61 placed: skip launch no, airborne no, height above spawn 0.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Three cases run one after the other around the same player: a heart at full health, a heart of
// amount 3 for a hurt player, and a power drop. The order matters because the player's health is
// lowered in between and stays low.
void Hearts(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    DropSettings* settings = Settings();
    ScreenLogList* screenLog = ScreenLogList::get_Instance();
    // Messages on the screen are children of this anchor, so the change in its child count since
    // entriesBefore is the number of texts the heart has caused.
    NuvraEngine::Transform* anchor = screenLog->anchor;
    const int entriesBefore = anchor->get_childCount();
    // At full health the heart stays; each touch within 3 s says so once.
    s_Drops[0] = MakeDrop<HealthDrop>("heart", kArenaCentre, settings, true);
    arena.StepFrames(60);
    Trace("full health, 1 s on the heart: heart %s, texts %d", s_Drops[0] ? "lying" : "collected",
          anchor->get_childCount() - entriesBefore);
    // After 60 + 118 = 178 frames, about 2.97 s, the second text must not have come yet. The 7
    // frames that follow lead to 185, about 3.08 s, and leave a little room on both sides of the 3
    // s limit.
    arena.StepFrames(118);
    Trace("just short of 3 s: texts %d", anchor->get_childCount() - entriesBefore);
    arena.StepFrames(7);
    Trace("past 3 s: texts %d", anchor->get_childCount() - entriesBefore);
    // The first heart lies on the player and was kept there only by full health. It has to go
    // before the health is lowered, or it would be collected too and add to the health resource
    // read below.
    s_Drops[0]->Finish();

    // Amount 3 while hurt: the large model, the large-heart sound, the
    // huge-heart statistic.
    player->health = 10;
    fakes.m_Presentation.m_Calls.clear();
    GameObject* models[3];
    // The heart starts 5 units from the player, so its model can be checked while it is still
    // lying. It is moved onto the player afterwards.
    HealthDrop* big = MakeDrop<HealthDrop>("big heart", kArenaCentre + Vector3(0.0f, 0.0f, 5.0f), settings, true);
    for (int at = 0; at < 3; ++at)
    {
        models[at] = GameObject::New(NewString("model"));
        models[at]->get_transform()->set_parent(big->get_transform());
    }
    big->SmallModel = models[0];
    big->MediumModel = models[1];
    big->LargeModel = models[2];
    // The models are assigned before the amount and before the first frame, so that the choice
    // among them finds all three. Amount 3 is expected to leave only the large one active.
    big->SetAmount(3);
    s_Drops[1] = big;
    arena.StepFrames(1);
    Trace("amount 3 shown: small %s, medium %s, large %s", YesNo(models[0]->get_activeSelf()),
          YesNo(models[1]->get_activeSelf()), YesNo(models[2]->get_activeSelf()));
    big->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.5f, 0.0f));
    arena.StepFrames(2);
    Trace("amount 3 collected: heart %s, health resource %d, calls %s", s_Drops[1] ? "lying" : "collected",
          fakes.m_Run.m_Resources[LevelDatabase::kHealth], ::testing::PrintToString(fakes.m_Presentation.m_Calls).c_str());

    // A power drop grants one, whatever its amount.
    PowerDrop* power = MakeDrop<PowerDrop>("power", kArenaCentre, settings, true);
    // The amount is set to 5 so that a grant by amount would show as 5 in the power resource. The
    // expected value is 1.
    power->SetAmount(5);
    s_Drops[2] = power;
    arena.StepFrames(2);
    Trace("power drop of amount 5: %s, power resource %d", s_Drops[2] ? "lying" : "collected",
          fakes.m_Run.m_Resources[LevelDatabase::kPower]);
}

TEST_F(DropArenaTest, HeartsStayAtFullHealthWithOneTextEveryThreeSecondsAndGrantTheirAmountOtherwise)
{
    const ArenaRun run = Run(&Hearts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "60 full health, 1 s on the heart: heart lying, texts 1",
        "178 just short of 3 s: texts 1",
        "185 past 3 s: texts 2",
        "186 amount 3 shown: small no, medium no, large yes",
        "188 amount 3 collected: heart collected, health resource 3, calls { \"sound PickupLargeHeart\" }",
        "190 power drop of amount 5: collected, power resource 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Prefabs(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    // A floor with the stop tag for the thrown drops to land on.
    GameObject* floor = Box("floor", kArenaCentre - Vector3(0.0f, 0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f), 0);
    // The box's middle is 0.5 below the arena's centre and the box is 1 high, so its top is
    // exactly at the centre's height, where the prefabs are spawned.
    floor->set_tag(NewString("Floor"));
    const char* names[] = {"CoinDrop", "HeartDrop", "HeartAltDrop", "KeyDrop", "PowerDrop", "MaxHeartDrop", "LogMarkerDrop"};
    // Thrown from the player's feet: the widest throw of the shared tuning
    // lands well within its attraction radius.
    for (const char* name : names)
    {
        // The health is set again for each prefab, so a heart always meets a hurt player and is
        // not refused for full health, whatever the prefab before it did.
        player->health = 10;
        const int32_t bonusBefore = player->extraMaxHealth;
        fakes.m_Run.m_Resources.clear();
        GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Prefabs/Drops/") + name).c_str()));
        // A prefab that cannot be loaded leaves a line of its own and the loop goes on, so the
        // comparison names the missing one and the others are still tested.
        if (!Alive(prefab))
        {
            Trace("%s: no prefab", name);
            continue;
        }
        auto* copy = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
            prefab, kArenaCentre, NuvraEngine::Quaternion::get_identity()));
        s_Drops[0] = copy->GetComponent<Drop>();
        // These drops are not settled by hand, so the 2.5 s have to cover the throw, the landing,
        // the pull towards the player and the pickup. Seven prefabs at 150 frames give the last
        // expected line its number 1050.
        arena.StepFrames(150);
        std::string granted;
        // Each entry brings its own leading space, which is why the format below has none after
        // "granted". One coin gives " 3:1", read as kind 3, amount 1.
        for (const auto& [kind, amount] : fakes.m_Run.m_Resources)
            granted += " " + std::to_string(kind) + ":" + std::to_string(amount);
        Trace("%s: %s, granted%s, max health bonus +%d", name, s_Drops[0] ? "lying" : "collected",
              granted.empty() ? " nothing" : granted.c_str(), player->extraMaxHealth - bonusBefore);
    }
}

TEST_F(DropArenaTest, TheGamesDropPrefabsAreThrownLandAreDrawnToThePlayerAndGrantTheirResource)
{
    const ArenaRun run = Run(&Prefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // Resource kinds: 0 keys, 1 health, 2 power, 3 money. The max-health
    // drop raises the player's bonus maximum instead.
    const std::vector<std::string> expected = {
        "150 CoinDrop: collected, granted 3:1, max health bonus +0",
        "300 HeartDrop: collected, granted 1:1, max health bonus +0",
        "450 HeartAltDrop: collected, granted 1:1, max health bonus +0",
        "600 KeyDrop: collected, granted 0:1, max health bonus +0",
        "750 PowerDrop: collected, granted 2:1, max health bonus +0",
        "900 MaxHeartDrop: collected, granted nothing, max health bonus +1",
        "1050 LogMarkerDrop: collected, granted nothing, max health bonus +0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Each row takes one card through two stages: two frames out of reach, in which its model and kind
// are read, and two frames on the player, in which it is picked up. The five rows cover two
// supported variants, a missing model, a missing floor and an unsupported variant.
void Cards(GameArena& arena)
{
    FakeServices fakes;
    ArenaPlayer(kArenaCentre);
    DropSettings* settings = Settings();
    GameObject* model = GameObject::New(NewString("card model"));
    model->SetActive(false);
    // Each row: the variant asked, whether the drop has a model for it, and
    // the floor's state (-1: no floor).
    struct Row
    {
        int32_t variant;
        bool hasModel;
        int32_t floorState;
    };
    const Row rows[] = {{1, true, 0}, {5, true, 0}, {4, false, 0}, {2, true, -1}, {3, true, 0}};
    for (const Row& row : rows)
    {
        fakes.m_Run.m_RevealedCards.clear();
        fakes.m_Run.m_FloorState = row.floorState;
        // Out of reach at first, so the model shows before any pickup.
        CardDrop* card = MakeDrop<CardDrop>("card", kArenaCentre + Vector3(0.0f, 0.0f, 5.0f), settings, true, false);
        // The kind starts at -1 so that a value assigned by the card can be told from one left
        // untouched. Variant 3 keeps the -1 because the card does not support it.
        card->DropKind = -1;
        card->Models = Nuvra::Vorpex::New<VariantDrop::MeshList>();
        Meshes* entry = Nuvra::Vorpex::New<Meshes>();
        // A row without a model still gets an entry, but for the next variant: row 4 lists a model
        // for 5. This tests a list with no match and not an empty list.
        entry->variant = row.hasModel ? row.variant : row.variant + 1;
        entry->mesh = model;
        card->Models->Add(entry);
        card->SetVariant(row.variant);
        s_Drops[0] = card;
        arena.StepFrames(2);
        // The handle is tested first because a card without a model is already gone after two
        // frames, and its raw pointer must then not be followed. The kind below is reported as -2
        // in that case, which differs from the untouched -1.
        const bool shown = s_Drops[0] && Obj<GameObject>(card->ModelInstance);
        const int32_t kind = s_Drops[0] ? card->DropKind : -2;
        if (s_Drops[0])
            card->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.5f, 0.0f));
        arena.StepFrames(2);
        Trace("variant %d: kind %d, model %s, %s, cards revealed %d", row.variant, kind, YesNo(shown),
              s_Drops[0] ? "lying" : "gone", static_cast<int>(fakes.m_Run.m_RevealedCards.size()));
    }
}

// A card leaves the scene in all five rows, so "gone" does not mean that it was granted; the
// number of revealed cards tells that. The unsupported variant 3 still reveals its card and logs
// an error, while the row without a floor reveals none.
TEST_F(DropArenaTest, ACardDropShowsItsVariantsModelAndGoesToTheFloorsMapAndWithoutAModelOrFloorGrantsNothing)
{
    const ArenaRun run = Run(&Cards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "4 variant 1: kind 14, model yes, gone, cards revealed 1",
        "8 variant 5: kind 27, model yes, gone, cards revealed 1",
        "12 variant 4: kind -2, model no, gone, cards revealed 0",
        "16 variant 2: kind 15, model yes, gone, cards revealed 0",
        "20 variant 3: kind -1, model yes, gone, cards revealed 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The missing model, the missing floor and the unsupported variant
    // each log their error.
    std::vector<std::string> errors;
    // Everything up to the first space is cut off, so the comparison does not depend on what
    // precedes the message. A line with no space is kept whole, since adding 1 to npos wraps round
    // to 0.
    for (const std::string& line : ScenarioLog(run))
        errors.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expectedErrors = {
        "error Drop: no model for variant 4 of this drop",
        "error CardDrop: no current floor to add the card to",
        "error CardDrop: unsupported variant 3",
    };
    EXPECT_EQ(errors, expectedErrors) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// An empty list becomes "-", so that the braces in a traced line show plainly that nothing was
// recorded. The items keep their order, which makes the order of calls part of what the tests
// compare.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? "-" : text;
}

// The drops' own sounds: the title screen asks for its music once it has
// started, which can fall inside a scenario's first window.
std::string DropSounds(const std::vector<std::string>& calls)
{
    std::vector<std::string> own;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(own),
                 [](const std::string& call) { return call != "refresh music"; });
    return Joined(own);
}

// The loop follows the pattern of Prefabs, but watches the counters, sounds and indicators that
// these four prefabs affect. The recorders are locals, so the neighbours they replaced return when
// the scenario ends.
void FamilyPrefabs(GameArena& arena)
{
    FakeServices fakes;
    RecordingDropNeighbours neighbours;
    RecordingMetaCurrency meta;
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    GameObject* floor = Box("floor", kArenaCentre - Vector3(0.0f, 0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f), 0);
    floor->set_tag(NewString("Floor"));
    const char* names[] = {"MetaCurrencyDrop", "CounterDrop", "SecondCounterDrop", "CardTokenDrop"};
    for (const char* name : names)
    {
        ResetFrameCounters();
        const int32_t tokensBefore = player->carriedTokens;
        // Tokens and meta-currency are running totals, so both are read before the drop is spawned
        // and the trace shows the increase. The recorded calls are simply cleared instead.
        const int32_t metaBefore = meta.m_Meta;
        neighbours.m_Calls.clear();
        fakes.m_Presentation.m_Calls.clear();
        fakes.m_Ui.m_Calls.clear();
        GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Prefabs/Drops/") + name).c_str()));
        if (!Alive(prefab))
        {
            Trace("%s: no prefab", name);
            continue;
        }
        // Through the pool, which shows the indicator's end as well.
        GameObject* copy =
            EffectSpawner::get_Instance()->SpawnDrop(prefab, nullptr, kArenaCentre, NuvraEngine::Quaternion::get_identity());
        s_Drops[0] = copy->GetComponent<Drop>();
        arena.StepFrames(150);
        // A pooled drop is switched off when it ends and is not destroyed, so its handle stays
        // valid and cannot show that it was collected. The active state of its object is read in
        // its place.
        Trace("%s: %s, meta +%d, tokens +%d, neighbours {%s}, sounds {%s}, ui {%s}", name,
              s_Drops[0]->get_gameObject()->get_activeSelf() ? "lying" : "collected", meta.m_Meta - metaBefore, player->carriedTokens - tokensBefore,
              Joined(neighbours.m_Calls).c_str(), DropSounds(fakes.m_Presentation.m_Calls).c_str(),
              Joined(fakes.m_Ui.m_Calls).c_str());
    }
}

// Every prefab must leave the other counters alone, which the zeros and dashes check. The second
// counter differs from the first in having no sound, and each indicator has to be switched on once
// and then off again.
TEST_F(DropArenaTest, TheCounterDropPrefabsGrantTheirOwnCounterWithTheirSoundAndIndicator)
{
    const ArenaRun run = Run(&FamilyPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "150 MetaCurrencyDrop: collected, meta +1, tokens +0, neighbours {-}, sounds {sound PickupMetaCurrency}, "
        "ui {indicator 7 on Meta Currency Drop(Clone), indicator 7 off Meta Currency Drop(Clone)}",
        "300 CounterDrop: collected, meta +0, tokens +0, neighbours {counter 0}, sounds {sound PickupCounter}, "
        "ui {indicator 17 on Counter Drop(Clone), indicator 17 off Counter Drop(Clone)}",
        "450 SecondCounterDrop: collected, meta +0, tokens +0, neighbours {counter 1}, sounds {-}, "
        "ui {indicator 18 on Second Counter Drop(Clone), indicator 18 off Second Counter Drop(Clone)}",
        "600 CardTokenDrop: collected, meta +0, tokens +1, neighbours {-}, sounds {sound PickupCardToken}, "
        "ui {indicator 6 on Card Token Drop(Clone), indicator 6 off Card Token Drop(Clone)}",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// As in Cards, each card is read while out of reach and then moved onto the player, giving two
// traced lines for each variant. The first shows what it looks like and the second where it went.
void StoreCards(GameArena& arena)
{
    FakeServices fakes;
    RecordingDropNeighbours neighbours;
    ArenaPlayer(kArenaCentre);
    DropSettings* settings = Settings();
    GameObject* model = GameObject::New(NewString("card model"));
    // The renderer is needed because the scenario finds out which material was chosen by reading
    // it from the card's copy of this model.
    model->AddComponent<NuvraEngine::MeshRenderer>();
    model->SetActive(false);
    NuvraEngine::Material* materialA = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    // Both materials come from the same shader, so their names are what lets the trace tell one
    // from the other.
    materialA->set_name(NewString("A"));
    NuvraEngine::Material* materialB = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    materialB->set_name(NewString("B"));
    // Every variant the store takes, and one it does not (7), each with a model.
    for (const int32_t variant : {2, 3, 4, 5, 7})
    {
        neighbours.m_Calls.clear();
        fakes.m_Ui.m_Calls.clear();
        CardStoreDrop* card =
            MakeDrop<CardStoreDrop>("store card", kArenaCentre + Vector3(0.0f, 0.0f, 5.0f), settings, true, false);
        // As in Cards, -1 marks a kind that was never assigned. Variant 7 is expected to keep it.
        card->DropKind = -1;
        card->MaterialA = materialA;
        card->MaterialB = materialB;
        card->Models = Nuvra::Vorpex::New<VariantDrop::MeshList>();
        Meshes* entry = Nuvra::Vorpex::New<Meshes>();
        entry->variant = variant;
        entry->mesh = model;
        card->Models->Add(entry);
        card->SetVariant(variant);
        s_Drops[0] = card;
        arena.StepFrames(2);
        std::string material = "none";
        // The material is read only while a model instance exists; otherwise the trace says "none"
        // and no missing object is followed.
        if (Alive(card->ModelInstance))
            material = Utf8(card->ModelInstance->GetComponent<NuvraEngine::Renderer>()->get_sharedMaterial()->get_name());
        Trace("variant %d: kind %d, label %s, material %s", variant, card->DropKind, Utf8(card->Label).c_str(),
              material.c_str());
        card->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.5f, 0.0f));
        arena.StepFrames(2);
        Trace("variant %d: %s, neighbours {%s}, ui {%s}", variant, s_Drops[0] ? "lying" : "collected",
              Joined(neighbours.m_Calls).c_str(), Joined(fakes.m_Ui.m_Calls).c_str());
    }
}

// An unsupported variant is not refused: 7 logs one error and keeps its kind at -1, yet it takes
// the fallback label, indicator and material and still reaches the store. Only variant 5 is
// expected to use material B.
TEST_F(DropArenaTest, AStoreCardShowsItsVariantsIndicatorLabelAndMaterialAndGoesToTheCardStore)
{
    const ArenaRun run = Run(&StoreCards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Variants 2, 3 and 5 are labelled with their number; any other takes
    // the second label, indicator 20 and material A.
    const std::vector<std::string> expected = {
        "2 variant 2: kind 16, label StoreCard2, material A",
        "4 variant 2: collected, neighbours {store card 2}, ui {indicator 19 on store card}",
        "6 variant 3: kind 17, label StoreCard3, material A",
        "8 variant 3: collected, neighbours {store card 3}, ui {indicator 20 on store card}",
        "10 variant 4: kind 18, label StoreCardOther, material A",
        "12 variant 4: collected, neighbours {store card 4}, ui {indicator 20 on store card}",
        "14 variant 5: kind 26, label StoreCard5, material B",
        "16 variant 5: collected, neighbours {store card 5}, ui {indicator 15 on store card}",
        "18 variant 7: kind -1, label StoreCardOther, material A",
        "20 variant 7: collected, neighbours {store card 7}, ui {indicator 20 on store card}",
    };
    EXPECT_EQ(run.m_Trace, expected);
    std::vector<std::string> errors;
    for (const std::string& line : ScenarioLog(run))
        errors.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(errors, (std::vector<std::string>{"error CardStoreDrop: unsupported variant 7"}));
}

void Trophies(GameArena& arena)
{
    FakeServices fakes;
    RecordingDropNeighbours neighbours;
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    // This object stands for the panel the fake interface hands out. Its name turns up in the
    // recorded ShowTrophy call, which proves that the trophy passed on this very panel.
    fakes.m_Ui.m_PanelObject = GameObject::New(NewString("trophy panel"));
    DropSettings* settings = Settings();
    GameObject* model = GameObject::New(NewString("trophy model"));
    model->SetActive(false);
    // A dead player leaves the trophy lying; a living one takes it.
    for (const bool dead : {true, false})
    {
        player->isDead = dead;
        // The controls are unlocked at the start of each pass, so that a lock found afterwards
        // comes from the trophy taken in that pass.
        player->SetControlsLocked(false, true);
        neighbours.m_Calls.clear();
        fakes.m_Presentation.m_Calls.clear();
        fakes.m_Ui.m_Calls.clear();
        TrophyDrop* trophy = MakeDrop<TrophyDrop>("trophy", kArenaCentre, settings, true, false);
        trophy->Models = Nuvra::Vorpex::New<VariantDrop::MeshList>();
        Meshes* entry = Nuvra::Vorpex::New<Meshes>();
        entry->variant = 2;
        entry->mesh = model;
        trophy->Models->Add(entry);
        trophy->DropVariant = 2;
        s_Drops[0] = trophy;
        arena.StepFrames(3);
        Trace("%s: trophy %s, controls locked %s, neighbours {%s}, sounds {%s}, ui {%s}", dead ? "dead" : "alive",
              s_Drops[0] ? "lying" : "collected", YesNo(player->get_ControlsLocked()),
              Joined(neighbours.m_Calls).c_str(), DropSounds(fakes.m_Presentation.m_Calls).c_str(),
              Joined(fakes.m_Ui.m_Calls).c_str());
        // The trophy refused by the dead player still lies at the collect point. It has to be
        // removed, or the living player of the next pass would find two there.
        if (s_Drops[0])
            s_Drops[0]->Finish();
    }
}

// The dead pass must leave no trace at all: no lock, no sound and no panel. In the living pass the
// order of the sounds counts as well, with the old music stopped before the new one starts and the
// pickup sound last.
TEST_F(DropArenaTest, ATrophyTakenAliveEndsTheRunThroughThePanelWithTheVariantAndADeadPlayerLeavesIt)
{
    const ArenaRun run = Run(&Trophies);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 dead: trophy lying, controls locked no, neighbours {-}, sounds {-}, ui {-}",
        "6 alive: trophy collected, controls locked yes, neighbours {trophy 2 on trophy panel}, "
        "sounds {stop music, music 9 Stage 4, sound PickupCard}, ui {hide hud 0}",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// A charge orb as its prefab holds it: a visual child that blinks, with
// the given lifetime and blinking.
ChargeDrop* MakeChargeOrb(Vector3 at, DropSettings* settings, float lifetime)
{
    // The orb is kept out of the spacing and settled at its place. The fields below are filled
    // before its first frame, because its blinking and expiry are timed from them once it starts.
    ChargeDrop* orb = MakeDrop<ChargeDrop>("charge", at, settings, true, false);
    GameObject* visual = GameObject::New(NewString("visual"));
    visual->get_transform()->set_parent(orb->get_transform());
    orb->Visual = visual;
    orb->Lifetime = lifetime;
    orb->BlinkStart = 0.5f;
    orb->BlinkInterval = 0.2f;
    orb->BlinkFactor = 0.5f;
    return orb;
}

// The first part checks who may take an orb, the second times blinking and expiry with and without
// the upgrade, and the third checks that a flight cancels the expiry. The selected character and
// the camera are changed for the first part only and restored before the second.
void ChargeOrbs(GameArena& arena)
{
    FakeServices fakes;
    RecordingDropNeighbours neighbours;
    DropSettings* settings = Settings([](DropSettings* s) {
        s->AttractEnabled = false;
        s->FlySpeed = 2.0f;
    });
    EntityRegistry* registry = EntityRegistry::get_Instance();

    // Only the charge character (character 3's class) takes an orb; an orb
    // fallen out of the room stays there. The scene's own player first,
    // then character 3.
    const int32_t scenePlayer = registry->get_SelectedCharacter();
    // The camera follows only a player it was set up for.
    GameCamera* camera = registry->get_GameCamera();
    camera->set_enabled(false);
    for (const int32_t character : {scenePlayer, 3})
    {
        registry->set_SelectedCharacter(character);
        ArenaPlayer(kArenaCentre);
        fakes.m_Run.m_Resources.clear();
        // A lifetime of 100 s rules out expiry in the three frames of this part, so a missing orb
        // can only have been collected.
        ChargeDrop* orb = MakeChargeOrb(kArenaCentre, settings, 100.0f);
        orb->SetAmount(2);
        s_Drops[0] = orb;
        s_Drops[1] = MakeChargeOrb(kArenaCentre + Vector3(0.0f, -3.0f, 20.0f), settings, 100.0f);
        arena.StepFrames(3);
        Trace("%s: orb %s, flying %s, charge %d; fallen orb flying %s",
              character == 3 ? "character 3" : "scene player",
              s_Drops[0] ? "lying" : "collected", s_Drops[0] ? YesNo(s_Drops[0]->IsFlying) : "-",
              fakes.m_Run.m_Resources[LevelDatabase::kCharacterCharge], YesNo(s_Drops[1]->IsFlying));
        // Leftover orbs have to go before the next pass. The one refused by the scene's player
        // lies exactly where character 3 will stand and would add its charge to the result;
        // handles of orbs already gone are skipped.
        for (Obj<Drop>& drop : s_Drops)
        {
            if (drop)
                drop->Finish();
        }
    }

    registry->set_SelectedCharacter(scenePlayer);
    camera->set_enabled(true);

    // Out of the player's reach, an orb blinks from BlinkStart on and
    // expires at its lifetime; the lifetime upgrade stretches both.
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    for (const bool upgraded : {false, true})
    {
        neighbours.m_Lifetime = upgraded;
        neighbours.m_Factor = 2.0f;
        neighbours.m_Offset = 0.5f;
        fakes.m_Presentation.m_Calls.clear();
        ChargeDrop* orb = MakeChargeOrb(kArenaCentre, settings, 1.0f);
        s_Drops[0] = orb;
        GameObject* visual = orb->Visual;
        int frame = 0;
        int firstBlink = -1;
        // The loop ends when the orb is gone, so frame then holds its life in frames. The limit of
        // 400 is well above the 150 expected with the upgrade and stops the loop if the orb never
        // expires.
        while (s_Drops[0] && frame < 400)
        {
            arena.StepFrames(1);
            ++frame;
            // The orb is tested before its visual, because the visual is its child and goes with
            // it. Only the first dark frame is kept, and if none is seen the value stays -1, which
            // lies 31 frames from the expected 30 and is reported as late.
            if (firstBlink < 0 && s_Drops[0] && !visual->get_activeSelf())
                firstBlink = frame;
        }
        // Blinking from 0.5 s, gone at 1 s; with the upgrade (x 2 + 0.5) the
        // life is 2.5 s and the blinking starts 1.5 s later. Within a frame:
        // the routine's first step comes in the frame the orb starts.
        const int blinkFrames = upgraded ? 120 : 30;
        // The upgrade adds 90 frames to both figures, so the blinking fills the last 30 frames of
        // the life in either case.
        const int lifeFrames = upgraded ? 150 : 60;
        Trace("%s: first blink on time %s, expired on time %s, sounds {%s}", upgraded ? "upgraded" : "plain",
              YesNo(std::abs(firstBlink - blinkFrames) <= 1), YesNo(std::abs(frame - lifeFrames) <= 1),
              DropSounds(fakes.m_Presentation.m_Calls).c_str());
    }

    // Flying to the player stops the expiry and shows the orb again.
    neighbours.m_Lifetime = false;
    ChargeDrop* orb = MakeChargeOrb(kArenaCentre + Vector3(0.0f, 0.0f, -10.0f), settings, 1.0f);
    // The small radius keeps the orb from being collected early. It is 20 units from the player at
    // speed 2, so it is still on its way after the 60 frames stepped below.
    orb->PickupRadius = 0.01f;
    s_Drops[0] = orb;
    arena.StepFrames(40);
    // After 40 frames, 0.67 s, the blinking has begun and the visual is expected to be off. This
    // is recorded before the flight, since a visual that had never been hidden would prove nothing
    // when it is found shown.
    const bool blinkedOff = !orb->Visual->get_activeSelf();
    orb->StartFlying(1.0f);
    // At the end of these frames the orb is 100 frames old, about 1.67 s, which is past its
    // lifetime of 1 s. That it is still there shows that the flight stopped the expiry.
    arena.StepFrames(60);
    Trace("flying from 0.66 s: orb %s, visual shown %s (off before %s)", s_Drops[0] ? "there" : "gone",
          s_Drops[0] ? YesNo(orb->Visual->get_activeSelf()) : "-", YesNo(blinkedOff));
}

// The timing answers allow one frame either way, but the leading numbers are exact: 66 is 6 + 60
// frames, and 215 is 66 + 149, one short of the nominal 150. A change of one frame in the expiry
// would therefore still fail the comparison.
TEST_F(DropArenaTest, ChargeOrbsGoOnlyToTheChargeCharacterBlinkThenExpireUnlessTheyFly)
{
    const ArenaRun run = Run(&ChargeOrbs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "3 scene player: orb lying, flying no, charge 0; fallen orb flying no",
        "6 character 3: orb collected, flying -, charge 2; fallen orb flying no",
        "66 plain: first blink on time yes, expired on time yes, sounds {sound PickupChargeExpired}",
        "215 upgraded: first blink on time yes, expired on time yes, sounds {sound PickupChargeExpired}",
        "315 flying from 0.66 s: orb there, visual shown yes (off before yes)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
