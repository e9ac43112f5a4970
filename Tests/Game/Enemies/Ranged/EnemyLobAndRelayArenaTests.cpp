// On the game's main scene: the lobbed dive shot of the test lobber (climb,
// a hover held still for its time, the dive onto its owner or, with the
// owner gone, back onto its launch point); the random variant's clip relays
// reaching the drawn shooter's and blaster's own operations; and how long
// the charge effect and its particles live with and without a charge time
// for the difficulty.

#include "Tests/Game/Enemies/Movement/MovementFixtures.h"
#include "Tests/Game/Enemies/Ranged/RangedFixtures.h"

#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyChargedBlastBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyShootBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Projectiles/EnemyArcingProjectile.h"

#include "Game/World/Tuning/DifficultyEntries.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

float FlatDistance(Vector3 a, Vector3 b)
{
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).get_magnitude();
}

struct Lob
{
    const char* m_What;
    float m_HoverTime;
    bool m_OwnerGone;
};

// One lobbed shot per case, launched facing +z 4 units short of its climb
// point, with its owner 3 units to the side; the trace tells when it
// reached the climb point, how long it then hung and how far it drifted
// meanwhile, and where it ended against its owner and its launch point.
void Lobs(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    GameObject* lobber = LoadPrefab("Enemies/Ranged/ArcingLobber");
    arena.Expect(lobber != nullptr, "the test lobber loads");
    if (lobber == nullptr)
        return;
    GameObject* prefab = lobber->GetComponent<EnemyShootBehaviour>()->movement->projectilePrefab;
    const Lob lobs[] = {
        {"hover 2 s", 2.0f, false},
        {"hover 2 s, owner gone", 2.0f, true},
        {"no hover", 0.0f, false},
    };
    int index = 0;
    for (const Lob& entry : lobs)
    {
        const Vector3 launch = kRangedCentre + Vector3(static_cast<float>(index++) * 12.0f, 1.0f, 0.0f);
        GameObject* owner = Marker("Owner", launch + Vector3(3.0f, -1.0f, 0.0f));
        prefab->SetActive(false);
        auto* copy = static_cast<GameObject*>(
            NuvraEngine::Object::Instantiate(prefab, launch, NuvraEngine::Quaternion::get_identity()));
        prefab->SetActive(true);
        auto* shot = copy->GetComponent<EnemyArcingProjectile>();
        shot->hoverTime = entry.m_HoverTime;
        shot->set_Owner(owner);
        copy->SetActive(true);
        if (entry.m_OwnerGone)
            NuvraEngine::Object::Destroy(owner);
        int frames = 0;
        int climbedAt = -1;
        int hungUntil = -1;
        float drift = 0.0f;
        Vector3 hangAt;
        Vector3 last = launch;
        Vector3 dive = launch;
        float lastStep = 0.0f;
        bool ended = false;
        for (; frames < 1200; ++frames)
        {
            arena.StepFrames(1);
            // An ended shot is gone at once: where it ended is the last place
            // seen and one physics step on, where its check found it.
            if (!Obj<GameObject>(copy) || shot->get_IsFinished())
            {
                ended = true;
                break;
            }
            last = copy->get_transform()->get_position();
            dive = shot->divePoint;
            lastStep = (shot->velocity * NuvraEngine::Time::get_fixedDeltaTime()).get_magnitude();
            if (climbedAt < 0 && !shot->rising)
            {
                climbedAt = frames;
                hangAt = last;
            }
            if (climbedAt >= 0 && hungUntil < 0)
            {
                if (shot->hoverTimer < shot->hoverTime)
                    drift = std::max(drift, (last - hangAt).get_magnitude());
                else
                    hungUntil = frames;
            }
        }
        const float left = (last - dive).get_magnitude();
        Trace("%s: climbed after %.2f s at %.1f ahead, hung %.2f s drifting %.3f, ended %d after %.2f s "
              "within 0.5 of its dive point %d, the dive point %.1f from the owner and %.1f from the launch point",
              entry.m_What, climbedAt / 60.0, static_cast<double>(hangAt.z - launch.z), (hungUntil - climbedAt) / 60.0,
              static_cast<double>(drift), ended, frames / 60.0, left >= 0.5f && left - lastStep < 0.5f,
              static_cast<double>(FlatDistance(dive, launch + Vector3(3.0f, 0.0f, 0.0f))),
              static_cast<double>(FlatDistance(dive, launch)));
    }
}

