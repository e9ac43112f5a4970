/*
 * Runs the boss fight by driving a state machine once a frame and carrying out the spawning its
 * states ask for. Start finds the player, loads the start timer and builds the machine; Update
 * waits out the delay, then lets the current state check its transitions and act. A wave request
 * goes from SpawnFromList through SpawnWave and SpawnOne to a coroutine, which picks a spot,
 * announces it, waits and creates the minion. Minions that came are kept in one list, which the
 * living check and the cleanup share.
 */
#include "Game/World/Boss/ArenaSpawner.h"

#include "Game/UI/World/EnemySummonPod.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ViewportFollower.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/BossStates.h"
#include "Game/World/StateMachine/AiStateMachine.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Coroutine.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
// Builds one state with its outgoing transitions. The transition id is the target state's number
// cast to the other enum, so AiStateId and AiTransitionId must keep equal numbers for the same
// state.
template <class State>
State* MakeState(ArenaSpawner* owner, AiStateId id, std::initializer_list<AiStateId> targets)
{
    State* state = Nuvra::Vorpex::New<State>();
    // Init comes before the state reaches the machine, because entry code such as
    // BossIntroState::OnEnter already reads owner.
    state->Init(owner, id);
    // Transition n leads to state n.
    for (AiStateId target : targets)
        state->AddTransition(static_cast<AiTransitionId>(target), target);
    return state;
}
} // namespace

void ArenaSpawner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    startDelay = 5.0f;
    // Created here so that HasLiveMinions and DestroySpawned can use the list without a null test.
    minions = Nuvra::Vorpex::New<ObjectList>();
}

// The order matters: player is looked up before HidePlayerRigPart reads it, and the machine is
// built last, since entering the intro asks for the first wave and its spawn routines read player
// to keep their distance.
void ArenaSpawner::Start()
{
    AnalyticsReporter::ReportStage(1);
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    // Without a registry the player stays null; the spawn code then drops the distance rule and
    // FightOver judges by the core alone.
    player = registry ? registry->GetPlayerObject() : nullptr;
    startTimer = startDelay;
    // A signal raised here lasts through the intro, so phase one turns to its variant at its first
    // check unless the signal is cleared before.
    phaseSignal = useVariantPhases;
    HidePlayerRigPart();
    // The fight's heads-up display: the arena's own, else the HUD panel
    // opened for the fight.
    Obj<NuvraEngine::Transform> parent = get_transform()->get_parent();
    ArenaDisplay::Find(parent ? parent->get_gameObject() : get_gameObject());
    BuildMachine();
}

void ArenaSpawner::HidePlayerRigPart()
{
    Obj<GameObject> playerObject = player;
    if (!playerObject)
        return;
    Obj<NuvraEngine::Transform> parent = playerObject->get_transform()->get_parent();
    // The rig is the player's grandparent; a player nested less deeply has none, and nothing is
    // hidden.
    Obj<NuvraEngine::Transform> rig = parent ? parent->get_parent() : nullptr;
    if (!rig)
        return;
    Obj<ViewportFollower> part = rig->GetComponentInChildren<ViewportFollower>();
    if (part)
        part->get_gameObject()->SetActive(false);
}

