// bench_game_effects: one frame of timed effects on 15 enemies carrying 5
// effects each (a damage over time, a marker, a kill mark, an
// invulnerability and a vulnerability, all running) through the enemies'
// per-frame tick over a copy of each list, against a plain C++ loop doing
// the same timer sums over arrays of structs. Both are timed in one arena
// child process of this binary, on the steady clock; the lower quartile of
// many frames is kept, then the fastest of several runs.
//
//   build/default/bench/game/bench_game_effects [frames]

#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/ModifierEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GameArena.h"
#include "Tests/Support/Game/GameTrace.h"
#include "bench/game/ArenaBenchMain.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;

// Two halves share this source: main launches the arena child several times, and TimeEffects runs
// inside each child and sends its result back as one line of trace text. TimeEffects builds the
// enemies and a parallel array of plain structs in the same order, then on each frame times a
// batch of ticks over one and then the other. The text format is the only link between the halves,
// so the snprintf in TimeEffects and the sscanf in main must change together.
constexpr int kEnemies = 15;
constexpr int kRepeats = 5;
constexpr int kTicksPerFrame = 20;
int s_Frames = 300;

// The plain reference: the base clock of every effect and the hit timer of
// the damage over time, with the same comparisons.
struct PlainEffect
{
    // The duration clock runs only when this is 1; with 0, elapsed stays put and the effect cannot
    // end.
    int timed;
    bool scaled;
    float duration, elapsed;
    bool periodic;
    float interval, hitTimer;
    bool ended;
};

// Sorts the caller's samples in place and takes the one a quarter of the way up: index 75 of 300.
// There must be at least one sample.
double Quartile(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 4];
}

void TimeEffects(GameArena& arena)
{
    Game::Testing::FakeServices fakes;
    std::vector<Game::EnemyCharacter*> enemies;
    const Game::HitData hit = Game::HitData::Make(false, false, false, false, nullptr, NewString("bench"), false, 0.0f,
                                                  NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    for (int index = 0; index < kEnemies; ++index)
    {
        NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString("Enemy"));
        object->SetActive(false);
        Game::EnemyCharacter* enemy = object->AddComponent<Game::EnemyCharacter>();
        enemy->settings->root = object;
        enemy->health->current = 1e9f;
        // Long enough that nothing expires while the frames are timed.
        enemy->RegisterHitEffect(Game::PeriodicHitEffect::New(NewString("Burn"), hit, 0.25f, 1e6f), false, false);
        enemy->RegisterHitEffect(Game::MarkerEffect::New(NewString("Marker"), 1e6f), false, false);
        enemy->RegisterHitEffect(Game::KillMarkEffect::New(NewString("KillMark"), 1e6f), false, false);
        // The one effect given no duration. Its plain counterpart is untimed, and the count at the
        // end of the run expects it to be still in the list.
        enemy->RegisterHitEffect(Game::InvulnerabilityEffect::New(NewString("Shield"), 0.0f), false, false);
        enemy->RegisterHitEffect(Game::VulnerabilityEffect::New(NewString("Open"), NewString("fire"), 1e6f), false, false);
        enemies.push_back(enemy);
    }
    std::vector<PlainEffect> plain;
    for (int index = 0; index < kEnemies; ++index)
    {
        // Five entries per enemy, in the order registered above, which makes 75 structs in one
        // contiguous array.
        plain.push_back({1, true, 1e6f, 0.0f, true, 0.25f, 0.0f, false});
        plain.push_back({1, false, 1e6f, 0.0f, false, 0.0f, 0.0f, false});
        plain.push_back({1, false, 1e6f, 0.0f, false, 0.0f, 0.0f, false});
        // Untimed, because with a duration of 0 a running clock would pass it on the very first
        // tick.
        plain.push_back({0, false, 0.0f, 0.0f, false, 0.0f, 0.0f, false});
        plain.push_back({1, false, 1e6f, 0.0f, false, 0.0f, 0.0f, false});
    }
    arena.StepFrames(1);

    std::vector<double> managed, reference;
    int hits = 0;
    for (int frame = 0; frame < s_Frames; ++frame)
    {
        // The engine's own frame is stepped before the clock starts, so its cost stays out of both
        // samples.
        arena.StepFrames(1);
        auto start = std::chrono::steady_clock::now();
        for (int tick = 0; tick < kTicksPerFrame; ++tick)
            for (Game::EnemyCharacter* enemy : enemies)
                enemy->TickTimedEffects();
        // Dividing by the batch size turns the sample into the cost of one tick over all enemies.
        managed.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          kTicksPerFrame);

        const float step = 1.0f / 60.0f, factor = 1.0f;
        start = std::chrono::steady_clock::now();
        for (int tick = 0; tick < kTicksPerFrame; ++tick)
        {
            for (PlainEffect& effect : plain)
            {
                if (effect.periodic)
                {
                    effect.hitTimer += step * factor;
                    // Subtracting the interval instead of zeroing the timer carries the remainder
                    // over: at about 0.267 one hit is counted and about 0.017 stays. A step longer
                    // than the interval would count several hits in one tick.
                    while (effect.hitTimer > effect.interval)
                    {
                        ++hits;
                        effect.hitTimer -= effect.interval;
                    }
                }
                if (effect.timed != 1)
                    continue;
                // With the default 300 frames this reaches about 100 seconds (6000 ticks of 1/60),
                // far below the 1e6 duration, so the branch that ends an effect is tested but not
                // taken.
                effect.elapsed += effect.scaled ? step * factor : step;
                if (effect.elapsed > effect.duration)
                    effect.ended = true;
            }
            // Makes the compiler treat the array as read and changed here, so it cannot drop the
            // stores or merge one tick with the next.
            asm volatile("" : : "g"(plain.data()) : "memory");
        }
        reference.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                            kTicksPerFrame);
    }
    char line[96];
    // Printing the hit count also keeps the counting loop's result in use; main does not parse it.
    std::snprintf(line, sizeof line, "effects %.1f plain %.1f hits %d", Quartile(managed), Quartile(reference), hits);
    Game::Testing::GetGameTrace().Record(line);
    // A list that lost an effect would have given the later frames less work than the plain loop.
    int running = 0;
    for (Game::EnemyCharacter* enemy : enemies)
        running += enemy->effects->list->GetCount() == 5 ? 1 : 0;
    arena.Expect(running == kEnemies, "every enemy keeps its effects");
}
} // namespace

