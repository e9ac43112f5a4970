// The enemy's data model in the running arena: the stored layout of the
// enemy and of its behaviours with their constructor defaults, the small
// state operations, the animator bools collected at set-up, and the
// bookkeeping that opens a death.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Support/Game/ArenaScripts.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/UI/GaugeBar.h"
#include "Game/World/Random/RandomTextList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// The fields a class declares itself, in order; "*" marks the stored ones.
std::string Layout(Nuvra::Vorpex::ScriptingClass* described)
{
    // Builds one line such as "settings* health* stunSpinSpeed", in the order of m_Fields, so
    // adding, removing, renaming or moving a field in the described class changes the text that
    // the layout test compares.
    std::string line;
    for (const Nuvra::Vorpex::ScriptingField* field : described->m_Fields)
    {
        // A field whose parent is another class is passed over, so what a base class declares does
        // not show up in the text of the class asked for.
        if (field->m_Parent != described)
            continue;
        // The star follows the name when the not-serialized flag is absent: a stored field reads
        // "health*", a field that lives only at run time reads "stunSpinSpeed".
        line += (line.empty() ? "" : " ") + field->m_Name;
        if ((field->m_Attributes & Nuvra::Vorpex::kFieldNotSerialized) == 0)
            line += "*";
    }
    return line;
}

// Makes an enemy whose set-up has not run. The object is switched off before the component is
// added, so callers can still fill in settings, children and behaviours; their later
// SetActive(true) is what starts the set-up. With the first two steps swapped, the set-up would
// run on an enemy nobody had tuned yet.
EnemyCharacter* Inactive(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    return object->AddComponent<EnemyCharacter>();
}

