// The game's own content for the world behaviours and hazards: the main
// scene's origin pin and patrol marker with its two stops, the kill volume
// under each level's floor,
// and the two hazard zone prefabs, one showing its flames directly and one
// a pooled glow, loaded and run on an enemy that stands in them.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"

#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/World/Behaviours/KillVolume.h"
#include "Game/World/Behaviours/OriginPin.h"
#include "Game/World/Behaviours/Waypoint.h"
#include "Game/World/Behaviours/WaypointMover.h"
#include "Game/World/Hazards/HazardZone.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The base template takes this class as its own argument, so it can reach the public constant
// below by name at compile time.
class WorldContentTest : public GameContentArenaTest<WorldContentTest>
{
public:
    static constexpr const char* kBundleName = "world-behaviours-main";
};

// Gives a dash for an object that is null or no longer alive, so an unset reference still fills
// its place in a trace line: the burning patch has no pooled prefab and prints "prefab -".
std::string NameOf(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object) ? Utf8(object->get_name()) : "-";
}

// Only a null event gives the dash; an event that exists is read for its path as it is.
std::string PathOf(SoundEvent* sound) { return sound != nullptr ? Utf8(sound->path) : "-"; }

// Set by MainSceneBehaviours and read there only before the level scenes are loaded.
WaypointMover* s_Patrol;

// Each trace line carries the count of frames stepped so far, so the step calls here fix the
// prefixes in the expected list: 1, then 1 + 120 = 121, then two more for each level, 123 and 125.
// Changing a step count means changing those strings.
void MainSceneBehaviours(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* pin = GameObject::Find(NewString("Origin Pin"));
    GameObject* marker = GameObject::Find(NewString("Patrol Marker"));
    Trace("origin pin %d", pin != nullptr && pin->GetComponent<OriginPin>() != nullptr);
    s_Patrol = marker != nullptr ? marker->GetComponent<WaypointMover>() : nullptr;
    // A missing marker, mover or stop list ends the run with one readable line, which fails the
    // comparison without a null being dereferenced.
    if (s_Patrol == nullptr || s_Patrol->waypoints == nullptr)
    {
        Trace("no patrol marker");
        return;
    }
    for (int32_t i = 0; i < s_Patrol->waypoints->GetLength(); ++i)
    {
        Waypoint* stop = (*s_Patrol->waypoints)[i];
        Trace("stop %d: %s after %.1f s", i, NameOf(stop->waypointObject).c_str(), stop->wait);
    }
    // Nothing switches it on in the main scene: it holds its start.
    arena.StepFrames(120);
    // The 120 frames are two seconds, longer than the 1.5 s wait of stop 0, so the marker's place
    // is read after that wait could have run out.
    const Vector3 p = s_Patrol->get_transform()->get_position();
    Trace("patrol marker at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    for (const char* scene : {Names::kLevelScene1, Names::kLevelScene2})
    {
        NuvraEngine::SceneManagement::SceneManager::LoadScene(NewString(scene));
        arena.StepFrames(2);
        GameObject* volume = GameObject::Find(NewString("Kill Volume"));
        // Without a volume the depth falls back to 0, so the line still prints and differs from
        // the expected one in both the flag and the depth.
        const Vector3 at = volume != nullptr ? volume->get_transform()->get_position() : Vector3::get_zero();
        Trace("%s kill volume %d at depth %.0f", scene, volume != nullptr && volume->GetComponent<KillVolume>() != nullptr,
              at.y);
    }
}

TEST_F(WorldContentTest, TheMainSceneHoldsTheOriginPinAndAPatrolMarkerWithTwoStopsAndEachLevelAKillVolume)
{
    const ArenaRun run = Run(&MainSceneBehaviours);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Compared whole and in order: an extra, missing or reordered trace line fails the test as a
    // wrong value does.
    const std::vector<std::string> expected = {
        "1 origin pin 1",
        "1 stop 0: Patrol Stop A after 1.5 s",
        "1 stop 1: Patrol Stop B after 2.5 s",
        "121 patrol marker at (-6.0, 0.1, 6.0)",
        "123 Level1 kill volume 1 at depth -30",
        "125 Level2 kill volume 1 at depth -30",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

HazardZone* s_Burning;
HazardZone* s_Poison;

// Null means either that the prefab did not load or that its root object has no HazardZone; the
// caller treats both alike.
HazardZone* Place(const char* path, Vector3 at)
{
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(path));
    if (prefab == nullptr)
        return nullptr;
    auto* zone = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab, at, NuvraEngine::Quaternion::get_identity()));
    return zone->GetComponent<HazardZone>();
}

