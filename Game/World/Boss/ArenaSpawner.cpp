#include "Game/World/Boss/ArenaSpawner.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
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
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

namespace
{
template <class State>
State* MakeState(ArenaSpawner* owner, AiStateId id, std::initializer_list<AiStateId> targets)
{
    State* state = Nuvra::Vorpex::New<State>();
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
    minions = Nuvra::Vorpex::New<ObjectList>();
}

void ArenaSpawner::Start()
{
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    player = registry ? registry->GetPlayerObject() : nullptr;
    startTimer = startDelay;
    BuildMachine();
}

void ArenaSpawner::BuildMachine()
{
    machine = AiStateMachine::New();
    using Id = AiStateId;
    machine->AddState(MakeState<BossIntroState>(this, Id::BossIntro, {Id::BossPhaseOne}));
    machine->AddState(MakeState<BossPhaseOneState>(this, Id::BossPhaseOne, {Id::BossPhaseOneVariant, Id::BossPhaseTwo}));
    machine->AddState(MakeState<BossPhaseOneVariantState>(this, Id::BossPhaseOneVariant, {Id::BossPhaseTwo}));
    machine->AddState(MakeState<BossPhaseTwoState>(this, Id::BossPhaseTwo, {Id::BossPhaseTwoVariant, Id::BossClear}));
    machine->AddState(MakeState<BossPhaseTwoVariantState>(this, Id::BossPhaseTwoVariant, {Id::BossClear}));
    machine->AddState(MakeState<BossClearState>(this, Id::BossClear, {Id::BossExpose}));
    machine->AddState(MakeState<BossExposeState>(this, Id::BossExpose, {Id::BossFinalWaves}));
    machine->AddState(MakeState<BossFinalWavesState>(this, Id::BossFinalWaves, {Id::BossFinalRest}));
    machine->AddState(MakeState<BossFinalRestState>(this, Id::BossFinalRest, {Id::BossFinalWaves}));
}

void ArenaSpawner::Update()
{
    if (machine == nullptr)
        return;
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
    SpawnWave((*waves)[NuvraEngine::Random::Range(0, waves->GetCount())]);
}

void ArenaSpawner::SpawnWave(ArenaSpawnGroup* wave)
{
    if (wave == nullptr)
        return;
    const int32_t count = NuvraEngine::Random::Range(wave->minCount, wave->maxCount + 1);
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    for (int32_t index = 0; index < count; ++index)
    {
        // Counted when asked, before any of this wave exists.
        if (registry && registry->GetEnemies()->GetCount() >= maxAlive)
            continue;
        StartCoroutine(SpawnRoutine(wave->prefab));
    }
}

Nuvra::Vorpex::ManagedEnumerator ArenaSpawner::SpawnRoutine(GameObject* prefab)
{
    // A frame for the arena to show where the minion comes from.
    co_yield nullptr;
    if (!Obj<GameObject>(prefab))
    {
        NuvraEngine::Debug::LogError(NewString("A summoner wave names no minion prefab."));
        co_return;
    }
    GameObject* minion = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(prefab, get_transform()->get_position(),
                                                          NuvraEngine::Quaternion::get_identity()));
    Obj<NuvraEngine::Transform> parent = get_transform()->get_parent();
    if (parent)
        minion->get_transform()->set_parent(parent.Get());
    minions->Add(minion);
    Obj<EnemyCharacter> enemy = minion->GetComponent<EnemyCharacter>();
    if (enemy)
        enemy->SetRegistered(true);
}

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

void ArenaSpawner::BroadcastLeave()
{
    Obj<NuvraEngine::Transform> parent = get_transform()->get_parent();
    if (parent)
        parent->BroadcastMessage(NewString(kLeaveMessage));
}
} // namespace Game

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
    VORPEX_FIELD(introSettings, kFieldPublic)
    VORPEX_FIELD(phaseOneSettings, kFieldPublic)
    VORPEX_FIELD(phaseTwoSettings, kFieldPublic)
    VORPEX_FIELD(finalSettings, kFieldPublic)
    VORPEX_FIELD(emitters, kFieldPublic)
    VORPEX_FIELD(useVariantPhases, kFieldPublic)
    VORPEX_FIELD(core, kFieldPublic)
    VORPEX_FIELD(body, kFieldPublic)
    VORPEX_FIELD(maxAlive, kFieldPublic)
    VORPEX_FIELD(startDelay, kFieldPublic)
    VORPEX_FIELD(startTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(minions, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(machine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
