// The enemies' shot variants from the game's own prefabs, in its main
// scene: burst shells counting their landings over all instances and
// placing their children by spread kind, the shell's arc, its landing spot
// without a target and its splash, the stop-and-turn shot's checks, turns
// and speed, the status shots on the player and the ground-mark shot.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/World/ShotFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Projectiles/ArcingShellProjectile.h"
#include "Game/Combat/Projectiles/BurstShellProjectile.h"
#include "Game/Combat/Projectiles/GroundMarkShotProjectile.h"
#include "Game/Combat/Projectiles/StatusHitProjectile.h"
#include "Game/Combat/Projectiles/StatusOnlyProjectile.h"
#include "Game/Combat/Projectiles/StopAndTurnProjectile.h"
#include "Game/Orchestration/Flow/GameFlowController.h"

#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Unit heading along the z axis. Scenes that place targets by x and z offsets rely on it: for a
// shot launched this way, x is its side and z is ahead of it.
const Vector3 kForward(0.0f, 0.0f, 1.0f);

// Fills a printf pattern with one number. The pattern must contain exactly one conversion that
// takes a double, such as "%.3f"; a "%d" here would be undefined behaviour.
std::string Format(const char* format, double value)
{
    // snprintf cuts its output to 31 characters and a terminator, so a longer number is shortened
    // and does not overrun the buffer.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Degrees into 0..360, a hair below 360 counted as 0.
double Wrap(double degrees)
{
    // fmod keeps the sign of its first argument, so 720 is added first. A yaw of 120 less a base
    // of 300 is -180, which becomes 540 and then 180. Inputs must not fall below -720.
    const double wrapped = std::fmod(degrees + 720.0, 360.0);
    // Float noise just under a full turn comes back slightly negative: 359.995 gives -0.005. The
    // window check in SpreadKinds allows 0.01 below its lower bound for this.
    return wrapped > 359.99 ? wrapped - 360.0 : wrapped;
}

// Steps until the shot's object is gone or back in a pool (at most
// `frames`).
void StepUntilEnded(GameArena& arena, Projectile* shot, int frames)
{
    // Alive is tested before the object is asked for its active state, since a shot that is not
    // pooled may be gone altogether. Running out of frames is not reported here; callers see it in
    // what they trace.
    for (int frame = 0; frame < frames && Alive(shot) && shot->get_gameObject()->get_activeSelf(); ++frame)
        arena.StepFrames(1);
}

// The burst children out now, destroyed once counted.
int TakeBurstChildren()
{
    // Counting also clears the children away, so a call counts the burst since the last one and no
    // earlier children are added to it.
    int count = 0;
    System::ArrayOf<GameObject*>* all = NuvraEngine::Object::FindObjectsOfType<GameObject>();
    // rfind from position 0 can match at the start of the name only, which makes it a prefix test.
    // The index that follows the prefix in a child's name does not matter here.
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if ((*all)[at]->get_activeInHierarchy() &&
            Utf8((*all)[at]->get_name()).rfind(BurstShellProjectile::kBurstNamePrefix, 0) == 0)
        {
            // The child is switched off before Destroy because the count takes active objects
            // only. A destroyed child that is still listed in the same frame is therefore not
            // counted twice.
            ++count;
            (*all)[at]->SetActive(false);
            NuvraEngine::Object::Destroy((*all)[at]);
        }
    return count;
}

// Runs nine landings for each row and notes after which of them children appeared. A row's result
// is one string such as "3(4) 6(4) 9(4)", the landing number with the child count in brackets.
void BurstLandings(GameArena& arena)
{
    arena.StepFrames(1);
    // The player stands 20 behind the launch point while the shells fly 3 ahead, so the player
    // takes no part in a landing.
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -20.0f));
    GameObject* spot = GameObject::New(Nuvra::Vorpex::NewString("Landing Spot"));
    spot->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.0f, 3.0f));
    const struct
    {
        const char* m_What;
        // The interval between bursting landings. The expected lines show its special values: -1
        // bursts on each landing and 0 on none.
        int32_t m_Every;
        // Children per burst. Zero and a negative count both have to give no children, while the
        // landing is still counted.
        int32_t m_Count;
    } rows[] = {{"every 3", 3, 4}, {"every landing", -1, 4}, {"every 0", 0, 4}, {"count 0", -1, 0}, {"count -2", 3, -2}};
    for (const auto& row : rows)
    {
        // The count outlives the shells, so it has to be reset for each row. Without this the
        // second row would begin at 9 and report 18 landings.
        BurstShellProjectile::set_LandingCount(0);
        std::string bursts;
        // Nine landings hold three full rounds of the interval 3, which shows that the burst
        // repeats at 3, 6 and 9 and does not come just once.
        for (int landing = 1; landing <= 9; ++landing)
        {
            // Each landing by a shell of its own: the count is class-wide.
            auto* shell = Launch<BurstShellProjectile>("BurstShell", kArenaCentre + Vector3(0, 1, 0), kForward, spot,
                                                       [&](BurstShellProjectile* s) {
                                                           s->burstEvery = row.m_Every;
                                                           s->burstCount = row.m_Count;
                                                           // Three frames at 60 a second, far inside the 30
                                                           // frames allowed below, so a row of nine landings
                                                           // stays short.
                                                           s->flightDuration = 0.05f;
                                                       });
            arena.Expect(shell != nullptr, "the burst shell prefab loads");
            if (shell == nullptr)
                return;
            // The shell must have landed before the children are counted, or its burst would be
            // credited to the next landing.
            StepUntilEnded(arena, shell, 30);
            // A landing without children adds nothing to the string. A row in which that holds
            // throughout leaves it empty and is traced as "none".
            if (const int children = TakeBurstChildren(); children > 0)
                bursts += (bursts.empty() ? "" : " ") + std::to_string(landing) + "(" + std::to_string(children) + ")";
        }
        // The landing count is traced beside the bursts because it has to reach 9 in the rows
        // without bursts too: landings count whether or not children come out.
        Trace("%s: bursts at %s; landings counted %d", row.m_What, bursts.empty() ? "none" : bursts.c_str(),
              BurstShellProjectile::get_LandingCount());
    }
}

