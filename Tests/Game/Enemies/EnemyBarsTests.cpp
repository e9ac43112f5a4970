// The enemy's health and shield bars in the running arena, over the test
// content's balance settings and placeholder bar prefabs: which prefab each
// kind gets, where the copy hangs, the health and shield taken up, the
// one-hit enemy's refreshed gauges, and the bars' and armour's visibility.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/GaugeBar.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Support/FakeAnimatorScripting.h"

#include <cstdio>
#include <functional>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using FloatList = System::Collections::Generic::List<float>;
using Tune = std::function<void(EnemyCharacter*)>;

// Uses %g, so whole coordinates print without decimals: a bar at (4, 2, 0) reads "4,2,0", the form
// the expected lists are written in.
std::string Point(Vector3 point)
{
    // Each float takes at most 12 characters under %g (as in "-3.40282e+38"), so three with two
    // commas and the terminator need 39 of the 64.
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g,%g", static_cast<double>(point.x), static_cast<double>(point.y),
                  static_cast<double>(point.z));
    return text;
}

// Reads the fill from the x scale of the gauge's inner bar, so the trace holds what is displayed
// and not a stored ratio; a half-full bar gives "0.5". It dereferences the gauge unchecked, which
// is why Gauge tests for a missing one first.
std::string Fill(GaugeBar* gauge)
{
    char text[16];
    std::snprintf(text, sizeof text, "%g",
                  static_cast<double>(gauge->bar->get_transform()->get_localScale().x));
    return text;
}

// A gauge as seen from outside: its object, what it hangs under, where,
// whether it is level, its fill and colour, and whether it shows.
std::string Gauge(GaugeBar* gauge)
{
    // Tests for a live object and not just a null pointer: the grunt's earlier bar is still held
    // by pointer after its destruction and has to read "none".
    if (!NuvraEngine::Object::op_Implicit(gauge))
        return "none";
    NuvraEngine::Transform* at = gauge->get_transform();
    const NuvraEngine::Quaternion turn = at->get_rotation();
    // With x, y and z all zero the rotation is no turn at all. The comparison is exact, so even a
    // tiny tilt reads "turned".
    const bool level = turn.x == 0.0f && turn.y == 0.0f && turn.z == 0.0f;
    NuvraEngine::Material* material = gauge->barRenderer->get_material();
    const NuvraEngine::Color tint = material->GetColor(NewString("_Color"));
    char colour[48];
    std::snprintf(colour, sizeof colour, "%.1f,%.1f,%.1f", static_cast<double>(tint.r),
                  static_cast<double>(tint.g), static_cast<double>(tint.b));
    // The position is the world one, with the parents' offsets already added. The gauge must have
    // a parent, since its name is read unchecked. On or off is the object's own flag, so a bar
    // under a disabled enemy reads "off" only if it was switched off itself.
    return Utf8(gauge->get_gameObject()->get_name()) + " on " +
           Utf8(at->get_parent()->get_gameObject()->get_name()) + " at " + Point(at->get_position()) +
           (level ? " level" : " turned") + " fill " + Fill(gauge) + " tint " + colour +
           (gauge->get_Secondary() ? " secondary" : "") +
           (gauge->get_gameObject()->get_activeSelf() ? " on" : " off");
}

// One "on" or "off" per armour piece in list order, or "-" for an empty list. The list and its
// entries must be set, as neither is checked.
std::string Armour(EnemyCharacter* enemy)
{
    std::string text;
    for (int32_t at = 0; at < enemy->health->extraBars->GetCount(); ++at)
        text += (at == 0 ? "" : ",") +
                std::string((*enemy->health->extraBars)[at]->get_activeSelf() ? "on" : "off");
    return text.empty() ? "-" : text;
}

void TraceBars(const char* step, EnemyCharacter* enemy)
{
    Trace("%s: health [%s] shield [%s] armour %s", step, Gauge(enemy->health->bar).c_str(),
          Gauge(enemy->health->shieldBar).c_str(), Armour(enemy).c_str());
}

// Gives three distinct values per list, so the trace shows which difficulty was used: the second
// entries are 20 health and 6 shield. The health bar offset stays untouched, so in cases at the
// origin the shield bar's world position is exactly its own offset, 0,3,0.
void Shielded(EnemyCharacter* enemy)
{
    enemy->health->healthByDifficulty = Floats({10, 20, 30});
    enemy->health->hasShield = true;
    enemy->health->shieldByDifficulty = Floats({5, 6, 7});
    enemy->health->shieldBarOffset = Vector3(0.0f, 3.0f, 0.0f);
}

