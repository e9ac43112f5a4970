/*
 * Provides a behaviour that enemy tests steer through plain fields and that writes the calls it
 * receives to one log. AddTo hangs it on an enemy and in that enemy's behaviour list. The log is
 * shared by all instances, so it keeps the order of calls between behaviours, told apart by label.
 * TakeCalls hands the log over and empties it, so each take covers only what came since the last.
 */
#include "Tests/Game/Enemies/EnemyUpdateScripts.h"

#include "Tests/Game/Core/CoreArena.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game::Testing
{
namespace
{
void Record(ScriptedBehaviour* behaviour, const char* call)
{
    ScriptedBehaviour::Calls().push_back(Utf8(behaviour->label) + " " + call);
}
} // namespace

std::vector<std::string>& ScriptedBehaviour::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::string ScriptedBehaviour::TakeCalls()
{
    std::string joined;
    for (const std::string& call : Calls())
        joined += (joined.empty() ? "" : ", ") + call;
    Calls().clear();
    return joined.empty() ? "nothing" : joined;
}

ScriptedBehaviour* ScriptedBehaviour::AddTo(EnemyCharacter* enemy, const char* label, bool startable, int32_t answer)
{
    auto* behaviour = enemy->get_gameObject()->AddComponent<ScriptedBehaviour>();
    behaviour->label = Nuvra::Vorpex::NewString(label);
    behaviour->startable = startable;
    behaviour->answer = answer;
    // Order of adding matters: an enemy asked for a target without a selector uses its first
    // behaviour's.
    enemy->behaviours->Add(behaviour);
    return behaviour;
}

bool ScriptedBehaviour::CanStart()
{
    // Refusals come before startable and are used up by asking: with refusals 2, two calls answer
    // false and the third answers startable. These questions are not logged.
    if (refusals > 0)
    {
        --refusals;
        return false;
    }
    return startable;
}

int32_t ScriptedBehaviour::UpdateBehaviour()
{
    Record(this, "update");
    // Without asksVelocity the owner's desired velocity is left as it was, not zeroed.
    if (asksVelocity && owner != nullptr)
        owner->desiredVelocity = velocity;
    return answer;
}

void ScriptedBehaviour::Begin() { Record(this, "begin"); }

// The flag is dropped, so the log cannot show how a behaviour ended.
void ScriptedBehaviour::End(bool) { Record(this, "end"); }

void ScriptedBehaviour::OnHitEvent(NuvraEngine::GameObject* targetObject)
{
    Calls().push_back(Utf8(label) + " hit event at " +
                      (targetObject != nullptr ? Utf8(targetObject->get_name()) : std::string("nothing")));
}

void RegisterEnemyLoopScripts()
{
    RegisterArenaScripts();
    // Called only for its effect of setting up the class; the result is not needed.
    ScriptedBehaviour::VorpexClass();
}
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::ScriptedBehaviour, "Game", "ArenaScriptedBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(startable, kFieldPublic)
    VORPEX_FIELD(refusals, kFieldPublic)
    VORPEX_FIELD(answer, kFieldPublic)
    VORPEX_FIELD(asksVelocity, kFieldPublic)
    VORPEX_FIELD(velocity, kFieldPublic)
VORPEX_END_CLASS()
