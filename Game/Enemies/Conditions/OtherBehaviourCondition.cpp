#include "Game/Enemies/Conditions/OtherBehaviourCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Debug.h"

#include <string>

namespace Game
{
namespace
{
// A behaviour as content names it: its label, else its kind.
std::string Called(EnemyBehaviour* behaviour)
{
    System::String* label = behaviour->label;
    if (label == nullptr || label->GetLength() == 0)
        label = behaviour->get_Name();
    return Nuvra::Vorpex::StringToUtf8(label).c_str();
}
} // namespace

System::String* OtherBehaviourCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool OtherBehaviourCondition::Evaluate(EnemyBehaviour* behaviour)
{
    if (!NuvraEngine::Object::op_Implicit(other))
        return false;
    if (asking)
    {
        // The question came back round to itself: the behaviours' conditions
        // name each other. Answering false ends the loop at this depth; the
        // outer questions still get their answers.
        if (!loopReported)
        {
            loopReported = true;
            const std::string line = "Behaviour \"" + Called(behaviour) + "\" asks the start test of \"" +
                                     Called(other) + "\", which is already being asked; the repeated question "
                                     "answers false.";
            NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(line.c_str()));
        }
        return false;
    }
    // Cleared however the question ends, a managed exception included, so
    // a failed question does not read as a loop ever after.
    struct Asking
    {
        bool& flag;
        explicit Asking(bool& f) : flag(f) { flag = true; }
        ~Asking() { flag = false; }
    } asked(asking);
    return other->CanStart();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OtherBehaviourCondition, "Game", "OtherBehaviourCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(other, kFieldPublic)
    VORPEX_FIELD(asking, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(loopReported, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