TEST_F(ShotVariantTest, BurstShellsBurstOnEveryNthLandingOverAllShellsAndACountOfZeroOrBelowBurstsNothing)
{
    // The exit code is asserted before the trace is compared. When the run itself failed, the log
    // is printed and the test stops, as a comparison of a cut-off trace would say little.
    const ArenaRun run = Run(&BurstLandings);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Raw trace lines begin with the frame number. It is taken off here because the frames on
    // which nine flights end are not part of what is tested.
    const std::vector<std::string> traced = WithoutFrames(run);
    const std::vector<std::string> expected = {
        "every 3: bursts at 3(4) 6(4) 9(4); landings counted 9",
        "every landing: bursts at 1(4) 2(4) 3(4) 4(4) 5(4) 6(4) 7(4) 8(4) 9(4); landings counted 9",
        "every 0: bursts at none; landings counted 9",
        "count 0: bursts at none; landings counted 9",
        "count -2: bursts at none; landings counted 9",
    };
    EXPECT_EQ(traced, expected);
}

// ---------------------------------------------------------------------------

void SpreadKinds(GameArena& arena)
{
    // One shell per spread kind is launched and finished within the same frame. No frame is
    // stepped after this one, so the children are examined exactly where the burst put them,
    // before they can move.
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -20.0f));
    GameObject* spot = GameObject::New(Nuvra::Vorpex::NewString("Landing Spot"));
    spot->get_transform()->set_position(kArenaCentre);
    // 0, 1 and 2 are the kinds with a placement rule of their own. 5 stands for a value outside
    // them, for which the children all face yaw 0.
    for (int32_t spread : {0, 1, 2, 5})
    {
        auto* shell = Launch<BurstShellProjectile>("BurstShell", kArenaCentre + Vector3(0, 1, 0), kForward, spot,
                                                   [&](BurstShellProjectile* s) {
                                                       // With -1 this shell bursts on its one landing,
                                                       // whatever the class-wide count stands at after the
                                                       // shells before it.
                                                       s->burstEvery = -1;
                                                       s->burstCount = 4;
                                                       s->burstSpread = spread;
                                                   });
        if (shell == nullptr)
            return;
        // The burst's first draw is its base angle: the same seed draws it
        // here first.
        NuvraEngine::Random::set_seed(4242 + spread);
        const int32_t base = NuvraEngine::Random::Range(0, 360);
        NuvraEngine::Random::set_seed(4242 + spread);
        // Taken before Finish, since the expected places of the children are measured from where
        // the shell was at its landing.
        const Vector3 landed = shell->get_transform()->get_position();
        // The landing itself: the shell handed back.
        shell->Finish();
        // Two strings grow side by side: the angles in the form that fits the spread kind, and one
        // digit per child for its position.
        std::string offsets;
        std::string placement;
        for (int32_t i = 0; i < 4; ++i)
        {
            // Children are looked up by their index, since the ring and the windows tie child i to
            // a particular angle. A missing child adds "missing" and no placement digit, so both
            // strings would differ from the expected ones.
            GameObject* child =
                GameObject::Find(Nuvra::Vorpex::NewString((BurstShellProjectile::kBurstNamePrefix + std::to_string(i)).c_str()));
            if (!Alive(child))
            {
                offsets += " missing";
                continue;
            }
            const float yaw = child->get_transform()->get_eulerAngles().y;
            const Vector3 at = child->get_transform()->get_position();
            const Vector3 along = child->get_transform()->get_forward();
            // Past the shell by 0.5 along the child's own facing, at the burst height.
            const Vector3 expected = Vector3(landed.x, shell->burstHeight, landed.z) + along * 0.5f;
            placement += (at - expected).get_magnitude() < 0.001f ? "1" : "0";
            // The yaw is measured from the predicted base, which makes the ring independent of the
            // seed: with a base of 300, child 2 faces 120 and its offset is 180.
            const double offset = Wrap(yaw - static_cast<float>(base));
            // For kind 1 no angle is predicted. The check is that the yaw is a whole number of
            // degrees, within 0.01 for the conversion from rotation to angles.
            if (spread == 1)
                offsets += " whole " + std::to_string(std::fabs(yaw - std::round(yaw)) < 0.01f);
            else if (spread == 2)
                offsets += " window " + std::to_string(offset >= 90.0 * i - 0.01 && offset <= 90.0 * (i + 1) + 0.01);
            else
                offsets += " " + Format("%.0f", spread == 0 ? offset : Wrap(yaw));
            // Cleared at once for two reasons: the next spread looks up the same names, and
            // TakeBurstChildren below must find just the children beyond the four.
            child->SetActive(false);
            NuvraEngine::Object::Destroy(child);
        }
        Trace("spread %d:%s; placed %s; more children %d", spread, offsets.c_str(), placement.c_str(),
              TakeBurstChildren());
    }
}

