// The test content's ranged enemies loaded from the game's Data and placed
// on its main scene before the player: each runs one cycle on its own
// selection, its steps driven by its attack clip's events, and the trace
// tells what the cycle did and when.

#include "Tests/Game/Enemies/Movement/MovementFixtures.h"
#include "Tests/Game/Enemies/Ranged/RangedFixtures.h"

#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyAimedShotBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyChargedBlastBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyShootBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Projectiles/EnemyArcingProjectile.h"
#include "Game/Enemies/Projectiles/HookProjectile.h"
#include "Game/Player/PlayerCharacter.h"

#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// The enemy's live shots other than hooks, and whether one of them is a
// lobbed shot.
int LiveShots(GameObject* owner, bool& lobbed)
{
    int count = 0;
    System::ArrayOf<Projectile*>* all = NuvraEngine::Object::FindObjectsOfType<Projectile>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        Projectile* shot = (*all)[at];
        if (shot->get_Owner() != owner || shot->get_IsFinished())
            continue;
        ++count;
        lobbed = lobbed || dynamic_cast<EnemyArcingProjectile*>(shot) != nullptr;
    }
    return count;
}

// Frames since the cycle's start at which something was first seen.
struct Moments
{
    int m_Begun = -1;
    int m_FirstShot = -1;
    int m_Charging = -1;
    int m_Blast = -1;
    int m_BlastGone = -1;
    int m_Hooked = -1;
    int m_Ended = -1;
};

std::string At(int frame)
{
    if (frame < 0)
        return "never";
    char text[16];
    std::snprintf(text, sizeof(text), "%.2f s", frame / 60.0);
    return text;
}

void Place(const char* prefab, Vector3 at, GameObject*& object, EnemyCharacter*& enemy)
{
    object = InstantiatePrefab(prefab, at);
    enemy = Alive(object) ? object->GetComponent<EnemyCharacter>() : nullptr;
}

// Shooters: the burst shooter's four shots 0.2 s apart from its clip's fire
// event at 0.3 s, the end 0.8 s into the volley; the lobber's one lobbed
// shot; the parallel pair's timed pair of shots beside its blaster's
// charge and blast.
void Shooters(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    ArenaPlayer(kRangedCentre + Vector3(0.0f, 0.0f, 8.0f));
    const char* const prefabs[] = {"Enemies/Ranged/BurstShooter", "Enemies/Ranged/ArcingLobber",
                                   "Enemies/Ranged/ParallelPair"};
    int index = 0;
    for (const char* prefab : prefabs)
    {
        GameObject* object = nullptr;
        EnemyCharacter* enemy = nullptr;
        Place(prefab, kRangedCentre + Vector3(static_cast<float>(index++) * 6.0f - 6.0f, 0.0f, 0.0f), object, enemy);
        arena.Expect(enemy != nullptr, prefab);
        if (enemy == nullptr)
            return;
        auto* shooter = object->GetComponent<EnemyShootBehaviour>();
        auto* blaster = object->GetComponent<EnemyChargedBlastBehaviour>();
        Moments seen;
        std::vector<int> shotFrames;
        bool lobbed = false;
        for (int frame = 0; frame < 150; ++frame)
        {
            arena.StepFrames(1);
            if (seen.m_Begun < 0 && shooter->running)
                seen.m_Begun = frame;
            LiveShots(object, lobbed);
            for (size_t shot = TakeShots(object).size(); shot > 0; --shot)
                shotFrames.push_back(frame);
            if (blaster != nullptr)
            {
                if (seen.m_Charging < 0 && blaster->charging)
                    seen.m_Charging = frame;
                if (seen.m_Blast < 0 && Alive(blaster->blast))
                    seen.m_Blast = frame;
                if (seen.m_Blast >= 0 && seen.m_BlastGone < 0 && !Alive(blaster->blast))
                    seen.m_BlastGone = frame;
            }
            // Done by its own end, or by a volley-end event the owner acts on
            // (and may begin it again) at its next update.
            if (seen.m_Ended < 0 && seen.m_Begun >= 0 && (!shooter->running || shooter->state == EnemyBehaviour::kDone))
                seen.m_Ended = frame;
        }
        std::string shots;
        for (int shot : shotFrames)
            shots += (shots.empty() ? "" : " ") + At(shot - seen.m_Begun);
        Trace("%s: shots at %s%s, shooter ended at %s; blast charging at %s, out at %s, gone at %s",
              Utf8(object->get_name()).c_str(), shots.empty() ? "none" : shots.c_str(), lobbed ? " (lobbed)" : "",
              At(seen.m_Ended < 0 ? -1 : seen.m_Ended - seen.m_Begun).c_str(),
              At(seen.m_Charging < 0 ? -1 : seen.m_Charging - seen.m_Begun).c_str(),
              At(seen.m_Blast < 0 ? -1 : seen.m_Blast - seen.m_Begun).c_str(),
              At(seen.m_BlastGone < 0 ? -1 : seen.m_BlastGone - seen.m_Begun).c_str());
        object->SetActive(false);
    }
}

