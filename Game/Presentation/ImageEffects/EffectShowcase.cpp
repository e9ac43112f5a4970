// The showcase switches of the game program and their application to the
// game camera's effects.

#include "Game/Presentation/ImageEffects/EffectShowcase.h"

#include "Game/Presentation/ImageEffect.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"

#include <algorithm>

namespace Game
{
namespace
{
// Set by either switch and cleared by ResetShowcase alone.
bool s_HoldPresetsOff = false;
std::vector<std::string> s_Effects;

// "Game.BloomEffect" answers to "BloomEffect" and to its full name.
bool ClassNamed(const ImageEffect* effect, const std::string& name)
{
    const std::string full = effect->GetScriptingClass()->FullName();
    const size_t dot = full.rfind('.');
    // The short name must match everything after the last dot: "Bloom" does not find
    // "Game.BloomEffect".
    return full == name || (dot != std::string::npos && full.compare(dot + 1, std::string::npos, name) == 0);
}
} // namespace

void SetNoEffects()
{
    s_HoldPresetsOff = true;
}

// A null or empty list still holds the presets off, which equals SetNoEffects. A second call adds
// to the names already stored.
void SetShowcaseEffects(const char* names)
{
    s_HoldPresetsOff = true;
    const std::string text = names != nullptr ? names : "";
    size_t start = 0;
    while (start <= text.size())
    {
        // Without a further comma the piece runs to the end of the text, and `start` then passes
        // the size and ends the loop. Empty pieces are dropped, so "A,,B" gives A and B; spaces
        // are kept as part of a name.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            s_Effects.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

bool ShowcaseHoldsPresetsOff()
{
    return s_HoldPresetsOff;
}

const std::vector<std::string>& GetShowcaseEffects()
{
    return s_Effects;
}

void ApplyShowcase(NuvraEngine::GameObject* cameraObject)
{
    if (!s_HoldPresetsOff || !NuvraEngine::Object::op_Implicit(cameraObject))
        return;
    System::ArrayOf<ImageEffect*>* effects = cameraObject->GetComponents<ImageEffect>();
    const int32_t count = effects != nullptr ? effects->GetLength() : 0;
    // Everything goes off before the names are looked at, so an effect that was on by itself does
    // not remain.
    for (int32_t index = 0; index < count; ++index)
        (*effects)[index]->set_enabled(false);
    for (const std::string& name : s_Effects)
    {
        bool found = false;
        for (int32_t index = 0; index < count; ++index)
        {
            // The search goes on after a match, so several components of the same class are all
            // switched on.
            if (ClassNamed((*effects)[index], name))
            {
                (*effects)[index]->set_enabled(true);
                found = true;
            }
        }
        if (found)
        {
            const std::string line = "-effect: showing " + name + " on the game camera";
            NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
        }
        else
        {
            const std::string line = "-effect: the game camera has no image effect named \"" + name + "\"";
            NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
        }
    }
}

void ResetShowcase()
{
    s_HoldPresetsOff = false;
    s_Effects.clear();
}
} // namespace Game