TEST_F(ShotVariantTest, TheSpreadKindsPlaceTheirChildrenOnAnEvenRingAtRandomWithinTheirStepOrAllAtZero)
{
    const ArenaRun run = Run(&SpreadKinds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The raw trace is compared here, frame number included. The leading 1 on each line confirms
    // that launch, burst and checks took place within frame 1.
    const std::vector<std::string> expected = {
        "1 spread 0: 0 90 180 270; placed 1111; more children 0",
        "1 spread 1: whole 1 whole 1 whole 1 whole 1; placed 1111; more children 0",
        "1 spread 2: window 1 window 1 window 1 window 1; placed 1111; more children 0",
        "1 spread 5: 0 0 0 0; placed 1111; more children 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

ArcingShellProjectile* s_Shell;

// Flies two shells. The first has a target and the prefab's own values, and its height is sampled
// on each frame. The second comes from a pool without a target, while the player moves away during
// its flight.
void ShellArc(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre + Vector3(3.0f, 0.0f, 4.0f));
    GameObject* spot = GameObject::New(Nuvra::Vorpex::NewString("Landing Spot"));
    // The spot floats 5 above the ground, yet the marker is expected at height 0. That shows the
    // marker lies on the ground below the target and not at the target itself.
    spot->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 5.0f, 8.0f));

    // The prefab's own flight: 2 s at an arc factor of 4.
    s_Shell = Launch<ArcingShellProjectile>("ArcingShell", kArenaCentre + Vector3(0, 1, 0), kForward, spot);
    if (s_Shell == nullptr)
        return;
    arena.StepFrames(1);
    // A missing marker is traced as -1 in all three coordinates, so the line still prints and
    // fails the comparison.
    Trace("shell: flight %.1f s, arc factor %.1f, %d marker at (%.1f, %.1f, %.1f)", s_Shell->flightDuration,
          s_Shell->arcHeightFactor, ActiveNamed("Shell Marker"),
          Alive(s_Shell->marker) ? s_Shell->marker->get_transform()->get_position().x : -1.0f,
          Alive(s_Shell->marker) ? s_Shell->marker->get_transform()->get_position().y : -1.0f,
          Alive(s_Shell->marker) ? s_Shell->marker->get_transform()->get_position().z : -1.0f);
    // The marker is kept apart from the shell because it is looked at after the landing, when the
    // shell may no longer be there to ask.
    GameObject* marker = s_Shell->marker;
    float peak = 0.0f;
    float peakAt = 0.0f;
    float startY = s_Shell->startPoint.y;
    // The flight takes 2 s, about 120 frames. The limit of 200 keeps a shell that never lands from
    // holding up the run.
    while (Alive(s_Shell) && s_Shell->get_gameObject()->get_activeSelf() && arena.GetFrame() < 200)
    {
        arena.StepFrames(1);
        // The step just made may have ended the shell, so it is tested again before its fields are
        // read.
        if (!Alive(s_Shell))
            break;
        // Held at 1 because the last frame can carry the flight time past the duration, which
        // would put the line below the ground.
        const float t = std::min(s_Shell->flightTime / s_Shell->flightDuration, 1.0f);
        // The line runs from the start height down to 0. Halfway, with a start height of 1, it is
        // at 0.5, so a shell at 2.5 there is 2.0 above it, a quarter of 2 s times the factor 4.
        const float above = s_Shell->get_transform()->get_position().y - (1.0f - t) * startY;
        if (above > peak)
        {
            peak = above;
            peakAt = t;
        }
    }
    Trace("peak %.2f above the line at t %.2f; marker out after landing %d", peak, peakAt,
          Alive(marker) && marker->get_activeInHierarchy());

    // Fired without a target, from the pool: it lands where the player
    // stood when it left, and waits in the pool where it landed.
    GameObject* pooled = ShotPrefab("ArcingShell");
    // These are set on the prefab before its pool is made and a shot is taken out, so that the
    // shot starts with them. The first shell is already done by then and kept the prefab's 2 s.
    pooled->GetComponent<ArcingShellProjectile>()->isPooled = true;
    pooled->GetComponent<ArcingShellProjectile>()->flightDuration = 0.5f;
    AddProjectilePool(pooled);
    // Taken straight from the spawner and not through Launch, which is what leaves this shell
    // without a target.
    s_Shell = EffectSpawner::get_Instance()
                  ->InstantiatePooled(pooled, kArenaCentre + Vector3(0, 1, 0), NuvraEngine::Quaternion::get_identity())
                  ->GetComponent<ArcingShellProjectile>();
    arena.StepFrames(1);
    // Moved only after the shell has had its first frame. A landing at (-6, 0, 0) would mean that
    // the shell followed the player; (3, 0, 4) is where the player stood before.
    player->get_transform()->set_position(kArenaCentre + Vector3(-6.0f, 0.0f, 0.0f));
    StepUntilEnded(arena, s_Shell, 60);
    // The position can be read after the landing because a pooled shell is switched off and kept.
    const Vector3 landed = s_Shell->get_transform()->get_position() - kArenaCentre;
    Trace("without a target it lands at (%.1f, %.1f, %.1f) from the centre, back in the pool %d", landed.x, landed.y,
          landed.z, !s_Shell->get_gameObject()->get_activeSelf());
}