// Reads a never activated enemy, so the traces show what the constructor leaves behind and nothing
// from set-up. That is why the time factor is still 0 and the enemy cannot act yet, although it
// can act at start.
void Model(GameArena& arena)
{
    EnemyCharacter* enemy = Inactive("Fresh");
    Trace("enemy: %s", Layout(EnemyCharacter::VorpexClass()).c_str());
    Trace("defaults: spin %g, control %g, duration factor %g, can act at start %d, time factor %g, acting %d",
          enemy->maxSpinSpeed, enemy->controlTimer, enemy->effectDurationFactor, enemy->startCanAct,
          enemy->timeFactor, enemy->canAct);
    // The lists and maps are read without a null check, so the constructor must create each of
    // them empty. Only the draw table, the path constraint and the three handlers are compared
    // with null, where 1 means present.
    Trace("made: effects %d, variants %d, excluded %d, destroyed %d, sources %d, behaviours %d, factors %d, "
          "icons "
          "%d/%d, stacked %d, draws %d, constraint %d, events %d %d %d",
          enemy->effects->list->GetCount(), enemy->bossVariantNames->GetCount(),
          enemy->excludedRenderers->GetCount(), enemy->destroyOnDeath->GetCount(),
          enemy->acceptedSources->GetCount(), enemy->behaviours->GetCount(), enemy->speedFactors->GetCount(),
          enemy->attachments->get_Count(), enemy->attachedObjects->get_Count(),
          enemy->spawnedObjects->GetCount(), enemy->drawTable != nullptr, enemy->pathConstraint != nullptr,
          enemy->onDeath != nullptr, enemy->onCorpseLaunch != nullptr, enemy->onTrigger != nullptr);
    // The empty handlers are made once for every enemy.
    EnemyCharacter* other = Inactive("Other");
    // Here 1 means the opposite of the line before: the renderers, the bool names and the
    // colliders are still null and wait for set-up. The last number is 1 when two enemies hold the
    // very same onDeath and onTrigger objects, not merely equal ones.
    Trace("left for set-up: renderers %d, bools %d, colliders %d; shared handlers %d",
          enemy->renderers == nullptr, enemy->animatorBoolNames == nullptr, enemy->colliders == nullptr,
          other->onDeath == enemy->onDeath && other->onTrigger == enemy->onTrigger);

    // The object is still inactive, so the behaviour too shows its constructor defaults.
    EnemyBehaviour* behaviour = enemy->get_gameObject()->AddComponent<EnemyBehaviour>();
    Trace("behaviour: %s", Layout(EnemyBehaviour::VorpexClass()).c_str());
    // Reading texts[0] relies on a new record already holding one entry, the empty name printed
    // between the quotes. The same entry returns in the set-up walk as an empty place between two
    // bars. The records number is 1 only if all five pointers are set.
    Trace("behaviour defaults: moves %d, scale %g, may search %d, last repath %g, bool texts %d \"%s\", "
          "records %d",
          behaviour->canMove, behaviour->minMoveScale, behaviour->canSearchAgain, behaviour->lastRepathTime,
          behaviour->animatorBool->texts->GetCount(), Utf8((*behaviour->animatorBool->texts)[0]).c_str(),
          behaviour->endActions != nullptr && behaviour->link != nullptr && behaviour->target != nullptr &&
              behaviour->conditions != nullptr && behaviour->activeObjects != nullptr);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, TheEnemyAndItsBehavioursStoreTheirTuningInDeclarationOrderAndStartFromTheirDefaults)
{
    const ArenaRun run = Run(&Model);
    // A scenario that ended badly stops the test here with its log, since a cut-off trace would
    // only add confusing differences. The log check below is an EXPECT, so the trace is still
    // compared after it fails.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The vector has six entries; neighbouring literals without a comma between them join into
    // one. Each piece therefore has to end with its own space, or two field names would run
    // together. The 0 in front of each entry is the frame, as the traces come before the frame
    // step.
    const std::vector<std::string> expected = {
        "0 enemy: settings* health* death* guard* effects* sounds* movement* externalBody* variantName* "
        "bossVariantNames* maxSpinSpeed* stunSpinSpeed pathConstraint excludedRenderers* destroyOnDeath* "
        "spawnLayer "
        "startCanAct* specialIndicator* onDeath onCorpseLaunch onTrigger onSignal acceptedSources* behaviours* "
        "behavioursPaused drawTable forcedTarget targetPoint thinkGroup desiredVelocity nearPlayerTime "
        "lastVelocity slowed speedFactors staggerRoutine flashing targetsDecoy controlTimer "
        "controlAccumulated "
        "effectDurationFactor attachments attachedObjects spawnedObjects isSetUp assignedTarget animator "
        "renderers maxHealth maxShield isDead pushActive pushSpeed pushTimer pushDuration frozen "
        "stunnedByEffect "
        "canAct hidden stunned hitImmune untargetable spareValue animatorBoolNames spareNames spawner colliders "
        "hitCollider "
        "radius bodyRadius spareValue2 spawnedByRoom timeFactor destroyListOnDeath linkedEnemy rigidbody "
        "invulnerable currentBehaviour bodyTransform isEnabled bonusDamage awake cachedRoot "
        "cachedRootTransform "
        "contactFlashing flashGeneration released baseValues* baseValue clearedByRoom clearedByRoomHit",
        "0 defaults: spin 60, control 9999, duration factor 1, can act at start 1, time factor 0, acting 0",
        "0 made: effects 0, variants 0, excluded 0, destroyed 0, sources 0, behaviours 0, factors 0, icons "
        "0/0, "
        "stacked 0, draws 1, constraint 1, events 1 1 1",
        "0 left for set-up: renderers 1, bools 1, colliders 1; shared handlers 1",
        "0 behaviour: conditions* conditionMode* endActions* link* state toggleBodyWhileActive* "
        "useTimeLimit* "
        "randomTimeLimit* timeLimit* timeLimitMin* timeLimitMax* movement* pathTuning* animatorBool* target* "
        "lockUntilReleased* pauseAfterEnd* pauseSeconds* holdMovement label* activeObjects* initialised "
        "owner "
        "canMove* minMoveScale* seeker ownTransform path currentWaypoint targetReached canSearchAgain "
        "targetPoint "
        "targetDirection lastRepathTime silentNextHit behaviourEnabled locked repathScheduled waitingForPath "
        "timeLeft running targetTransform destinationMarker difficultyDamage* hit baseDamage* effectPrefab* "
        "attackCounter initialAttackCounter* linkedBehaviour* muted*",
        "0 behaviour defaults: moves 1, scale 0.05, may search 1, last repath -9999, bool texts 1 \"\", "
        "records 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SmallOperations(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyCharacter* enemy = Inactive("Operated");
    GameObject* object = enemy->get_gameObject();
    // One step of the table: act changes the enemy, then seen turns the part of its state that
    // matters into text.
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::function<std::string()> seen;
    };
    // to_string prints a bool as 0 or 1 and a float with six decimals, so a duration of 0.25 reads
    // "0.250000" in the expected text.
    auto pushState = [enemy]
    {
        return "push " + std::to_string(enemy->pushActive) + " timer " + std::to_string(enemy->pushTimer) +
               " duration " + std::to_string(enemy->pushDuration);
    };
    auto guardState = [enemy]
    { return "up " + std::to_string(enemy->guard->up) + " blocks " + std::to_string(enemy->guard->blocks); };
    // The bar and the two collider children must exist before the object is activated, because
    // set-up fills the enemy's collider list then and the body cases read its entries 0 and 1.
    GameObject* bar = Child(object, "Bar");
    for (const char* name : {"Hit", "Body"})
        Child(object, name)->AddComponent<NuvraEngine::CapsuleCollider>();
    object->SetActive(true);
    auto bodyState = [enemy, bar]
    {
        // The two collider flags are written side by side, so "colliders 00 bar 1" means that both
        // colliders are off while the bar's object is still switched on.
        return "colliders " + std::to_string((*enemy->colliders)[0]->get_enabled()) +
               std::to_string((*enemy->colliders)[1]->get_enabled()) + " bar " +
               std::to_string(bar->get_activeSelf());
    };
    // The order of the cases is part of the test, as each starts from what the one before left.
    // The first push needs the enemy without a rigidbody, the guard cases need the raised guard,
    // and the first two body cases must come before the bar is handed over.
    const Case cases[] = {
        {"push without a body",
         [enemy]
         {
             // The preset 0.25 shows that the call changes nothing: without a rigidbody the push
             // stays off and the duration remains 0.25 instead of becoming 0.4.
             enemy->pushDuration = 0.25f;
             enemy->SetPush(true, 0.4f);
         },
         pushState},
        {"push with a body",
         [enemy, object]
         {
             // With a rigidbody in place the push starts. The timer is set to 0.3 first so that
             // its restart is visible: the case ends with push 1, timer 0 and duration 0.4.
             enemy->rigidbody = object->AddComponent<NuvraEngine::Rigidbody>();
             enemy->pushTimer = 0.3f;
             enemy->SetPush(true, 0.4f);
         },
         pushState},
        {"push stopped", [enemy] { enemy->SetPush(false, 0.0f); }, pushState},
        {"guard raised",
         [enemy]
         {
             enemy->guard->startsUp = true;
             enemy->RaiseGuard();
         },
         guardState},
        {"block while up", [enemy] { enemy->BlockOn(); }, guardState},
        {"unblock while up", [enemy] { enemy->BlockOff(); }, guardState},
        {"block while down",
         [enemy]
         {
             // The previous case left blocks at 0, so a block that took effect here would show as
             // 1. With the guard down it stays 0.
             enemy->guard->up = false;
             enemy->BlockOn();
         },
         guardState},
        {"body off without a bar", [enemy] { enemy->DisableBody(); }, bodyState},
        {"body on without a bar", [enemy] { enemy->EnableBody(); }, bodyState},
        {"body off",
         [enemy, bar]
         {
             // Until now the enemy's health had no bar, so the bar's object stayed on while the
             // colliders went off. From here on switching the body off and on takes the bar along:
             // "00 bar 0", then "11 bar 1".
             enemy->health->bar = bar->AddComponent<GaugeBar>();
             enemy->DisableBody();
         },
         bodyState},
        {"body on", [enemy] { enemy->EnableBody(); }, bodyState},
    };
    for (const Case& entry : cases)
    {
        entry.act();
        Trace("%s: %s", entry.name, entry.seen().c_str());
    }

    // Reset before any enable, while the time factor is still 0: the
    // speed is kept, not divided by zero.
    EnemyCharacter* unused = Inactive("Unused");
    // The speed of 3 comes out of the reset as 3, and the time factor goes from 0 to 1.
    unused->movement->set_Speed(3.0f);
    unused->ResetSpeed();
    Trace("reset before enable: speed %g, time factor %g", unused->movement->get_Speed(), unused->timeFactor);

    // A relayed message reaches the enemy's other components; one that no
    // component answers is no error.
    object->AddComponent<TraceRecorder>();
    // The recorder writes "fixed" when it receives FixedUpdate. The scenario steps no frame
    // itself, so the single "fixed" at the end of the trace stands for the relayed message; the
    // unanswered one must leave neither a trace nor a log entry.
    enemy->Relay(NewString("FixedUpdate"));
    enemy->Relay(NewString("NobodyAnswers"));
    (void)arena;
}