TEST_F(RangedArenaTest, TheTestShootersFireTheirVolleysFromTheirClipsEvents)
{
    const ArenaRun run = Run(&Shooters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The burst: four shots 0.2 s apart from the fire event at 0.3 s, done
    // 0.8 s into the volley, and the next round's clip fires again; the
    // lobber's one lobbed shot per round of its clip, done at the volley-end
    // event, its clip played again from the start the frame after (the bool
    // falls for a frame); the pair's shooter on its own timer (0.5 s), done after its
    // volley and begun again at once, beside the blaster's charge at 0.3 s,
    // blast 0.5 s later and end at 1.6 s.
    const std::vector<std::string> expected = {
        "Burst Shooter(Clone): shots at 0.30 s 0.50 s 0.70 s 0.90 s 1.45 s 1.65 s 1.85 s 2.05 s, shooter ended at 1.12 s; blast charging at never, out at never, gone at never",
        "Arcing Lobber(Clone): shots at 0.40 s 1.63 s (lobbed), shooter ended at 1.20 s; blast charging at never, out at never, gone at never",
        "Parallel Pair(Clone): shots at 0.50 s 0.70 s 1.42 s 1.62 s 2.33 s, shooter ended at 0.90 s; blast charging at 0.30 s, out at 0.80 s, gone at 1.63 s",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// The charged blaster's cue, charge, blast and end from its clip; the hook
// thrower's aim and throw reeling the player in; the random variant's draw
// under the seed with only the drawn one's part shown, and its cycle.
void BlastersAndThrower(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(168);
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kRangedCentre + Vector3(0.0f, 0.0f, 5.0f));
    player->set_PullImmune(false);
    {
        GameObject* object = nullptr;
        EnemyCharacter* enemy = nullptr;
        Place("Enemies/Ranged/ChargedBlaster", kRangedCentre + Vector3(-8.0f, 0.0f, 0.0f), object, enemy);
        arena.Expect(enemy != nullptr, "the charged blaster");
        if (enemy == nullptr)
            return;
        auto* blaster = object->GetComponent<EnemyChargedBlastBehaviour>();
        Moments seen;
        bool underMuzzle = false;
        for (int frame = 0; frame < 150; ++frame)
        {
            arena.StepFrames(1);
            if (seen.m_Begun < 0 && blaster->running)
                seen.m_Begun = frame;
            if (seen.m_Charging < 0 && blaster->charging)
                seen.m_Charging = frame;
            if (seen.m_Blast < 0 && Alive(blaster->blast))
            {
                seen.m_Blast = frame;
                underMuzzle = blaster->blast->get_transform()->get_parent() == blaster->movement->muzzle->get_transform();
            }
            if (seen.m_Blast >= 0 && seen.m_BlastGone < 0 && !Alive(blaster->blast))
                seen.m_BlastGone = frame;
            if (seen.m_Begun >= 0 && seen.m_Ended < 0 && blaster->state == EnemyBehaviour::kDone)
                seen.m_Ended = frame;
        }
        Trace("charged blaster: charging at %s, blast out at %s under the muzzle %d, done at %s, blast gone at %s",
              At(seen.m_Charging - seen.m_Begun).c_str(), At(seen.m_Blast - seen.m_Begun).c_str(), underMuzzle,
              At(seen.m_Ended - seen.m_Begun).c_str(),
              At(seen.m_BlastGone < 0 ? -1 : seen.m_BlastGone - seen.m_Begun).c_str());
        object->SetActive(false);
    }
    {
        GameObject* object = nullptr;
        EnemyCharacter* enemy = nullptr;
        Place("Enemies/Ranged/HookThrower", kRangedCentre, object, enemy);
        arena.Expect(enemy != nullptr, "the hook thrower");
        if (enemy == nullptr)
            return;
        auto* thrower = object->GetComponent<EnemyAimedShotBehaviour>();
        Moments seen;
        const float startZ = player->get_transform()->get_position().z;
        for (int frame = 0; frame < 300; ++frame)
        {
            arena.StepFrames(1);
            if (seen.m_Begun < 0 && thrower->running)
                seen.m_Begun = frame;
            if (seen.m_FirstShot < 0 && thrower->fired)
                seen.m_FirstShot = frame;
            if (seen.m_Hooked < 0 && player->get_Hooked())
                seen.m_Hooked = frame;
            if (seen.m_Hooked >= 0 && seen.m_Ended < 0 && !player->get_Hooked())
                seen.m_Ended = frame;
        }
        Trace("hook thrower: threw at %s, the player hooked at %s and let go at %s, pulled in by more than 3 %d",
              At(seen.m_FirstShot - seen.m_Begun).c_str(), At(seen.m_Hooked - seen.m_Begun).c_str(),
              At(seen.m_Ended < 0 ? -1 : seen.m_Ended - seen.m_Begun).c_str(),
              startZ - player->get_transform()->get_position().z > 3.0f);
        object->SetActive(false);
        ArenaPlayer(kRangedCentre + Vector3(0.0f, 0.0f, 5.0f));
    }
    for (int copy = 0; copy < 2; ++copy)
    {
        GameObject* object = nullptr;
        EnemyCharacter* enemy = nullptr;
        Place("Enemies/Ranged/RandomVariant", kRangedCentre + Vector3(8.0f + copy * 4.0f, 0.0f, 0.0f), object, enemy);
        arena.Expect(enemy != nullptr, "the random variant");
        if (enemy == nullptr)
            return;
        auto* variant = object->GetComponent<EnemyRandomVariantBehaviour>();
        auto* shooter = object->GetComponent<EnemyShootBehaviour>();
        auto* blaster = object->GetComponent<EnemyChargedBlastBehaviour>();
        arena.StepFrames(1);
        std::string parts;
        NuvraEngine::Transform* root = object->get_transform();
        for (int32_t child = 0; child < root->get_childCount(); ++child)
        {
            GameObject* part = root->GetChild(child)->get_gameObject();
            const std::string name = Utf8(part->get_name());
            if (name == "Gun" || name == "Cannon")
                parts += name + (part->get_activeSelf() ? " shown, " : " hidden, ");
        }
        bool lobbed = false;
        int mostShots = 0;
        bool blasted = false;
        for (int frame = 0; frame < 90; ++frame)
        {
            arena.StepFrames(1);
            mostShots = std::max(mostShots, LiveShots(object, lobbed));
            blasted = blasted || Alive(blaster->blast);
        }
        Trace("random variant %d: drew %d, %sshooter ran %d, blaster ran %d, shots %d, blast %d", copy + 1,
              variant->selected, parts.c_str(), shooter->running || mostShots > 0, blaster->running || blasted,
              mostShots, blasted);
        object->SetActive(false);
    }
}

TEST_F(RangedArenaTest, TheTestBlasterThrowerAndVariantsRunACycleFromTheirClipsEvents)
{
    const ArenaRun run = Run(&BlastersAndThrower);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The blaster charges at its clip's event, blasts once charged (0.5 s on
    // the default difficulty) and is done at the end event, its blast gone
    // with it; the thrower's hook catches the player and lets go when the
    // reel's 3 s are over; the two variant enemies draw apart under the seed
    // and show only the drawn one's part.
    const std::vector<std::string> expected = {
        "charged blaster: charging at 0.30 s, blast out at 0.82 s under the muzzle 1, done at 2.02 s, blast gone at 2.03 s",
        "hook thrower: threw at 0.50 s, the player hooked at 0.85 s and let go at 3.52 s, pulled in by more than 3 1",
        "random variant 1: drew 1, Gun hidden, Cannon shown, shooter ran 0, blaster ran 1, shots 0, blast 1",
        "random variant 2: drew 0, Gun shown, Cannon hidden, shooter ran 1, blaster ran 0, shots 3, blast 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