TEST_F(ShotVariantTest, AShellPeaksAQuarterOfDurationTimesFactorAboveItsLineAndWithoutTargetLandsWhereThePlayerStood)
{
    const ArenaRun run = Run(&ShellArc);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "shell: flight 2.0 s, arc factor 4.0, 1 marker at (80.0, 0.0, 88.0)",
        "peak 2.00 above the line at t 0.50; marker out after landing 0",
        "without a target it lands at (3.0, 0.0, 4.0) from the centre, back in the pool 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
    // The launcher's mistake is logged once, for the shell without target.
    int logged = 0;
    // The first shell had a target and must add nothing. A count of exactly 1 also rules out a
    // message repeated on each frame of the second flight.
    for (const std::string& line : ErrorsAfterStartUp(run))
        logged += line.find("without a target") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 1) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

void ShellSplash(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    NuvraEngine::Collider* body = PlayerBody(player);
    GameObject* spot = GameObject::New(Nuvra::Vorpex::NewString("Landing Spot"));
    spot->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.0f, 4.0f));
    const struct
    {
        const char* m_What;
        bool m_LandingOnly;
        bool m_Touched;
        // Distance to the side, along x, at the landing spot's own z. The values 1.0 and 1.6 lie
        // on either side of the splash's reach, and 3.0 is well outside it.
        float m_PlayerFromLanding;
    } rows[] = {
        {"landing only, touched in flight, 3 from the landing", true, true, 3.0f},
        {"landing only, 1 from the landing", true, false, 1.0f},
        {"landing only, 1.6 from the landing", true, false, 1.6f},
        {"by touch too, touched in flight", false, true, 3.0f},
    };
    for (const auto& row : rows)
    {
        // Position and health are put back for each row, as both were changed by the one before.
        // Losses are always counted from 20.
        player->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.0f, 2.0f));
        player->health = 20;
        auto* shell = Launch<ArcingShellProjectile>("ArcingShell", kArenaCentre + Vector3(0, 1, 0), kForward, spot,
                                                    [&](ArcingShellProjectile* s) {
                                                        s->landingOnly = row.m_LandingOnly;
                                                        s->flightDuration = 0.5f;
                                                    });
        if (shell == nullptr)
            return;
        // Ten frames are a third of the 0.5 s flight, so the shell is still in the air when it is
        // touched and its landing is yet to come.
        arena.StepFrames(10);
        if (row.m_Touched)
            shell->HandleHit(body);
        // Read before the player is moved and the shell lands. It divides the loss into a part by
        // touch and a part on landing.
        const int32_t afterTouch = player->health;
        player->get_transform()->set_position(kArenaCentre + Vector3(row.m_PlayerFromLanding, 0.0f, 4.0f));
        // Returns at once if the touch already ended the shell, so rows that hit by touch go
        // through the same steps.
        StepUntilEnded(arena, shell, 60);
        arena.StepFrames(2);
        Trace("%s: lost %d by touch, %d on landing", row.m_What, 20 - afterTouch, afterTouch - player->health);
    }
}