// Puts the zone's settings on one line, so a changed value in the prefab shows up as a text
// mismatch. The zone must not be null.
void TraceZone(const char* label, HazardZone* zone)
{
    Trace("%s: damage %d/%d every %.1f s after %.1f s, linger %.1f, pooled %d, effect %s, prefab %s, hit effect %s, "
          "sounds %s %s",
          label, zone->enemyDamage, zone->playerDamage, zone->tickInterval, zone->enterDelay, zone->lingerTime,
          zone->usePooledEffect, NameOf(zone->effectObject).c_str(), NameOf(zone->effectPrefab).c_str(),
          NameOf(zone->playerHitEffect).c_str(), PathOf(zone->loopSound).c_str(), PathOf(zone->endSound).c_str());
}

void HazardPrefabs(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    MakeOpenRoom();
    // The two zones stand 10 units apart, and each enemy below is placed at the exact position of
    // its own zone.
    s_Burning = Place("World/Hazards/BurningPatch", Vector3(60.0f, 0.0f, 60.0f));
    s_Poison = Place("World/Hazards/PoisonPool", Vector3(70.0f, 0.0f, 60.0f));
    if (s_Burning == nullptr || s_Poison == nullptr)
    {
        Trace("a hazard prefab did not load");
        return;
    }
    TraceZone("burning patch", s_Burning);
    TraceZone("poison pool", s_Poison);
    EnemyCharacter* burnt = MakeZoneEnemy("Burnt", Vector3(60.0f, 0.0f, 60.0f));
    EnemyCharacter* poisoned = MakeZoneEnemy("Poisoned", Vector3(70.0f, 0.0f, 60.0f));
    // 30 frames are 0.5 s: past the 0.4 s delay but short of a second tick at 0.4 + 0.5 = 0.9 s.
    // One tick of 4 takes each enemy from 100 to 96.
    arena.StepFrames(30);
    // The poison pool has no effect object of its own to ask, so its glow is looked up by the name
    // an instantiated copy gets.
    GameObject* glow = GameObject::Find(NewString("Hazard Glow(Clone)"));
    Trace("after 0.5 s: flames %s, glow %s, health %d and %d", s_Burning->effectObject->get_activeSelf() ? "on" : "off",
          glow != nullptr && glow->get_activeInHierarchy() ? "on" : "off", HealthOf(burnt), HealthOf(poisoned));
}

TEST_F(WorldContentTest, TheTwoHazardPrefabsShowTheirFlamesDirectlyAndTheirGlowFromThePool)
{
    const ArenaRun run = Run(&HazardPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Adjacent literals join, so each zone's two source lines form one entry and the list holds
    // three.
    const std::vector<std::string> expected = {
        "1 burning patch: damage 4/1 every 0.5 s after 0.4 s, linger 1.0, pooled 0, effect Flames, prefab -, "
        "hit effect Hazard Spark, sounds event:/World/HazardLoop event:/World/HazardEnd",
        "1 poison pool: damage 4/1 every 0.5 s after 0.4 s, linger 1.0, pooled 1, effect -, prefab Hazard Glow, "
        "hit effect Hazard Spark, sounds event:/World/HazardLoop event:/World/HazardEnd",
        // One tick each once the 0.4 s delay has passed.
        "31 after 0.5 s: flames on, glow on, health 96 and 96",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