// Adds two child objects to the armour list. The order matters later: index 1, the piece the boss
// scenario switches off by hand, is "Crest".
void Armoured(EnemyCharacter* enemy)
{
    Shielded(enemy);
    enemy->health->hasExtraBars = true;
    for (const char* name : {"Plate", "Crest"})
        enemy->health->extraBars->Add(Child(enemy->get_gameObject(), name));
}

// Spawns one enemy per case and traces what each got, then toggles the boss's bars and disables
// and re-enables the grunt. No frame is stepped until the very end, so every line but the last
// carries frame 0.
void BarsAtEnable(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Difficulty 1 picks the second entry of each list: 20 out of 10, 20, 30 and 6 out of 5, 6, 7.
    GameFlowController::get_Instance()->set_Difficulty(1);
    // Has to exist before the first spawn: an enemy that comes in without balance settings gets no
    // bars, as the second scenario shows.
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));
    Nuvra::Testing::FakeAnimatorScripting animator;
    // The parameter is registered before the boss spawns, because its shield sets this bool while
    // it comes in.
    animator.AddParameter(Nuvra::AnimatorStringToHash("Shielded"),
                          Nuvra::Testing::FakeAnimatorScripting::kBool);

    // The name labels the trace lines and also picks out the boss and the grunt after the loop, so
    // renaming either case leaves a null pointer there.
    struct Case
    {
        const char* name;
        Tune tune;
    };
    // The kinds differ in what they receive: kind 4 gets neither bars nor values although its
    // lists are filled, kind 3 gets the boss pair of bars, and kind 2 gets the same ordinary pair
    // as an enemy whose kind is left alone.
    const Case cases[] = {
        {"Grunt",
         [](EnemyCharacter* enemy)
         {
             // The enemy at x 4 and the offset of 2 upwards put the bar at 4,2,0. No shield is
             // asked for, so the shield reads "none" and 0 of 0.
             enemy->get_transform()->set_position(Vector3(4.0f, 0.0f, 0.0f));
             enemy->health->healthByDifficulty = Floats({10, 20, 30});
             enemy->health->barOffset = Vector3(0.0f, 2.0f, 0.0f);
         }},
        {"Inert",
         [](EnemyCharacter* enemy)
         {
             Shielded(enemy);
             enemy->settings->kind = 4;
         }},
        {"Roomed",
         [](EnemyCharacter* enemy)
         {
             // A room-spawned enemy keeps the health it already has and its maximum is not filled
             // in, hence the expected "3 of 0". Its shield is still taken from the list, 6 of 6.
             Shielded(enemy);
             enemy->spawnedByRoom = true;
             enemy->health->current = 3;
         }},
        {"Guard",
         [](EnemyCharacter* enemy)
         {
             Shielded(enemy);
             enemy->settings->kind = 2;
         }},
        {"Boss",
         [](EnemyCharacter* enemy)
         {
             Armoured(enemy);
             enemy->settings->kind = 3;
             // The animated shield needs three things together: the flag, the name of the bool,
             // and an animator, here on a child object.
             enemy->health->shieldAnimates = true;
             enemy->health->shieldAnimatorBool = NewString("Shielded");
             Child(enemy->get_gameObject(), "Rig")->AddComponent<NuvraEngine::Animator>();
         }},
        {"Fragile",
         [](EnemyCharacter* enemy)
         {
             // One-hit enemies have both lists overwritten with ones, so 10, 20, 30 becomes 1, 1,
             // 1. Their gauges are also redrawn at once, which is why this case alone shows fill 1
             // and green in frame 0.
             Shielded(enemy);
             enemy->health->oneHit = true;
         }},
        {"Hidden",
         [](EnemyCharacter* enemy)
         {
             // Hidden bars are still created and attached, only switched off, and the armour goes
             // off with them.
             Armoured(enemy);
             enemy->settings->kind = 3;
             enemy->health->barsHidden = true;
         }},
        {"Anchored",
         [](EnemyCharacter* enemy)
         {
             // The bar hangs on the anchor and not on the body: -2,0,0 for the enemy, plus 1 up
             // for "Head", plus the 0.5 offset gives -2,1.5,0. Without a health list the values
             // stay 0 of 0, yet the bar is shown.
             enemy->get_transform()->set_position(Vector3(-2.0f, 0.0f, 0.0f));
             enemy->health->barAnchor = Child(enemy->get_gameObject(), "Head", Vector3(0.0f, 1.0f, 0.0f));
             enemy->health->barOffset = Vector3(0.0f, 0.5f, 0.0f);
         }},
    };
    EnemyCharacter* boss = nullptr;
    EnemyCharacter* grunt = nullptr;
    for (const Case& entry : cases)
    {
        EnemyCharacter* enemy = Spawn(entry.name, entry.tune);
        TraceBars(entry.name, enemy);
        // The lists are printed after the spawn, so a list rewritten while the enemy came in shows
        // up here.
        Trace("%s: health %.0f of %.0f, shield %.0f of %.0f, lists %s / %s", entry.name,
              enemy->health->current, enemy->maxHealth, enemy->health->shield, enemy->maxShield,
              Listed(enemy->health->healthByDifficulty).c_str(),
              Listed(enemy->health->shieldByDifficulty).c_str());
        // The std::string makes this compare the text; comparing two character pointers would
        // compare addresses.
        boss = std::string(entry.name) == "Boss" ? enemy : boss;
        grunt = std::string(entry.name) == "Grunt" ? enemy : grunt;
    }
    // Joins the animator calls of all the spawns into one line, so the single expected SetBool
    // also shows that no other case touched the animator.
    std::string calls;
    for (const std::string& call : animator.m_Calls)
        calls += (calls.empty() ? "" : ", ") + call;
    Trace("animator: %s", calls.c_str());

    boss->ShowBars(false);
    TraceBars("boss hidden", boss);
    boss->ShowBars(true);
    TraceBars("boss shown", boss);
    // The armour follows the shield bar only when that changes.
    (*boss->health->extraBars)[1]->SetActive(false);
    // The shield bar is already on, so nothing changes for it and the piece switched off by hand
    // stays off: "on,off" and not "on,on".
    boss->ShowBars(true);
    TraceBars("boss shown again", boss);

    grunt->get_gameObject()->SetActive(false);
    // Taken before the grunt is enabled again, because enabling puts a new copy into the health's
    // bar field and the old one could no longer be reached through it.
    GaugeBar* first = grunt->health->bar;
    Trace("grunt disabled: [%s]", Gauge(first).c_str());
    grunt->get_gameObject()->SetActive(true);
    // Within this frame both copies exist: the earlier one switched off, the new one on.
    Trace("grunt enabled again: earlier [%s], now [%s]", Gauge(first).c_str(),
          Gauge(grunt->health->bar).c_str());
    // The earlier bar's destruction completes only with the frame. Without this step it would
    // still be traced as "off" and the count below would be 2.
    arena.StepFrames(1);
    int32_t bars = 0;
    NuvraEngine::Transform* body = grunt->get_transform();
    // Looks at direct children only, which is where a health bar without an anchor hangs; a shield
    // bar hangs under the health bar and would not be counted.
    for (int32_t at = 0; at < body->get_childCount(); ++at)
        bars += body->GetChild(at)->GetComponent<GaugeBar>() != nullptr ? 1 : 0;
    Trace("after a frame: earlier [%s], %d bar under the grunt", Gauge(first).c_str(), bars);
}

