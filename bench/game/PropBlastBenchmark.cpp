// bench_game_props: one prop blast among 200 props and 15 enemies (the
// capsule sweep through the physics scene, the tag table, the hit message
// to every swept prop and the one hit per enemy), against a plain loop over
// the same colliders' bounds doing the capsule-box test, the tag compare and
// the de-duplication, both timed in the same arena child process.
//
//   build/default/bench/game/bench_game_props [repeats]

#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/World/Props/BreakableProp.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/GameArena.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

constexpr int kProps = 200;
constexpr int kEnemies = 15;
constexpr int kWallsLayer = 11;
constexpr int kCharacterPartsLayer = 15;
constexpr float kRadius = 3.0f;
int s_Repeats = 200;

// The plain loop's copy of one scene collider: world bounds fixed at setup, and a tag that points
// to a string literal, so nothing is owned or freed.
struct PlainCollider
{
    float min[3];
    float max[3];
    const char* tag;
    bool trigger;
    int owner; // the enemy it belongs to, -1 for a prop
};

// The squared distance from a point to a box.
float BoxDistanceSquared(const float p[3], const PlainCollider& box)
{
    // On each axis at most one of the two differences is positive, and inside the box's span
    // neither is, so the 0 wins. For a span of 1 to 2, a point at 0.5 gives 0.5, at 1.5 gives 0
    // and at 4 gives 2.
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = std::max({box.min[axis] - p[axis], 0.0f, p[axis] - box.max[axis]});
        sum += d * d;
    }
    return sum;
}

// A capsule swept straight up over `rise` touches the box when the box
// comes within the radius of the segment from the lower end to the upper
// end raised by `rise`; sampled along the segment at the radius's step.
bool CapsuleTouchesBox(const float a[3], float top, float radius, const PlainCollider& box)
{
    // The added 1 keeps the samples less than a radius apart: a length of 7 at radius 3 gives 3
    // steps of 2.33. The lower bound of 1 keeps the division below valid when top is not above the
    // start.
    const int steps = std::max(1, static_cast<int>((top - a[1]) / radius) + 1);
    // The bound is inclusive, so both ends of the segment are tested: 3 steps make 4 samples.
    for (int i = 0; i <= steps; ++i)
    {
        const float p[3] = {a[0], a[1] + (top - a[1]) * static_cast<float>(i) / static_cast<float>(steps), a[2]};
        if (BoxDistanceSquared(p, box) <= radius * radius)
            return true;
    }
    return false;
}

// Reorders the samples, so it is called only once all repeats are done. With the minimum of 4
// samples it returns the second smallest.
double LowerQuartile(std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 4];
}

Game::BreakableProp* s_Blaster;