// Lays the fight out as a graph: the intro leads to phase one, both phases may pass through a
// variant, and from the clearing on there is a single way forward. A state reaches just the
// targets in its row, so a new ChangeState call in a state needs its target added here.
void ArenaSpawner::BuildMachine()
{
    machine = AiStateMachine::New();
    using Id = AiStateId;
    // The intro goes in first and no later line picks a start state, so keep it at the head of the
    // table.
    machine->AddState(MakeState<BossIntroState>(this, Id::BossIntro, {Id::BossPhaseOne}));
    machine->AddState(MakeState<BossPhaseOneState>(this, Id::BossPhaseOne, {Id::BossPhaseOneVariant, Id::BossPhaseTwo}));
    machine->AddState(MakeState<BossPhaseOneVariantState>(this, Id::BossPhaseOneVariant, {Id::BossPhaseTwo}));
    machine->AddState(MakeState<BossPhaseTwoState>(this, Id::BossPhaseTwo, {Id::BossPhaseTwoVariant, Id::BossClear}));
    machine->AddState(MakeState<BossPhaseTwoVariantState>(this, Id::BossPhaseTwoVariant, {Id::BossClear}));
    machine->AddState(MakeState<BossClearState>(this, Id::BossClear, {Id::BossExpose}));
    machine->AddState(MakeState<BossExposeState>(this, Id::BossExpose, {Id::BossFinalWaves}));
    machine->AddState(MakeState<BossFinalWavesState>(this, Id::BossFinalWaves, {Id::BossFinalRest}));
    // The rest leads back to the waves and neither has another way out: the fight ends with the
    // rest state holding still, not with the machine being left.
    machine->AddState(MakeState<BossFinalRestState>(this, Id::BossFinalRest, {Id::BossFinalWaves}));
}

void ArenaSpawner::Update()
{
    // The machine is null until Start has built it.
    if (machine == nullptr)
        return;
    // During the delay no state checks or acts, so the state timers stand still, while the first
    // wave's coroutines run on. With the default 5 s its minions come after about 1.5 s, and the
    // intro's duration is still whole when the machine begins. The frame that uses up the delay
    // returns as well.
    if (startTimer > 0.0f)
    {
        startTimer -= NuvraEngine::Time::get_deltaTime();
        return;
    }
    GameObject* self = get_gameObject();
    machine->get_CurrentState()->CheckTransitions(player, self);
    // The state the check left current acts this frame.
    machine->get_CurrentState()->Tick(player, self);
}

void ArenaSpawner::ChangeState(AiTransitionId transition)
{
    machine->PerformTransition(transition);
    // The id is read after the transition, so the line shows where the fight stands even if the
    // current state had no such transition.
    const std::string line = "The summoner fight is in state " + AiStateName(machine->get_CurrentStateId()) + ".";
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}

void ArenaSpawner::SpawnFromList(WaveList* waves)
{
    if (waves == nullptr || waves->GetCount() == 0)
    {
        NuvraEngine::Debug::Log(NewString("The summoner's wave list is empty; no minions come."));
        return;
    }
    // The upper end is left out of an integer draw, so a list of three gives index 0, 1 or 2. A
    // null entry is passed on to SpawnWave, which ignores it.
    SpawnWave((*waves)[NuvraEngine::Random::Range(0, waves->GetCount())]);
}

void ArenaSpawner::SpawnWave(ArenaSpawnGroup* wave)
{
    if (wave == nullptr)
        return;
    // Drawn once per wave: bounds of 2 and 4 ask SpawnOne two, three or four times for the same
    // prefab. A count of zero or less spawns nothing.
    const int32_t count = RandomInclusive(wave->minCount, wave->maxCount);
    for (int32_t index = 0; index < count; ++index)
        SpawnOne(wave->prefab);
}

void ArenaSpawner::SpawnOne(GameObject* prefab)
{
    // Counted when asked, before any of this wave exists.
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    // Without a registry there is no cap. The cap holds back new requests, not minions already on
    // their way: with maxAlive 6 and five enemies alive, a wave of three passes this test three
    // times and can bring the total to eight.
    if (registry && registry->GetEnemies()->GetCount() >= maxAlive)
        return;
    StartCoroutine(SpawnRoutine(prefab));
}

// The + 1 makes max itself reachable, as the integer draw excludes its upper end; max must
// therefore stay below the largest int32_t.
int32_t ArenaSpawner::RandomInclusive(int32_t min, int32_t max) { return NuvraEngine::Random::Range(min, max + 1); }

