#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"

#include "Tests/Support/Game/ArenaScripts.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game::Testing
{
System::String* ProbeBehaviour::get_Name()
{
    return kindName != nullptr ? kindName : Nuvra::Vorpex::NewString("Probe");
}

bool ProbeBehaviour::CanHitTarget(NuvraEngine::Transform* aimed)
{
    return reachSet ? reach : EnemyBehaviour::CanHitTarget(aimed);
}

// Writes the entry before the base runs, so a hit the base turns down is still listed. Damage 6
// from "Striker" with no attacker reads "6 from Striker by nobody".
bool RecordingPlayer::TakeHit(int32_t damage, System::String* source, NuvraEngine::GameObject* attacker)
{
    const std::string from(Nuvra::Vorpex::StringToUtf8(source).c_str());
    const std::string by =
        attacker != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(attacker->get_name()).c_str()) : "nobody";
    s_Hits.push_back(std::to_string(damage) + " from " + from + " by " + by);
    return PlayerCharacter::TakeHit(damage, source, attacker);
}

PlayerCharacter* AddRecordingPlayer(NuvraEngine::GameObject* body, int32_t)
{
    return body->AddComponent<RecordingPlayer>();
}

void RegisterBehaviourProbes()
{
    RegisterArenaScripts();
    ProbeBehaviour::VorpexClass();
    CountingCondition::VorpexClass();
    FrameProbe::VorpexClass();
    RecordingPlayer::VorpexClass();
}

ProbeBehaviour* AddProbe(EnemyCharacter* enemy, const char* label, const char* kind)
{
    NuvraEngine::GameObject* object = enemy->get_gameObject();
    // Must be asked before the Add below, while an empty list still means a first probe. A second
    // FrameProbe on the object would run s_OnUpdate twice a frame and double whatever the test's
    // step does.
    if (enemy->behaviours->GetCount() == 0)
        object->AddComponent<FrameProbe>();
    ProbeBehaviour* behaviour = object->AddComponent<ProbeBehaviour>();
    behaviour->label = Nuvra::Vorpex::NewString(label);
    if (kind != nullptr)
        behaviour->kindName = Nuvra::Vorpex::NewString(kind);
    enemy->behaviours->Add(behaviour);
    return behaviour;
}
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::ProbeBehaviour, "Game", "ProbeBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(kindName, kFieldPublic)
    VORPEX_FIELD(reachSet, kFieldPublic)
    VORPEX_FIELD(reach, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::CountingCondition, "Game", "CountingCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(answer, kFieldPublic)
    VORPEX_FIELD(evaluations, kFieldPublic)
    VORPEX_FIELD(inits, kFieldPublic)
    VORPEX_FIELD(ended, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::FrameProbe, "Game", "FrameProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::RecordingPlayer, "Game", "RecordingPlayer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