TEST_F(CoreArenaTest, EnemyBarsComeFromTheBalancePrefabsWithTheDifficultysValuesAndFollowTheirVisibility)
{
    const ArenaRun run = Run(&BarsAtEnable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Prefab bars are authored half full in grey; the full colour is green.
    const std::vector<std::string> expected = {
        "0 Grunt: health [Ordinary Bar(Clone) on Grunt at 4,2,0 level fill 0.5 tint 0.5,0.5,0.5 on] shield "
        "[none] "
        "armour -",
        "0 Grunt: health 20 of 20, shield 0 of 0, lists 10,20,30 / ",
        "0 Inert: health [none] shield [none] armour -",
        "0 Inert: health 0 of 0, shield 0 of 0, lists 10,20,30 / 5,6,7",
        "0 Roomed: health [Ordinary Bar(Clone) on Roomed at 0,0,0 level fill 0.5 tint 0.5,0.5,0.5 on] shield "
        "[Shield "
        "Bar(Clone) on Ordinary Bar(Clone) at 0,3,0 level fill 0.5 tint 0.3,0.5,0.9 secondary on] armour -",
        "0 Roomed: health 3 of 0, shield 6 of 6, lists 10,20,30 / 5,6,7",
        "0 Guard: health [Ordinary Bar(Clone) on Guard at 0,0,0 level fill 0.5 tint 0.5,0.5,0.5 on] shield "
        "[Shield "
        "Bar(Clone) on Ordinary Bar(Clone) at 0,3,0 level fill 0.5 tint 0.3,0.5,0.9 secondary on] armour -",
        "0 Guard: health 20 of 20, shield 6 of 6, lists 10,20,30 / 5,6,7",
        "0 Boss: health [Boss Bar(Clone) on Boss at 0,0,0 level fill 0.5 tint 0.5,0.5,0.5 on] shield [Boss "
        "Shield "
        "Bar(Clone) on Boss Bar(Clone) at 0,3,0 level fill 0.5 tint 0.3,0.5,0.9 secondary on] armour on,on",
        "0 Boss: health 20 of 20, shield 6 of 6, lists 10,20,30 / 5,6,7",
        "0 Fragile: health [Ordinary Bar(Clone) on Fragile at 0,0,0 level fill 1 tint 0.2,0.9,0.2 on] shield "
        "[Shield "
        "Bar(Clone) on Ordinary Bar(Clone) at 0,3,0 level fill 1 tint 0.2,0.9,0.2 secondary on] armour -",
        "0 Fragile: health 1 of 1, shield 1 of 1, lists 1,1,1 / 1,1,1",
        "0 Hidden: health [Boss Bar(Clone) on Hidden at 0,0,0 level fill 0.5 tint 0.5,0.5,0.5 off] shield "
        "[Boss Shield "
        "Bar(Clone) on Boss Bar(Clone) at 0,3,0 level fill 0.5 tint 0.3,0.5,0.9 secondary off] armour "
        "off,off",
        "0 Hidden: health 20 of 20, shield 6 of 6, lists 10,20,30 / 5,6,7",
        "0 Anchored: health [Ordinary Bar(Clone) on Head at -2,1.5,0 level fill 0.5 tint 0.5,0.5,0.5 on] "
        "shield [none] "
        "armour -",
        "0 Anchored: health 0 of 0, shield 0 of 0, lists  / ",
        "0 animator: SetBool " + std::to_string(Nuvra::AnimatorStringToHash("Shielded")) + " 1",
        "0 boss hidden: health [Boss Bar(Clone) on Boss at 0,0,0 level fill 0.5 tint 0.5,0.5,0.5 off] shield "
        "[Boss "
        "Shield Bar(Clone) on Boss Bar(Clone) at 0,3,0 level fill 0.5 tint 0.3,0.5,0.9 secondary off] armour "
        "off,off",
        "0 boss shown: health [Boss Bar(Clone) on Boss at 0,0,0 level fill 0.5 tint 0.5,0.5,0.5 on] shield "
        "[Boss "
        "Shield Bar(Clone) on Boss Bar(Clone) at 0,3,0 level fill 0.5 tint 0.3,0.5,0.9 secondary on] armour "
        "on,on",
        "0 boss shown again: health [Boss Bar(Clone) on Boss at 0,0,0 level fill 0.5 tint 0.5,0.5,0.5 on] "
        "shield "
        "[Boss Shield Bar(Clone) on Boss Bar(Clone) at 0,3,0 level fill 0.5 tint 0.3,0.5,0.9 secondary on] "
        "armour "
        "on,off",
        "0 grunt disabled: [Ordinary Bar(Clone) on Grunt at 4,2,0 level fill 0.5 tint 0.5,0.5,0.5 off]",
        "0 grunt enabled again: earlier [Ordinary Bar(Clone) on Grunt at 4,2,0 level fill 0.5 tint "
        "0.5,0.5,0.5 off], "
        "now [Ordinary Bar(Clone) on Grunt at 4,2,0 level fill 0.5 tint 0.5,0.5,0.5 on]",
        "1 after a frame: earlier [none], 1 bar under the grunt",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // None of the cases may log anything, including the inert enemy without bars and the anchored
    // one without health values.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{}) << ::testing::PrintToString(run.m_Log);
}

// Builds a bar whose renderers sit at three depths: "Fill" one level below it, "Edge" two and
// "Deep" three. The set-up's renderer search is expected to leave out the first two and keep the
// third.
GaugeBar* OwnBar(GameObject* parent, const char* name)
{
    GameObject* bar = Child(parent, name);
    Child(bar, "Fill")->AddComponent<NuvraEngine::MeshRenderer>();
    GameObject* edge = Child(Child(bar, "Frame"), "Edge");
    edge->AddComponent<NuvraEngine::MeshRenderer>();
    // Three levels down is no longer the bar's own.
    Child(edge, "Deep")->AddComponent<NuvraEngine::MeshRenderer>();
    return bar->AddComponent<GaugeBar>();
}

// Covers an enemy that brings its own bars, a shield prefab without a gauge, and missing balance
// settings. No difficulty is set here, so the expected 20 and 6 rely on the controller starting
// out at the one that picks the second entries.
void SetUpAndMissingPieces(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Kept so that the settings can be destroyed halfway through, for the last case.
    GameObject* settings = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance"))));

    // A prefab that carries its own bars: their renderers are not the body's.
    EnemyCharacter* knight = Spawn("Knight",
                                   [](EnemyCharacter* enemy)
                                   {
                                       GameObject* object = enemy->get_gameObject();
                                       Child(object, "Skin")->AddComponent<NuvraEngine::MeshRenderer>();
                                       // Both bars are assigned to the health component while the
                                       // enemy is being tuned, so its set-up can tell their
                                       // renderers from the body's "Skin".
                                       enemy->health->bar = OwnBar(object, "Own Bar");
                                       enemy->health->hasShield = true;
                                       enemy->health->shieldBar = OwnBar(object, "Own Shield");
                                   });
    std::string kept;
    for (int32_t at = 0; at < knight->renderers->GetCount(); ++at)
        kept += " " + Utf8((*knight->renderers)[at]->get_gameObject()->get_name());
    Trace("renderers:%s", kept.c_str());

    // Swaps in a plain object without a gauge. Despite the field's name, this is the prefab the
    // ordinary enemy below takes its shield bar from, as the expected log message confirms. It
    // must be set before that spawn.
    BalanceSettings::get_Instance()->BossBarA = GameObject::New(NewString("Plain Bar"));
    EnemyCharacter* bare = Spawn("Bare", &Shielded);
    TraceBars("no gauge in the shield prefab", bare);
    NuvraEngine::Object::Destroy(settings);
    // Completes the destruction of the settings, so the next enemy finds none, and of the copy
    // that turned out to hold no gauge.
    arena.StepFrames(1);
    // The search is for the "(Clone)" name because the template "Plain Bar" itself still exists; 0
    // means the unusable copy was not left in the scene.
    Trace("plain copy left: %d",
          NuvraEngine::Object::op_Implicit(GameObject::Find(NewString("Plain Bar(Clone)"))));

    // Without settings the bars are skipped silently, but health and shield still come from the
    // enemy's own lists.
    EnemyCharacter* unbalanced = Spawn("Unbalanced", &Shielded);
    TraceBars("no balance settings", unbalanced);
    Trace("health %.0f of %.0f, shield %.0f of %.0f", unbalanced->health->current, unbalanced->maxHealth,
          unbalanced->health->shield, unbalanced->maxShield);
    // Runs a frame with the enemy that has no bars; it must pass without a further log line.
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SetUpLeavesBarRenderersOutAndMissingBarPiecesAreSkipped)
{
    const ArenaRun run = Run(&SetUpAndMissingPieces);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 renderers: Skin Deep Deep",
        "0 no gauge in the shield prefab: health [Ordinary Bar(Clone) on Bare at 0,0,0 level fill 0.5 tint "
        "0.5,0.5,0.5 on] shield [none] armour -",
        "1 plain copy left: 0",
        "1 no balance settings: health [none] shield [none] armour -",
        "1 health 20 of 20, shield 6 of 6",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    // Has to stop the test when the count is wrong, since log[0] is read next and an empty list
    // has no such element.
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    // Only the end is compared, because a log entry starts with its frame and kind before the
    // message.
    EXPECT_TRUE(log[0].ends_with("The shield bar prefab Plain Bar holds no GaugeBar; Bare goes without it"))
        << log[0];
}
} // namespace
} // namespace Game::Testing