TEST_F(CoreArenaTest, TheEnemysSmallOperationsSwitchPushGuardBodyAndRelayMessages)
{
    const ArenaRun run = Run(&SmallOperations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 push without a body: push 0 timer 0.000000 duration 0.250000",
        "0 push with a body: push 1 timer 0.000000 duration 0.400000",
        "0 push stopped: push 0 timer 0.000000 duration 0.000000",
        "0 guard raised: up 1 blocks 0",
        "0 block while up: up 1 blocks 1",
        "0 unblock while up: up 1 blocks 0",
        "0 block while down: up 0 blocks 0",
        "0 body off without a bar: colliders 00 bar 1",
        "0 body on without a bar: colliders 11 bar 1",
        "0 body off: colliders 00 bar 0",
        "0 body on: colliders 11 bar 1",
        "0 reset before enable: speed 3, time factor 1",
        "0 fixed",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

EnemyBehaviour* Named(EnemyBehaviour* behaviour, std::initializer_list<const char*> names)
{
    // A new behaviour's record already holds one empty name. Without the clearing, "Walk" would be
    // collected as an empty name followed by "Walk".
    behaviour->animatorBool->texts->Clear();
    for (const char* name : names)
        behaviour->animatorBool->texts->Add(NewString(name));
    return behaviour;
}

std::string Joined(System::Collections::Generic::List<System::String*>* names)
{
    std::string line;
    // The separator depends on the position and not on whether the text is still empty, so empty
    // names stay visible: "Shoot", "", "Spin" gives "Shoot||Spin", and a leading empty name would
    // give a leading bar.
    for (int32_t at = 0; at < names->GetCount(); ++at)
        line += (at == 0 ? "" : "|") + Utf8((*names)[at]);
    return line;
}

void AnimatorBools(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();

    // Kept inactive until the behaviour list is complete, because the names are collected during
    // set-up, when the object is activated.
    EnemyCharacter* enemy = Inactive("Collector");
    GameObject* object = enemy->get_gameObject();
    auto plain = [object](std::initializer_list<const char*> names)
    { return Named(object->AddComponent<EnemyBehaviour>(), names); };
    auto* variant = object->AddComponent<EnemyRandomVariantBehaviour>();
    // This name must not turn up in the result: a composite is represented by the names of its
    // entries, and its own record is left out.
    Named(variant, {"VariantOwn"});
    variant->variants->Add(plain({"Throw", "Toss"}));
    variant->variants->Add(nullptr);
    variant->variants->Add(plain({"Shoot"}));
    auto* parallel = object->AddComponent<EnemyParallelBehaviour>();
    parallel->children->Add(plain({"Spin"}));
    parallel->children->Add(plain({"Hop", "Skip"}));
    // A composite without entries gives nothing, not its own record.
    auto* bare = object->AddComponent<EnemyParallelBehaviour>();
    // Its own record still holds the default empty name. If that were taken, one more empty place
    // would appear between "Skip" and "Roar".
    bare->children = nullptr;

    // The names follow this list and not the order in which the components were added. The variant
    // and its entries were created before the "Walk" behaviour, yet "Walk" comes first.
    enemy->behaviours->Add(plain({"Walk"}));
    enemy->behaviours->Add(variant);
    enemy->behaviours->Add(object->AddComponent<EnemyBehaviour>());
    enemy->behaviours->Add(parallel);
    enemy->behaviours->Add(bare);
    enemy->behaviours->Add(plain({"Roar", ""}));
    object->SetActive(true);
    // The second list prints -1 if it is null, so the expected 0 says that set-up created it and
    // left it empty.
    Trace("set up %d: %s; second list %d", enemy->isSetUp, Joined(enemy->animatorBoolNames).c_str(),
          enemy->spareNames != nullptr ? enemy->spareNames->GetCount() : -1);

    // A root destroyed before set-up counts as none: the enemy's own object
    // takes its place; a live root is kept.
    EnemyCharacter* alone = Inactive("Alone");
    GameObject* gone = GameObject::New(NewString("Gone"));
    // The field keeps pointing at the object after it is destroyed on the next line, so set-up has
    // to recognise a destroyed root and not just a null one. Destruction must come before the
    // activation for the replacement to be seen.
    alone->settings->root = gone;
    NuvraEngine::Object::DestroyImmediate(gone);
    alone->get_gameObject()->SetActive(true);
    EnemyCharacter* rooted = Inactive("Rooted");
    GameObject* root = GameObject::New(NewString("Root"));
    rooted->settings->root = root;
    rooted->get_gameObject()->SetActive(true);
    Trace("no behaviours: %s; destroyed root now own %d, live root kept %d",
          Joined(alone->animatorBoolNames).c_str(), alone->settings->root == alone->get_gameObject(),
          rooted->settings->root == root);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SetUpCollectsTheAnimatorBoolsInBehaviourOrderWithCompositesGivingTheirEntriesNames)
{
    const ArenaRun run = Run(&AnimatorBools);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        // Walk; the variant's entries (the missing one skipped); a default
        // record's one empty name; the parallel's children; the bare
        // composite nothing; Roar and its empty name; the incapacitated bool.
        "0 set up 1: Walk|Throw|Toss|Shoot||Spin|Hop|Skip|Roar||Incapacitated; second list 0",
        "0 no behaviours: Incapacitated; destroyed root now own 1, live root kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The same walk over content: behaviours, their animation records and the
// composites' entries as a prefab stores them.
void StoredCollector(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("EnemyModel/Collector"));
    // The failed expectation is recorded first and the scenario then returns, so a missing prefab
    // is reported as such and is not instantiated.
    arena.Expect(prefab != nullptr, "the collector prefab loads");
    if (prefab == nullptr)
        return;
    auto* object = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    EnemyCharacter* enemy = object->GetComponent<EnemyCharacter>();
    EnemyBehaviour* walk = (*enemy->behaviours)[0];
    // The cast is unchecked and relies on the prefab's order: the plain behaviour at 0, the random
    // variant at 1 and the parallel one at 2, with at least one child. Reordering the stored list
    // means changing these indices too.
    EnemyBehaviour* spin = (*static_cast<EnemyParallelBehaviour*>((*enemy->behaviours)[2])->children)[0];
    // No frame is stepped after Instantiate, and the names already end with "Incapacitated", so
    // set-up has run by the time the copy is returned.
    Trace("stored: kind %d, variant %s, special %d, behaviours %d; %s", enemy->settings->kind,
          Utf8(enemy->variantName).c_str(), enemy->specialIndicator, enemy->behaviours->GetCount(),
          Joined(enemy->animatorBoolNames).c_str());
    // The label and the name are different things: the first behaviour is labelled "walker" in the
    // content, while get_Name gives "Behaviour". The first entry of behavioursToEnable is read
    // directly, so the prefab must store at least one.
    Trace("records: label %s, limit %g, end mode %d enabling %s, target kind %d radius %g, names %s %s %s",
          Utf8(walk->label).c_str(), walk->timeLimit, spin->endActions->enableMode,
          Utf8((*spin->endActions->behavioursToEnable)[0]).c_str(), spin->target->kind, spin->target->radius,
          Utf8(walk->get_Name()).c_str(), Utf8((*enemy->behaviours)[1]->get_Name()).c_str(),
          Utf8((*enemy->behaviours)[2]->get_Name()).c_str());
}

TEST_F(CoreArenaTest, AStoredEnemyBringsItsBehavioursAnimatorBoolsAndCompositeEntries)
{
    const ArenaRun run = Run(&StoredCollector);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 stored: kind 2, variant Tall, special 1, behaviours 3; Walk|Throw|Toss|Shoot|Spin|Incapacitated",
        "0 records: label walker, limit 2.5, end mode 1 enabling Parallel, target kind 8 radius 1.5, names "
        "Behaviour "
        "RandomVariant Parallel",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

std::string Joined(const std::vector<std::string>& calls)
{
    std::string line;
    for (const std::string& call : calls)
        line += (line.empty() ? "" : ", ") + call;
    // With no calls the result is an empty text.
    return line;
}

std::string Counts()
{
    const EnemyClassState& state = EnemyClassState::Get();
    // The three group counts are written as digits without a separator, so "100" is one enemy in
    // group 0 and none in groups 1 and 2. This can only be read clearly while each count stays
    // below 10.
    return std::to_string(state.groupCounts[0]) + std::to_string(state.groupCounts[1]) +
           std::to_string(state.groupCounts[2]);
}

void Death(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // The group counts are held in state shared by the enemies, so they are reset before the first
    // enemy is enabled; the expected "100" and "000" are absolute numbers.
    EnemyClassState::ResetForTests();

    EnemyCharacter* enemy = Inactive("Doomed");
    // Has to be set before the activation below, which is when the enemy is counted into a group.
    enemy->settings->groupedThinking = true;
    EnemySounds* sounds = enemy->sounds;
    // Pointers to the members let one loop fill the thirteen slots without depending on which slot
    // serves which kind.
    SoundEvent* EnemySounds::*const slots[] = {
        &EnemySounds::sound0,  &EnemySounds::sound1, &EnemySounds::sound2,  &EnemySounds::sound3,
        &EnemySounds::sound4,  &EnemySounds::sound5, &EnemySounds::sound6,  &EnemySounds::sound7,
        &EnemySounds::sound8,  &EnemySounds::sound9, &EnemySounds::sound10, &EnemySounds::sound11,
        &EnemySounds::sound12,
    };
    // A slot without an event counts as empty: each gets one, then the
    // name of the kind that plays it.
    for (SoundEvent* EnemySounds::*slot : slots)
    {
        sounds->*slot = New<SoundEvent>();
        (sounds->*slot)->path = NewString("unnamed");
    }
    // The names are given through ForKind, so the trace speaks of kinds and not of slot numbers. A
    // slot that none of the kinds 0 to 12 reaches would keep the path "unnamed".
    for (int32_t kind = 0; kind < 13; ++kind)
        sounds->ForKind(kind)->path = NewString(("kind" + std::to_string(kind)).c_str());
    enemy->get_gameObject()->SetActive(true);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Trace("alive: registered %d, groups %s", registry->GetEnemies()->GetCount(), Counts().c_str());

    // Enabling has already made calls of its own; they are dropped so that the next traces hold
    // only what the death causes.
    fakes.m_Ui.m_Calls.clear();
    fakes.m_Presentation.m_Calls.clear();
    enemy->Die(false, HitData());
    Trace("died %d: registered %d, groups %s, %s", enemy->get_IsDead(), registry->GetEnemies()->GetCount(),
          Counts().c_str(), Joined(fakes.m_Ui.m_Calls).c_str());
    Trace("stopped: %s", Joined(fakes.m_Presentation.m_Calls).c_str());

    // A second death finds the enemy dead and does nothing.
    fakes.m_Ui.m_Calls.clear();
    fakes.m_Presentation.m_Calls.clear();
    // The dead enemy is put back into the registry by hand. If the second death ran the
    // bookkeeping again, it would take the enemy out and the count would be 0; the expected 1
    // shows that it returned early.
    registry->AddEnemy(enemy);
    enemy->Die(true, HitData());
    Trace("again: registered %d, calls %zu", registry->GetEnemies()->GetCount(),
          fakes.m_Ui.m_Calls.size() + fakes.m_Presentation.m_Calls.size());

    // An enemy kept off the indicators has none to remove.
    EnemyCharacter* quiet = Inactive("Quiet");
    // Set before the activation, so the enemy gets no indicator when it is enabled; its death must
    // then make no call to the interface either.
    quiet->settings->noIndicator = true;
    quiet->get_gameObject()->SetActive(true);
    fakes.m_Ui.m_Calls.clear();
    quiet->Die(false, HitData());
    Trace("quiet died %d: ui calls %zu", quiet->get_IsDead(), fakes.m_Ui.m_Calls.size());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, DeathTakesTheEnemyOutOfRegistryGroupIndicatorAndSoundsOnceThenMarksItDead)
{
    const ArenaRun run = Run(&Death);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 alive: registered 1, groups 100",
        "0 died 1: registered 0, groups 000, indicator 0 off Doomed",
        // Kinds 3 and 4 play to their end; kind 12 is not among those stopped.
        // The death sound (kind 3) plays between the two stops.
        "0 stopped: end kind0, end kind1, end kind2, end kind5, end kind6, end kind7, end kind8, end kind9, "
        "end kind10, end kind11, event kind3, end kind0, end kind1, end kind2, end kind5, end kind6, end kind7, "
        "end kind8, end kind9, end kind10, end kind11",
        "0 again: registered 1, calls 0",
        "0 quiet died 1: ui calls 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