// Builds the scene once, entering each prop and hit part both as an engine collider and as a
// PlainCollider, then times the blast, the bare sweep and the plain loop in turn within each
// repeat, so that changes in machine load touch all three.
void Blasts(GameArena& arena)
{
    Game::BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<Game::BalanceSettings>();
    // The zero damages here and the 1e9 health given to props and enemies keep the targets
    // standing, so every repeat meets the same scene.
    balance->PropChainDamage = 0;
    balance->ExplosionDamageByLevel->Add(0);
    std::vector<PlainCollider> plain;
    // A 20 x 10 grid of props one unit apart; the blast stands in its middle.
    for (int i = 0; i < kProps; ++i)
    {
        GameObject* prop = GameObject::New(NewString("Prop"));
        prop->set_tag(NewString("Prop"));
        prop->set_layer(kWallsLayer);
        // Prop 47 stands at x -3, z -3. The centre at y 0.5 puts the 1 unit high box on the
        // ground.
        const Vector3 at(static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) - 5.0f);
        prop->get_transform()->set_position(at);
        prop->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(0.6f, 1.0f, 0.6f));
        prop->AddComponent<Game::BreakableProp>()->health = 1e9f;
        // These bounds are the centre plus and minus half of the collider's size, so a new size
        // has to be entered in both places or the two loops test different shapes.
        plain.push_back({{at.x - 0.3f, 0.0f, at.z - 0.3f}, {at.x + 0.3f, 1.0f, at.z + 0.3f}, "Prop", false, -1});
    }
    for (int e = 0; e < kEnemies; ++e)
    {
        GameObject* body = GameObject::New(NewString("Enemy"));
        body->set_tag(NewString("Enemy"));
        body->set_layer(kCharacterPartsLayer);
        // Three rows of five, 1.1 apart: enemy 7 stands at x 0, z 0.5. The farthest is about 2.7
        // from the blast's axis, so all 15 lie within the radius of 3.
        const Vector3 at(static_cast<float>(e % 5) * 1.1f - 2.2f, 0.0f, static_cast<float>(e / 5) * 1.1f - 1.1f + 0.5f);
        body->get_transform()->set_position(at);
        Game::EnemyCharacter* enemy = body->AddComponent<Game::EnemyCharacter>();
        enemy->settings->root = body;
        enemy->bodyTransform = body->get_transform();
        enemy->radius = 0.3f;
        enemy->health->current = 1e9f;
        enemy->isEnabled = true;
        // Two parts share one owner, which gives the de-duplication work to do: 30 triggers in
        // reach must come down to 15 enemies. The body has no collider added here, so only the
        // parts go into the plain list.
        for (int part = 0; part < 2; ++part)
        {
            GameObject* trigger = GameObject::New(NewString("Hit Part"));
            trigger->set_tag(NewString("Enemy"));
            trigger->set_layer(kCharacterPartsLayer);
            trigger->get_transform()->set_parent(body->get_transform());
            const Vector3 p = at + Vector3(0.0f, 0.4f + 0.5f * static_cast<float>(part), 0.0f);
            trigger->get_transform()->set_position(p);
            auto* box = trigger->AddComponent<NuvraEngine::BoxCollider>();
            box->set_size(Vector3(0.4f, 0.4f, 0.4f));
            box->set_isTrigger(true);
            plain.push_back({{p.x - 0.2f, p.y - 0.2f, p.z - 0.2f}, {p.x + 0.2f, p.y + 0.2f, p.z + 0.2f}, "Enemy", true, e});
        }
    }
    GameObject* blaster = GameObject::New(NewString("Blaster"));
    GameObject* pointA = GameObject::New(NewString("Blast A"));
    GameObject* pointB = GameObject::New(NewString("Blast B"));
    // The two end points, at heights 0.2 and 1.0, are repeated in the plain loop's segment and in
    // the bare sweep below. All three must change together to keep measuring the same capsule.
    pointA->get_transform()->set_position(Vector3(0.0f, 0.2f, 0.0f));
    pointB->get_transform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
    s_Blaster = blaster->AddComponent<Game::BreakableProp>();
    s_Blaster->blast->pointA = pointA->get_transform();
    s_Blaster->blast->pointB = pointB->get_transform();
    s_Blaster->blast->radius = kRadius;
    s_Blaster->blast->hitsEnemies = true;
    s_Blaster->blast->hitsProps = true;
    arena.StepFrames(2);
    s_Blaster->cachedTransform = blaster->get_transform();

    const float a[3] = {0.0f, 0.2f, 0.0f};
    // The upper end point raised by the sweep's distance, which turns the moving capsule into one
    // standing segment.
    const float top = 1.0f + Game::BreakableProp::kBlastDistance;
    std::vector<double> blast_ns, plain_ns, physics_ns;
    // One bit per layer: 2048 for layer 11 and 32768 for layer 15, so the sweep considers only the
    // layers of the props and the enemies.
    const int32_t mask = (1 << kWallsLayer) | (1 << kCharacterPartsLayer);
    size_t swept = 0;
    for (int repeat = 0; repeat < s_Repeats; ++repeat)
    {
        // Made before the clock starts, so that only the Explode call is timed.
        const Game::HitData hit{};
        auto start = std::chrono::steady_clock::now();
        s_Blaster->Explode(hit);
        blast_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        // The physics sweep alone, the share no dispatch can shorten.
        start = std::chrono::steady_clock::now();
        System::ArrayOf<NuvraEngine::RaycastHit>* sweep = NuvraEngine::Physics::CapsuleCastAll(
            Vector3(0.0f, 0.2f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), kRadius, Vector3(0.0f, 1.0f, 0.0f),
            Game::BreakableProp::kBlastDistance, mask);
        // The empty statement takes the pointer as an input and claims to touch memory, so the
        // compiler must treat the sweep's result as used.
        asm volatile("" : : "g"(sweep) : "memory");
        physics_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        std::vector<int> hitEnemies;
        // Reset in each repeat, so the reported number is the count of one pass and not a sum. It
        // comes from the plain loop, not from the physics sweep.
        swept = 0;
        for (const PlainCollider& collider : plain)
        {
            if (!CapsuleTouchesBox(a, top, kRadius, collider))
                continue;
            ++swept;
            if (std::strcmp(collider.tag, "Enemy") == 0)
            {
                // A linear search is enough for at most 15 owners. The second part of enemy 3
                // finds 3 already listed and adds nothing.
                if (collider.trigger && std::find(hitEnemies.begin(), hitEnemies.end(), collider.owner) == hitEnemies.end())
                    hitEnemies.push_back(collider.owner);
            }
            else if (std::strcmp(collider.tag, "Prop") == 0)
            {
                // Stands where the blast would send its hit message, and keeps the compiler from
                // dropping the branch as having no effect.
                asm volatile("" : : "g"(&collider) : "memory");
            }
        }
        asm volatile("" : : "g"(hitEnemies.data()) : "memory");
        plain_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    char line[160];
    // The words and the order of the four values must match the sscanf pattern in main, which
    // reads this line back in the parent process.
    std::snprintf(line, sizeof line, "blast %.1f plain %.1f swept %zu physics %.1f", LowerQuartile(blast_ns),
                  LowerQuartile(plain_ns), swept, LowerQuartile(physics_ns));
    Game::Testing::GetGameTrace().Record(line);
}
} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 4, so the quartile always has samples
    // to choose from.
    if (argc > 1)
        s_Repeats = std::max(4, std::atoi(argv[1]));
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-props");
    if (!bundle.IsBuilt())
    {
        std::fprintf(stderr, "the data writer could not build the arena content\n");
        return 1;
    }
    const Game::Testing::ArenaRun run =
        GameArena::Run(bundle.GetPath(), &Blasts, &Game::Testing::RegisterArenaScripts);
    for (const std::string& line : run.m_Trace)
    {
        double blast = 0.0, plain = 0.0, physics = 0.0;
        size_t swept = 0;
        const size_t at = line.find("blast ");
        // The label is searched for anywhere in the line, so text ahead of it does no harm. A
        // result counts only if the child exited with 0 and all four values were read.
        if (run.m_ExitCode == 0 && at != std::string::npos &&
            std::sscanf(line.c_str() + at, "blast %lf plain %lf swept %zu physics %lf", &blast, &plain, &swept,
                        &physics) == 4)
        {
            // The ratio is the whole blast over the plain loop, so 50000 ns against 2500 ns prints
            // 20.00. A plain time of 0 prints 0.00 instead of dividing by it.
            std::printf("Prop blast, %d props and %d enemies (%zu colliders in reach): %.0f ns; plain bounds loop: "
                        "%.0f ns; ratio %.2f (the physics sweep alone: %.0f ns)\n",
                        kProps, kEnemies, swept, blast, plain, plain > 0.0 ? blast / plain : 0.0, physics);
            return 0;
        }
    }
    // Reached when the child failed or no trace line matched. The child's log goes to stderr, so
    // stdout carries only a valid result.
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return 1;
}