TEST_F(ShotVariantTest, ALandingOnlyShellHurtsOnlyWithinItsSplashRadiusOnLanding)
{
    const ArenaRun run = Run(&ShellSplash);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> traced = WithoutFrames(run);
    const std::vector<std::string> expected = {
        "landing only, touched in flight, 3 from the landing: lost 0 by touch, 0 on landing",
        "landing only, 1 from the landing: lost 0 by touch, 1 on landing",
        "landing only, 1.6 from the landing: lost 0 by touch, 0 on landing",
        "by touch too, touched in flight: lost 1 by touch, 0 on landing",
    };
    EXPECT_EQ(traced, expected);
}

// ---------------------------------------------------------------------------

void StopAndTurn(GameArena& arena)
{
    // Two parts: three single shots whose target is held at a fixed offset to test the check
    // before a turn, then one shot per difficulty, run for nearly its whole life to count its
    // turns.
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    GameFlowController::get_Instance()->set_Difficulty(1);
    GameObject* target = GameObject::New(Nuvra::Vorpex::NewString("Turn Target"));
    const struct
    {
        const char* m_What;
        // Where the target stays, from the shot, as the first check comes.
        float m_Side;
        // The offsets isolate the two reasons not to turn. The first target is 90 degrees off but
        // just 2 away; the second is about 11.5 away but atan(5.77 / 10), or 30 degrees, off. The
        // third is both far and far off.
        float m_Ahead;
    } rows[] = {{"2 units off", 2.0f, 0.0f}, {"30 degrees off", 5.77f, 10.0f}, {"90 degrees off", 10.0f, 0.0f}};
    for (const auto& row : rows)
    {
        // A lifetime of 3 s outlasts the loop's 2.6 s, so the shot still flies when its speed and
        // facing are read.
        auto* shot = Launch<StopAndTurnProjectile>("StopAndTurnShot", kArenaCentre, kForward, target,
                                                   [](StopAndTurnProjectile* s) { s->data.lifetime = 3.0f; });
        if (shot == nullptr)
            return;
        const float saved = shot->data.GetSpeed();
        float slowest = saved;
        bool turned = false;
        std::string checks;
        float lastCheck = 0.0f;
        // Checks come at about 2.0, 2.166, 2.332 and 2.498 s. The next would be at 2.664, so
        // stopping at 2.6 leaves exactly four rechecks for a shot that does not turn.
        while (Alive(shot) && shot->get_gameObject()->get_activeSelf() && shot->get_Age() < 2.6f)
        {
            // The target keeps its place beside the shot until it turns.
            if (!turned)
            {
                const Vector3 at = shot->get_transform()->get_position();
                target->get_transform()->set_position(at + Vector3(row.m_Side, 0.0f, row.m_Ahead));
            }
            arena.StepFrames(1);
            // Sampled on each frame because the stop lies in the middle of the turn; by the end
            // the shot is back at its saved speed.
            slowest = std::min(slowest, shot->data.GetSpeed());
            // From the first turn on, the target is left where it is. If it kept moving along, the
            // facing measured after the loop would say nothing about the turn.
            turned = shot->turnCount > 0;
            // A changed nextCheck is the sign that a check put the turn off. The shot that turns
            // leaves it at 0 in this time, hence "none".
            if (shot->nextCheck != lastCheck)
                checks += " " + Format("%.3f", shot->nextCheck);
            lastCheck = shot->nextCheck;
        }
        // The angle's sign tells left from right and does not matter here, so its size is
        // compared.
        const float facing = std::fabs(
            GameUtil::SignedAngleTo(shot->get_transform(), target->get_transform()->get_position()));
        Trace("%s: turns %d, rechecks at%s; slowed below a tenth %d, speed %.1f, after %.1f, facing within 1 degree %d",
              row.m_What, shot->turnCount, checks.empty() ? " none" : checks.c_str(), slowest < 0.1f * saved, saved,
              shot->data.GetSpeed(), facing < 1.0f);
        if (Alive(shot) && shot->get_gameObject()->get_activeSelf())
            shot->Finish();
    }

    // The difficulty's count of turns, the target moved beside it each time.
    for (int32_t difficulty : {1, 2})
    {
        // Set before the launch, as the shot takes its lifetime from the difficulty: 8 s at 1 and
        // 10 s at 2. That is why no lifetime is given to this launch.
        GameFlowController::get_Instance()->set_Difficulty(difficulty);
        auto* shot = Launch<StopAndTurnProjectile>("StopAndTurnShot", kArenaCentre, kForward, target);
        if (shot == nullptr)
            return;
        int32_t seen = 0;
        // The shot of 8 s ends by itself within this limit; the one of 10 s is stopped at 9.5
        // while it still flies.
        while (Alive(shot) && shot->get_gameObject()->get_activeSelf() && shot->get_Age() < 9.5f)
        {
            if (shot->turnCount == seen)
            {
                NuvraEngine::Transform* transform = shot->get_transform();
                // Measured in the shot's own frame, unlike the offsets above, because its heading
                // changes with each turn. Ten to its right is far enough and 90 degrees off at any
                // heading.
                target->get_transform()->set_position(transform->get_position() + transform->get_right() * 10.0f);
            }
            arena.StepFrames(1);
            if (shot->turnCount != seen)
                seen = shot->turnCount;
        }
        Trace("difficulty %d: lifetime %.0f, %d turns", difficulty, shot->data.lifetime, shot->turnCount);
        if (Alive(shot) && shot->get_gameObject()->get_activeSelf())
            shot->Finish();
    }
}

