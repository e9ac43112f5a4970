// The hit's order in the running arena: a plain hit shows the damage
// overlay and runs the on-hit upgrades after the health change, a killing
// hit runs none of them where the player died, an absorbed hit still
// reaches the on-hit upgrade meant for every hit, and the last chance
// shows and hides the critical overlay. The slam charge: its speed bonus
// while charged, and removing request 1 switches it off.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitDropUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A character whose hits are absorbed while `absorbs` is set.
class AbsorbingCharacter : public PlayerCharacter
{
    VORPEX_CLASS(AbsorbingCharacter, PlayerCharacter)
public:
    bool AbsorbHit(int32_t, System::String*, NuvraEngine::GameObject*) override { return absorbs; }
    // Nothing sets this before the first hit, so the plain case relies on it starting out false.
    bool absorbs;
};

namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// Handed to Run in place of its default registration, so it repeats the arena's own scripts before
// adding the derived character.
void RegisterHitOrderScripts()
{
    RegisterArenaScripts();
    AbsorbingCharacter::VorpexClass();
}

// Has the shape the fake progression service expects of a character factory; the index is ignored,
// so whichever character is asked for, the body gets the absorbing one.
PlayerCharacter* AddAbsorbing(GameObject* body, int32_t) { return body->AddComponent<AbsorbingCharacter>(); }

// Starts inactive, so an overlay that later reads as active was shown by the code under test.
GameObject* Hidden(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    return object;
}