NuvraEngine::Transform* ArenaSpawner::ArenaTransform()
{
    if (Obj<NuvraEngine::Component>(arena))
        return arena->get_transform();
    // FindSpawnPoint asks for this transform at each spawn, so the flag keeps the log to one
    // warning per spawner.
    if (!arenaWarned)
    {
        arenaWarned = true;
        NuvraEngine::Debug::LogWarning(NewString(kNoArenaLine), this);
    }
    return get_transform();
}

bool ArenaSpawner::IsFloor(Vector3 point)
{
    // Adding the two bits equals OR-ing them as long as the two layers differ.
    const int32_t mask = (1 << GameUtil::get_Layer7()) + (1 << GameUtil::get_Layer9());
    NuvraEngine::RaycastHit hit{};
    // For a point at height 0 the ray runs from 5 down to -5. The first collider it meets on the
    // two layers decides, so an untagged one above the floor rules the spot out.
    if (!NuvraEngine::Physics::Raycast(point + Vector3(0.0f, kProbeHeight, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit,
                                       kProbeLength, mask))
        return false;
    Obj<NuvraEngine::Collider> collider = hit.get_collider();
    return collider && collider->CompareTag(NewString(Names::kFloorTag));
}

// Tries random spots over the arena first, then walks outward from the player's body. It returns a
// point at height 0 in every case, so callers get no sign of failure beyond the log lines.
Vector3 ArenaSpawner::FindSpawnPoint()
{
    NuvraEngine::Transform* area = ArenaTransform();
    const Vector3 centre = area->get_position();
    const Vector3 scale = area->get_localScale();
    // Half extents: with a scale of 20 the offsets run from -9 to 9, leaving a strip 1 wide along
    // each edge. They follow the world axes, so a rotation of the arena has no effect.
    const float hx = kSpotExtent * scale.x;
    const float hz = kSpotExtent * scale.z;
    Obj<GameObject> playerObject = player;
    const bool hasPlayer = static_cast<bool>(playerObject);
    const Vector3 playerAt = hasPlayer ? playerObject->get_transform()->get_position() : centre;
    // Squared, 4.5 becoming 20.25, to match the squared length below and spare a root per draw.
    const float clearance = kPlayerClearance * kPlayerClearance;
    for (int32_t attempt = 0; attempt < kSpotDraws; ++attempt)
    {
        // Two draws in one call's arguments come in an order each compiler
        // picks; drawn one by one (depth first, as the seeded runs were
        // recorded), every build spawns at the same spots.
        const float depth = NuvraEngine::Random::Range(-hz, hz);
        const float across = NuvraEngine::Random::Range(-hx, hx);
        Vector3 point = centre + Vector3(across, 0.0f, depth);
        point.y = 0.0f;
        // The player's height counts in this distance, because the spot lies at y 0. Without a
        // player, floor alone is enough.
        if (IsFloor(point) && (!hasPlayer || (point - playerAt).get_sqrMagnitude() > clearance))
            return point;
    }
    NuvraEngine::Debug::Log(NewString(kNoFloorSpotLine));
    // Without a player there is no one to come near: the arena's centre.
    if (!hasPlayer)
        return Vector3(centre.x, 0.0f, centre.z);
    Obj<PlayerCharacter> character = playerObject->GetComponent<PlayerCharacter>();
    Obj<NuvraEngine::Transform> bodyTransform = character ? character->get_BodyTransform() : nullptr;
    const Vector3 body = bodyTransform ? bodyTransform->get_position() : playerAt;
    // The direction runs from the player to the arena's centre, so the steps lead inward.
    // Distances are measured from the body, whose position may differ from the player object's.
    Vector3 offset = Vector3::Normalize(centre - playerAt) * static_cast<float>(kFallbackFirst);
    Vector3 point = body + offset;
    point.y = 0.0f;
    // Each pass probes the point set before it, then moves one unit out: distance 4 probes the
    // spot at 3, distance 8 the one at 7. The spot at 8 is set in the last pass and returned
    // without a probe, which the log line marks. The spots at 3 and 4 lie nearer than the 4.5 the
    // random draws keep.
    for (int32_t distance = kFallbackFirst + 1; distance <= kFallbackLast; ++distance)
    {
        if (IsFloor(point))
            return point;
        offset = Vector3::Normalize(offset) * static_cast<float>(distance);
        point = body + offset;
        point.y = 0.0f;
        if (distance == kFallbackLast)
            NuvraEngine::Debug::Log(NewString(kFarFallbackLine));
    }
    return point;
}

// A missing core or player does not count as an end, so spawning goes on without them.
bool ArenaSpawner::FightOver()
{
    Obj<GameObject> coreObject = core;
    Obj<ArenaCore> arenaCore = coreObject ? coreObject->GetComponent<ArenaCore>() : nullptr;
    if (arenaCore && arenaCore->isDead)
        return true;
    Obj<GameObject> playerObject = player;
    Obj<PlayerCharacter> character = playerObject ? playerObject->GetComponent<PlayerCharacter>() : nullptr;
    return character && character->get_IsDead();
}

// The spot is chosen before the wait and shared by marker, pod and minion; it is not tested again,
// so a player who moves meanwhile may stand close to it.
Nuvra::Vorpex::ManagedEnumerator ArenaSpawner::SpawnRoutine(GameObject* prefab)
{
    const Vector3 point = FindSpawnPoint();
    Obj<NuvraEngine::Transform> parent = get_transform()->get_parent();
    if (Obj<GameObject>(spawnMarkerPrefab))
    {
        Obj<GameObject> marker = NuvraEngine::CheckedCast<GameObject>(
            NuvraEngine::Object::Instantiate(spawnMarkerPrefab, point, NuvraEngine::Quaternion::get_identity()));
        if (parent)
            marker->get_transform()->set_parent(parent.Get());
        NuvraEngine::Object::Destroy(marker.Get(), kMarkerSeconds);
    }
    else if (!markerWarned)
    {
        markerWarned = true;
        NuvraEngine::Debug::LogWarning(NewString(kNoMarkerLine), this);
    }
    Obj<EnemySummonPod> pod;
    if (Obj<GameObject>(summonPodPrefab))
    {
        Obj<GameObject> raised = NuvraEngine::CheckedCast<GameObject>(
            NuvraEngine::Object::Instantiate(summonPodPrefab, point, NuvraEngine::Quaternion::get_identity()));
        if (parent)
            raised->get_transform()->set_parent(parent.Get());
        pod = raised->GetComponent<EnemySummonPod>();
    }
    // The wait equals the marker's lifetime, so the marker goes as the minion comes. It is the
    // same length when no marker or pod is set.
    co_yield NuvraEngine::WaitForSeconds::New(kMarkerSeconds);
    // The pod goes either way: its minion came or stays away.
    if (pod)
        pod->SinkAndDestroy();
    // A minion announced before the fight ended stays away.
    if (FightOver())
        co_return;
    // Tested after the wait, so a wave without a prefab still shows its marker and pod.
    if (!Obj<GameObject>(prefab))
    {
        NuvraEngine::Debug::LogError(NewString("A summoner wave names no minion prefab."));
        co_return;
    }
    GameObject* minion = NuvraEngine::CheckedCast<GameObject>(
        NuvraEngine::Object::Instantiate(prefab, point, NuvraEngine::Quaternion::get_identity()));
    // Read again, because the parent may have changed or gone during the wait.
    parent = get_transform()->get_parent();
    if (parent)
        minion->get_transform()->set_parent(parent.Get());
    // The minion joins the list only now; while its routine waits, HasLiveMinions does not see it.
    minions->Add(minion);
    Obj<EnemyCharacter> enemy = minion->GetComponent<EnemyCharacter>();
    if (enemy)
        enemy->SetRegistered(true);
}

// Looks at index 0 alone and removes it until a living minion stands there. From dead, living,
// dead it drops the first and returns true; the last stays until the living one is gone. Entries
// without an EnemyCharacter are dropped too.
bool ArenaSpawner::HasLiveMinions()
{
    while (minions->GetCount() > 0)
    {
        Obj<GameObject> first = (*minions)[0];
        if (first)
        {
            Obj<EnemyCharacter> enemy = first->GetComponent<EnemyCharacter>();
            if (enemy && !enemy->get_IsDead())
                return true;
        }
        ListRemoveAt(minions, 0);
    }
    return false;
}

// Entries stay in place, so the index loop skips none; HasLiveMinions drops the destroyed ones
// later.
void ArenaSpawner::DestroySpawned()
{
    for (int32_t index = 0; index < minions->GetCount(); ++index)
    {
        Obj<GameObject> minion = (*minions)[index];
        if (minion)
            NuvraEngine::Object::Destroy(minion.Get());
    }
}

void ArenaSpawner::BroadcastLeave()
{
    // Sent from the parent so that objects beside the spawner are reached too; a spawner without a
    // parent sends nothing.
    Obj<NuvraEngine::Transform> parent = get_transform()->get_parent();
    if (parent)
        parent->BroadcastMessage(NewString(kLeaveMessage));
}
} // namespace Game

