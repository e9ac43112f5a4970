#include "Tests/Support/Game/RecordedAnimator.h"

#include "Runtime/Animation/AnimatorStringHash.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace Game::Testing
{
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
    return lines;
}
} // namespace Game::Testing