int main(int argc, char** argv)
{
    // Must come before the arena runs, since TimeEffects takes its frame count from s_Frames.
    s_Frames = ArenaBench::ReadFrames(argc, argv, s_Frames);
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-effects");
    if (!ArenaBench::ContentBuilt(bundle))
        return 1;
    std::vector<double> managed, plain;
    for (int repeat = 0; repeat < kRepeats; ++repeat)
    {
        const Game::Testing::ArenaRun run =
            GameArena::Run(bundle.GetPath(), &TimeEffects, &Game::Testing::RegisterArenaScripts);
        bool found = false;
        for (const std::string& line : run.m_Trace)
        {
            // The leading space matches only where the trace puts something ahead of the recorded
            // text. Lines from a child that exited with an error are ignored, even if they hold
            // timings.
            const size_t at = line.find(" effects ");
            if (run.m_ExitCode != 0 || at == std::string::npos)
                continue;
            double effects = 0.0, reference = 0.0;
            if (std::sscanf(line.c_str() + at, " effects %lf plain %lf", &effects, &reference) == 2)
            {
                managed.push_back(effects);
                plain.push_back(reference);
                found = true;
            }
        }
        // One run without a usable line ends the whole benchmark, so a printed result rests on all
        // five runs.
        if (!found)
        {
            std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
            for (const std::string& entry : run.m_Log)
                std::fprintf(stderr, "  %s\n", entry.c_str());
            return 1;
        }
    }
    // Each minimum is taken on its own, so the two sides of the ratio may come from different
    // runs.
    const double effects = ArenaBench::Fastest(managed), reference = ArenaBench::Fastest(plain);
    std::printf("timed effects, 15 enemies x 5 effects, one frame: %.0f ns; plain loop: %.0f ns; ratio %.1fx\n", effects,
                reference, effects / reference);
    return 0;
}
