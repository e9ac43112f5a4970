/*
 * Makes both directions of animator traffic testable. Script calls are kept raw, by hash, in the
 * fake scripting object and become readable lines only when Calls is asked. Clip events go the
 * other way: a timeline component adds up the enemy's time each Update and sends the messages that
 * have come due. The block at the end registers that component under the game's image.
 */
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace Game::Testing
{
// At and Update use both lists without a null check, so they have to be made here.
void AnimationEventTimeline::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    times = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    messages = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
}

// The lists run in parallel: entry i of one belongs to entry i of the other. Nothing sorts them,
// and Update stops at the first time not yet reached, so an earlier event added late would wait
// behind a later one.
void AnimationEventTimeline::At(float enemyTime, const char* message)
{
    times->Add(enemyTime);
    messages->Add(Nuvra::Vorpex::NewString(message));
}

void AnimationEventTimeline::Update()
{
    // The clip runs on the enemy's clock: a slowed enemy's events come late.
    EnemyCharacter* enemy = GetComponent<EnemyCharacter>();
    // Without an enemy on the object the clock runs at plain frame time. At factor 0.5 and frames
    // of 0.1 s, an event at 0.22 goes out on the fifth Update.
    const float factor = NuvraEngine::Obj<EnemyCharacter>(enemy) ? enemy->get_TimeFactor() : 1.0f;
    elapsed += NuvraEngine::Time::get_deltaTime() * factor;
    // A loop, so one long frame sends all the events it passed, in order.
    while (next < times->GetCount() && (*times)[next] <= elapsed)
    {
        System::String* message = (*messages)[next];
        // Advanced before sending, so the event already counts as sent while its receivers run.
        ++next;
        SendMessage(message, nullptr, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }
}

AnimationEventTimeline* RecordedAnimator::Timeline(NuvraEngine::GameObject* object)
{
    return object->AddComponent<AnimationEventTimeline>();
}

RecordedAnimator::RecordedAnimator(std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        const int32_t hash = Nuvra::AnimatorStringToHash(name);
        m_Names[hash] = name;
        m_Scripting.AddParameter(hash, Nuvra::Testing::FakeAnimatorScripting::kBool);
    }
}

std::string RecordedAnimator::NameOf(int32_t hash) const
{
    const auto found = m_Names.find(hash);
    return found != m_Names.end() ? found->second : "#" + std::to_string(hash);
}

// If Idle hashes to 77, the recorded "SetBool 77 1" becomes "set Idle 1". The raw calls are left
// in place, so asking again repeats them until Clear.
std::vector<std::string> RecordedAnimator::Calls() const
{
    std::vector<std::string> lines;
    for (const std::string& call : m_Scripting.m_Calls)
    {
        std::istringstream words(call);
        std::string verb;
        words >> verb;
        if (verb == "SetBool")
        {
            int32_t hash = 0;
            std::string value;
            words >> hash >> value;
            lines.push_back("set " + NameOf(hash) + " " + value);
        }
        else if (verb == "Play")
        {
            int32_t hash = 0;
            words >> hash;
            lines.push_back("play " + NameOf(hash));
        }
        else if (verb == "SetTrigger")
        {
            int32_t hash = 0;
            words >> hash;
            lines.push_back("trigger " + NameOf(hash));
        }
        else if (verb == "SetSpeed")
        {
            std::string value;
            words >> value;
            char line[32];
            // Three fixed decimals, so "1.5" and "1.50000" give the same line.
            std::snprintf(line, sizeof line, "speed %.3f", std::strtod(value.c_str(), nullptr));
            lines.push_back(line);
        }
        else if (verb == "SetLayerWeight")
        {
            std::string layer, weight;
            words >> layer >> weight;
            lines.push_back("layer " + layer + " weight " + weight);
        }
        else if (verb != "GetBool" && verb != "GetSpeed" && verb != "GetCurrentStateInfo")
            lines.push_back(call);
    }
    // A verb not handled above went in unchanged, so a new kind of call shows up in the trace.
    return lines;
}
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::AnimationEventTimeline, "Game", "AnimationEventTimeline",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(times, kFieldPublic)
    VORPEX_FIELD(messages, kFieldPublic)
    VORPEX_FIELD(next, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