// The settings records from BossSettings.h are registered here along with the spawner. Among the
// spawner's fields marked as not serialized, Start sets startTimer, machine, player and
// phaseSignal, and ManagedConstructor creates minions.
VORPEX_BEGIN_CLASS(Game::ArenaSpawnGroup, "Game", "ArenaSpawnGroup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(minCount, kFieldPublic)
    VORPEX_FIELD(maxCount, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BossIntroSettings, "Game", "BossIntroSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(firstWave, kFieldPublic)
    VORPEX_FIELD(waves, kFieldPublic)
    VORPEX_FIELD(waveInterval, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BossPhaseSettings, "Game", "BossPhaseSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(waves, kFieldPublic)
    VORPEX_FIELD(mainInterval, kFieldPublic)
    VORPEX_FIELD(variantInterval, kFieldPublic)
    VORPEX_FIELD(mainDuration, kFieldPublic)
    VORPEX_FIELD(variantDuration, kFieldPublic)
    VORPEX_FIELD(emitterSpeed, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BossFinalSettings, "Game", "BossFinalSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(waves, kFieldPublic)
    VORPEX_FIELD(waveInterval, kFieldPublic)
    VORPEX_FIELD(exposeDuration, kFieldPublic)
    VORPEX_FIELD(waveDuration, kFieldPublic)
    VORPEX_FIELD(restDuration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ArenaSpawner, "Game", "ArenaSpawner", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(arena, kFieldPublic)
    VORPEX_FIELD(core, kFieldPublic)
    VORPEX_FIELD(barrier, kFieldPublic)
    VORPEX_FIELD(spawnMarkerPrefab, kFieldPublic)
    VORPEX_FIELD(summonPodPrefab, kFieldPublic)
    VORPEX_FIELD(introSettings, kFieldPublic)
    VORPEX_FIELD(phaseOneSettings, kFieldPublic)
    VORPEX_FIELD(phaseTwoSettings, kFieldPublic)
    VORPEX_FIELD(finalSettings, kFieldPublic)
    VORPEX_FIELD(emitters, kFieldPublic)
    VORPEX_FIELD(useVariantPhases, kFieldPublic)
    VORPEX_FIELD(body, kFieldPublic)
    VORPEX_FIELD(maxAlive, kFieldPublic)
    VORPEX_FIELD(startDelay, kFieldPublic)
    VORPEX_FIELD(startTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(minions, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(machine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(phaseSignal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(arenaWarned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(markerWarned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