int32_t Lines(const std::vector<std::string>& lines, const std::string& prefix)
{
    // rfind with position 0 can match only at the start of a line, so this is a prefix test:
    // "sound UpgradeHitBurst" counts whatever follows it, but not where it appears mid-line.
    int32_t count = 0;
    for (const std::string& line : lines)
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

void HitOrder(GameArena& arena)
{
    FakeServices fakes;
    // Has to be set before MakeCourse builds the player, because the static_cast below is valid
    // only if this factory made it.
    fakes.m_Progression.m_AddCharacter = &AddAbsorbing;
    DashCourse course = MakeCourse(fakes);
    auto* player = static_cast<AbsorbingCharacter*>(course.m_Player);
    GameCamera* rig = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    rig->cameraMode = 2;
    rig->damageOverlay = Hidden("Damage Overlay");
    rig->criticalOverlay = Hidden("Critical Overlay");
    Kind3UpgradeCollection* primary = Nuvra::Vorpex::New<Kind3UpgradeCollection>();
    UpgradeManager::get_Instance()->kind3Upgrades = primary;
    HitDropUpgrade* drop = Owned<HitDropUpgrade>();
    // Two pickups still count as one scatter in the trace, which counts matching log lines and not
    // pickups.
    drop->pickupCount = 2;
    primary->owned = Nuvra::Vorpex::New<UpgradeCollection::UpgradeList>();
    primary->owned->Add(drop);
    // The burst goes into its own slot and not into the owned list, so the two upgrades are
    // reached by different routes.
    primary->upgrade21 = Owned<HitBurstUpgrade>();
    arena.StepFrames(2);
    // Shorter than the ten frames stepped after each hit (about 0.17 s at 60 frames a second), so
    // one hit's invulnerability has run out before the next lands.
    player->hitInvulnerabilityTime = 0.05f;

    const auto hit = [&](const char* what, int32_t damage) {
        // The fakes' logs grow over the whole scenario; remembering their sizes here limits the
        // counts below to what this one hit added.
        const size_t pickups = fakes.m_Progression.m_Pickups.size();
        const size_t calls = fakes.m_Presentation.m_Calls.size();
        player->TakeHit(damage, NewString("Spike"), nullptr);
        const std::vector<std::string> scattered(fakes.m_Progression.m_Pickups.begin() + pickups,
                                                 fakes.m_Progression.m_Pickups.end());
        const std::vector<std::string> sounds(fakes.m_Presentation.m_Calls.begin() + calls,
                                              fakes.m_Presentation.m_Calls.end());
        // Traced before any frame is stepped, so the line shows what TakeHit did within the call
        // itself.
        Trace("%s: health %d, dead %d, scatters %d, bursts %d, damage overlay %d", what, player->get_Health(),
              player->get_IsDead(), Lines(scattered, "scatter"), Lines(sounds, "sound UpgradeHitBurst"),
              rig->damageOverlay->get_activeSelf());
        // Hidden by hand after the reading, so a 1 in a later line can come only from that later
        // hit.
        rig->damageOverlay->SetActive(false);
        arena.StepFrames(10);
    };
    hit("plain", 1);
    player->absorbs = true;
    hit("absorbed", 1);
    // Left set, this would absorb the killing hit too.
    player->absorbs = false;

    // The last chance begins at no health; a heal ends it.
    player->health = 0;
    player->BeginLastChance(5.0f);
    Trace("last chance: critical overlay %d", rig->criticalOverlay->get_activeSelf());
    // Leaves the player at 1 health with the last chance over, so the 9 damage below is certain to
    // exceed it. Both overlay lines carry frame 22: the switch happens inside the calls, with no
    // frame between.
    player->ChangeHealth(1);
    Trace("last chance over: critical overlay %d", rig->criticalOverlay->get_activeSelf());
    arena.StepFrames(10);

    hit("killing", 9);
}

TEST_F(CoreArenaTest, AHitRunsItsUpgradesAfterTheHealthChangeButNotWhereItKillsAndShowsTheOverlays)
{
    const ArenaRun run = Run(&HitOrder, &RegisterHitOrderScripts);
    // Checked first and fatally, so a run that failed prints its log instead of a confusing trace
    // mismatch.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the frame count: 2 frames of setup, then 10 after each hit and after
    // the last chance, giving 2, 12, 22 and 32.
    const std::vector<std::string> expected = {
        "2 plain: health 2, dead 0, scatters 1, bursts 1, damage overlay 1",
        // Absorbed: no health change, no scatter, but the every-hit upgrade.
        "12 absorbed: health 2, dead 0, scatters 0, bursts 1, damage overlay 0",
        "22 last chance: critical overlay 1",
        "22 last chance over: critical overlay 0",
        "32 killing: health 0, dead 1, scatters 0, bursts 0, damage overlay 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SlamCharge(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    SlamExtraUpgrade* charge = course.m_Dash->slamCharge = Owned<SlamExtraUpgrade>();
    charge->speedBonus = 2.0f;
    charge->bonusTime = 1.0f;
    arena.StepFrames(2);
    // Recomputed with the charge owned but not yet charged, so the base excludes the bonus and the
    // traces can show plain differences.
    player->RecomputeMoveSpeed();
    const float base = player->get_MoveSpeed();
    // Charged as the slam charges it.
    charge->SetCharged(true);
    Trace("charged: speed +%.1f, bonus time %.1f", player->get_MoveSpeed() - base, charge->GetBonusTime());
    // Request 1 ends while another reason still holds: the charge is off.
    player->PushActionRequest(0);
    // Request 0 stays held across the removal of request 1. The expected "invulnerable 1" proves
    // it still holds, so the charge went off because of request 1 and not because the last request
    // ended.
    player->PushActionRequest(1);
    player->RemoveRequest(1);
    Trace("request 1 removed: charged %d, speed +%.1f, bonus time %.1f, invulnerable %d", charge->charged,
          player->get_MoveSpeed() - base, charge->GetBonusTime(), player->get_IsInvulnerable());
    player->RemoveRequest(0);
}

TEST_F(CoreArenaTest, TheSlamChargeAddsSpeedWhileChargedAndRemovingRequestOneSwitchesItOff)
{
    // No registration function is passed, as this scenario uses only the arena's standard scripts.
    const ArenaRun run = Run(&SlamCharge);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 charged: speed +2.0, bonus time 1.0",
        "2 request 1 removed: charged 0, speed +0.0, bonus time 0.0, invulnerable 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

// The registered name differs from the C++ class name; fields are listed one by one, so a new one
// needs its own line here.
VORPEX_BEGIN_CLASS(Game::Testing::AbsorbingCharacter, "Game", "HitOrderAbsorbingCharacter",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(absorbs, kFieldPublic)
VORPEX_END_CLASS()