TEST_F(RangedArenaTest, ALobbedShotClimbsHangsStillForItsHoverTimeAndDivesOntoItsOwner)
{
    const ArenaRun run = Run(&Lobs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The climb point 4 ahead counts as reached within √0.5; the shot then
    // hangs motionless for its whole hover time (none with 0) and dives
    // onto its owner, or onto its launch point once the owner is gone.
    const std::vector<std::string> expected = {
        "hover 2 s: climbed after 0.55 s at 3.4 ahead, hung 2.00 s drifting 0.000, ended 1 after 3.25 s within 0.5 of its dive point 1, the dive point 0.0 from the owner and 3.0 from the launch point",
        "hover 2 s, owner gone: climbed after 0.55 s at 3.4 ahead, hung 2.00 s drifting 0.000, ended 1 after 3.05 s within 0.5 of its dive point 1, the dive point 3.0 from the owner and 0.0 from the launch point",
        "no hover: climbed after 0.55 s at 3.4 ahead, hung 0.00 s drifting 0.000, ended 1 after 1.25 s within 0.5 of its dive point 1, the dive point 0.0 from the owner and 3.0 from the launch point",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// The test variant enemy with each of its two variants drawn in turn: the
// flash relay and the fire relay reach the drawn one's own operations.
void Relays(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    ArenaPlayer(kRangedCentre + Vector3(0.0f, 0.0f, 8.0f));
    for (int32_t drawn = 0; drawn < 2; ++drawn)
    {
        GameObject* object = InstantiatePrefab("Enemies/Ranged/RandomVariant", kRangedCentre + Vector3(drawn * 6.0f, 0.0f, 0.0f));
        auto* variant = object->GetComponent<EnemyRandomVariantBehaviour>();
        EnemyCharacter* enemy = object->GetComponent<EnemyCharacter>();
        // The test draws, and the owner's own selection stays out of it.
        enemy->behavioursPaused = true;
        arena.StepFrames(1);
        enemy->behavioursPaused = true;
        variant->selected = drawn;
        auto* shooter = dynamic_cast<EnemyShootBehaviour*>((*variant->variants)[0]);
        auto* blaster = dynamic_cast<EnemyChargedBlastBehaviour*>((*variant->variants)[1]);
        variant->Begin();
        NuvraEngine::Transform* muzzle = shooter->movement->muzzle->get_transform();
        const int32_t before = muzzle->get_childCount();
        variant->FlashVariant();
        const int32_t flashes = muzzle->get_childCount() - before;
        const bool charging = blaster->charging;
        variant->FireVariant();
        const std::vector<SeenShot> shots = TakeShots(object);
        Trace("%s drawn: flash effects %d, charging %d, shots %s, blast %d", drawn == 0 ? "shooter" : "blaster",
              flashes, charging, shots.empty() ? "none" : Yaws(shots).c_str(), NuvraEngine::Object::op_Implicit(blaster->blast));
        variant->End(true);
        object->SetActive(false);
    }
}

TEST_F(RangedArenaTest, TheVariantRelaysReachTheDrawnShootersOrBlastersOwnOperations)
{
    const ArenaRun run = Run(&Relays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The shooter's flash and its fan of three; the blaster's charge at the
    // muzzle and its blast.
    const std::vector<std::string> expected = {
        "shooter drawn: flash effects 1, charging 0, shots +10.0 +0.0 -10.0, blast 0",
        "blaster drawn: flash effects 1, charging 1, shots none, blast 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// A blaster charged at once, with its countdown then stopped so the blast
// never fires and takes the effect away: the charge effect from the test
// blaster, its particles' lifetime read back, and whether it is still out
// just before and just after the lifetime it was given.
void ChargeLifetimes(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    ArenaPlayer(kRangedCentre + Vector3(0.0f, 0.0f, 8.0f));
    GameObject* source = LoadPrefab("Enemies/Ranged/ChargedBlaster");
    arena.Expect(source != nullptr, "the test blaster loads");
    if (source == nullptr)
        return;
    static GameObject* effect;
    effect = source->GetComponent<EnemyChargedBlastBehaviour>()->movement->muzzleFlashPrefab;
    struct Charge
    {
        const char* m_What;
        float m_ChargeTime; // 0: no entry for any difficulty
        // How long the effect should be out: the charge time and half a second.
        float m_EffectLife;
    };
    const Charge charges[] = {{"no entry", 0.0f, 1.25f}, {"an entry of 0.4", 0.4f, 0.9f}};
    int index = 0;
    for (const Charge& entry : charges)
    {
        static float chargeTime;
        chargeTime = entry.m_ChargeTime;
        EnemyChargedBlastBehaviour* blaster = SpawnRanged<EnemyChargedBlastBehaviour>(
            "Blaster", kRangedCentre + Vector3(static_cast<float>(index++) * 6.0f, 0.0f, 0.0f),
            [](EnemyChargedBlastBehaviour* b, EnemyCharacter*)
            {
                b->movement->muzzleFlashPrefab = effect;
                for (int32_t difficulty = 0; chargeTime > 0.0f && difficulty < 3; ++difficulty)
                {
                    auto* value = Nuvra::Vorpex::New<DifficultyFloatEntry>();
                    value->difficulty = difficulty;
                    value->value = chargeTime;
                    b->chargeTimeByDifficulty->Add(value);
                }
            });
        arena.StepFrames(1);
        blaster->Begin();
        blaster->ChargeNow();
        blaster->countdown = 0.0f;
        GameObject* charge = blaster->chargeEffect;
        arena.Expect(NuvraEngine::Object::op_Implicit(charge), "the charge effect is out");
        if (!Obj<GameObject>(charge))
            return;
        auto* particles = charge->GetComponentInChildren<NuvraEngine::ParticleSystem>();
        auto* native = static_cast<Nuvra::ParticleSystem*>(Nuvra::GetCachedNativePointer(particles));
        const float lifetime = native != nullptr ? native->GetInitialModule().startLifetime.scalar : -1.0f;
        const float given = entry.m_EffectLife;
        const int justBefore = static_cast<int>(given * 60.0f) - 3;
        arena.StepFrames(justBefore);
        const bool outBefore = charge->get_activeSelf();
        arena.StepFrames(6);
        Trace("%s: particles live %.2f s, effect out %d just before %.2f s and %d just after", entry.m_What,
              static_cast<double>(lifetime), outBefore, static_cast<double>(given), charge->get_activeSelf());
        blaster->End(true);
        blaster->get_gameObject()->SetActive(false);
    }
}

TEST_F(RangedArenaTest, WithoutAnEntryTheChargeEffectLivesOneAndAQuarterSecondsAndItsParticlesThreeQuarters)
{
    const ArenaRun run = Run(&ChargeLifetimes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "no entry: particles live 0.75 s, effect out 1 just before 1.25 s and 0 just after",
        "an entry of 0.4: particles live 0.40 s, effect out 1 just before 0.90 s and 0 just after",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