TEST_F(ShotVariantTest, AStopAndTurnShotNearOrFacingItsTargetChecksAgainLaterAndOtherwiseTurnsUpToTheDifficultysCount)
{
    const ArenaRun run = Run(&StopAndTurn);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> traced = WithoutFrames(run);
    // A check every 0.166 s once the spacing of 2 s is past; a turn slows
    // to a stop at its middle and ends at the saved speed.
    const std::vector<std::string> expected = {
        "2 units off: turns 0, rechecks at 0.166 0.332 0.498 0.664; slowed below a tenth 0, speed 5.0, after 5.0, facing "
        "within 1 degree 0",
        "30 degrees off: turns 0, rechecks at 0.166 0.332 0.498 0.664; slowed below a tenth 0, speed 5.0, after 5.0, facing "
        "within 1 degree 0",
        "90 degrees off: turns 1, rechecks at none; slowed below a tenth 1, speed 5.0, after 5.0, facing within 1 degree 1",
        "difficulty 1: lifetime 8, 2 turns",
        "difficulty 2: lifetime 10, 3 turns",
    };
    EXPECT_EQ(traced, expected);
}

// ---------------------------------------------------------------------------

void StatusShots(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    NuvraEngine::Collider* body = PlayerBody(player);
    const struct
    {
        const char* m_What;
        const char* m_Prefab;
        // 1 is the enemies' side and 0 the player's own. The last row uses the same prefab as the
        // first, so the side alone explains why nothing happens.
        int32_t m_Side;
    } rows[] = {
        {"status hit", "StatusHitShot", 1},
        {"status only", "StatusOnlyShot", 1},
        {"status hit on the player's side", "StatusHitShot", 0},
    };
    for (const auto& row : rows)
    {
        player->health = 20;
        // Ends what an earlier row attached; the 200 frames after it, over 3 s, let a slow of 2 s
        // run out. Each row thus begins at a speed factor of 1.
        player->EndAttachedStatus();
        arena.StepFrames(200);
        // Launched through the base class because the rows mix two kinds of shot, and the test
        // needs just the members they share.
        auto* shot = Launch<Projectile>(row.m_Prefab, kArenaCentre + Vector3(0, 0, -3.0f), kForward, nullptr,
                                        [&](Projectile* s) { s->side = row.m_Side; });
        if (shot == nullptr)
            return;
        shot->HandleHit(body);
        arena.StepFrames(1);
        Trace("%s: lost %d, speed factor %.2f, attached status %d, shot ended %d", row.m_What, 20 - player->health,
              player->GetSpeedModifier(), player->get_HasAttachedStatus(),
              !Alive(shot) || !shot->get_gameObject()->get_activeSelf());
        // The statuses run out after the prefab's seconds.
        arena.StepFrames(190);
        Trace("%s after 3.2 s: speed factor %.2f, attached status %d", row.m_What, player->GetSpeedModifier(),
              player->get_HasAttachedStatus());
    }
}

