/*
 * Collects the DSP units of a game object's script filters and lets those filters clean up.
 * Cleanup gathers with create off, so that no unit is built just to be released, and reaches each
 * filter through its unit's user data.
 */
#include "Runtime/Audio/AudioFilterDSPs.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Scripting/ScriptBehaviour.h"

namespace Nuvra
{
bool GetFilterDSPs(GameObject& gameObject, bool create, std::vector<AudioKit::DSP*>& out)
{
    const size_t before = out.size();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassIDs::ScriptBehaviour)
            continue;
        auto& script = static_cast<ScriptBehaviour&>(gameObject.GetComponentAtIndex(i));
        void* dsp = create ? script.GetAudioFilterDSP() : script.GetExistingAudioFilterDSP();
        if (dsp)
            out.push_back(static_cast<AudioKit::DSP*>(dsp));
    }
    // Compares with the starting size because out may already hold entries from the caller.
    return out.size() > before;
}

void CleanupScriptFilters(GameObject& gameObject)
{
    std::vector<AudioKit::DSP*> dsps;
    GetFilterDSPs(gameObject, false, dsps);
    for (AudioKit::DSP* dsp : dsps)
    {
        void* filter = nullptr;
        if (dsp->getUserData(&filter) == AudioKit::kResultOK && filter != nullptr)
            static_cast<AudioCustomFilter*>(filter)->Cleanup();
    }
}
} // namespace Nuvra