TEST_F(ShotVariantTest, StatusShotsSlowOrAttachTheirStatusOnlyTheHitOneDamagesAndThePlayersSideDoesNothing)
{
    const ArenaRun run = Run(&StatusShots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> traced = WithoutFrames(run);
    // The prefabs: a slow to 0.5 for 2 s with damage 1; an attached status of 3 s.
    const std::vector<std::string> expected = {
        "status hit: lost 1, speed factor 0.50, attached status 0, shot ended 1",
        "status hit after 3.2 s: speed factor 1.00, attached status 0",
        "status only: lost 0, speed factor 1.00, attached status 1, shot ended 1",
        "status only after 3.2 s: speed factor 1.00, attached status 0",
        "status hit on the player's side: lost 0, speed factor 1.00, attached status 0, shot ended 0",
        "status hit on the player's side after 3.2 s: speed factor 1.00, attached status 0",
    };
    EXPECT_EQ(traced, expected);
}

// ---------------------------------------------------------------------------

void GroundMark(GameArena& arena)
{
    arena.StepFrames(1);
    // The player stands on the aimed path, 2 ahead, and the shot has passed that place by the time
    // it is examined at 3.5.
    PlayerCharacter* player = ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, 2.0f));
    NuvraEngine::Collider* playerBody = PlayerBody(player);
    GameObject* wall = GameObject::New(Nuvra::Vorpex::NewString("Wall Piece"));
    wall->set_tag(Nuvra::Vorpex::NewString("Wall"));
    // At 20 ahead the wall is far out of reach of the 3.5 flown, so the shot meets it only when
    // the test hands the touch over.
    wall->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 1.0f, 20.0f));
    auto* wallBox = wall->AddComponent<NuvraEngine::BoxCollider>();
    wallBox->set_isTrigger(true);

    // Launched facing along x on purpose: if AimAt had no effect, the shot would be found at x 3.5
    // and not at z 3.5.
    auto* shot = Launch<GroundMarkShotProjectile>("GroundMarkShot", kArenaCentre + Vector3(0, 1, 0), Vector3(1, 0, 0),
                                                  nullptr);
    if (shot == nullptr)
        return;
    // Aimed down the z axis and at the ground ahead: it flies that way, not
    // along its first facing.
    shot->AimAt(kArenaCentre + Vector3(0.0f, 1.0f, 10.0f));
    // Thirty frames are 0.5 s, and at 7 a second that gives the expected 3.5. Start and aim are
    // both at height 1, so the height stays 1.0.
    arena.StepFrames(30);
    const Vector3 flown = shot->get_transform()->get_position() - kArenaCentre;
    shot->HandleHit(playerBody);
    // The loss is counted from 20, the health the player has from the start, as this scene does
    // not set it.
    Trace("after 0.5 s at (%.1f, %.1f, %.1f); touching the player: lost %d, ended %d", flown.x, flown.y, flown.z,
          20 - player->health, !shot->get_gameObject()->get_activeSelf() || !Alive(shot));
    // Noted before the touch that ends the shot. The mark has to share this x and z, the place of
    // the shot and not that of the wall.
    const Vector3 at = shot->get_transform()->get_position();
    shot->HandleHit(wallBox);
    arena.StepFrames(1);
    GameObject* mark = GameObject::Find(Nuvra::Vorpex::NewString("Ground Mark(Clone)"));
    // A missing mark is traced as height -1. Height and ground position are judged separately,
    // because the mark lies at 0.10 while the shot was at 1.
    Trace("at the wall: ended %d, mark at height %.2f under the shot %d", !Alive(shot) || !shot->get_gameObject()->get_activeSelf(),
          Alive(mark) ? mark->get_transform()->get_position().y : -1.0f,
          Alive(mark) && std::fabs(mark->get_transform()->get_position().x - at.x) < 0.001f &&
              std::fabs(mark->get_transform()->get_position().z - at.z) < 0.001f);
}

TEST_F(ShotVariantTest, TheGroundMarkShotFliesWhereAimedPassesThePlayerAndLeavesItsMarkAtATenthAboveTheGround)
{
    const ArenaRun run = Run(&GroundMark);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> traced = WithoutFrames(run);
    // The prefab's 7 a second.
    const std::vector<std::string> expected = {
        "after 0.5 s at (0.0, 1.0, 3.5); touching the player: lost 0, ended 0",
        "at the wall: ended 1, mark at height 0.10 under the shot 1",
    };
    EXPECT_EQ(traced, expected);
}
} // namespace
} // namespace Game::Testing
