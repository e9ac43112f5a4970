// The script-component glue of the audio module: a script with
// `OnAudioFilterRead` gets its filter and the filter's DSP through the
// published module; every other module request goes to the modules
// installed before.

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Scripting/ScriptComponentModules.h"

namespace Nuvra
{
namespace
{
class AudioScriptModules final : public ScriptComponentModules
{
public:
    ScriptComponentModules* m_Next = nullptr;
    ScriptComponentModules* m_Replaced = nullptr;

    // The audio requests: through the published module, so nothing happens
    // before it starts or after it is cleaned up.
    bool HasAudioModule() override { return GetAudioModule() != nullptr; }
    void* CreateAudioFilter(ScriptBehaviour& behaviour) override
    {
        IAudio* audio = GetAudioModule();
        return audio != nullptr ? audio->CreateCustomFilter(&behaviour) : nullptr;
    }
    void DeleteAudioFilter(void* filter) override
    {
        if (IAudio* audio = GetAudioModule())
            audio->DestroyCustomFilter(static_cast<AudioCustomFilter*>(filter));
    }
    void* GetAudioFilterDSP(void* filter) override
    {
        IAudio* audio = GetAudioModule();
        return audio != nullptr ? audio->GetOrCreateFilterDSP(static_cast<AudioCustomFilter*>(filter)) : nullptr;
    }
    void SetDSPBypass(void* dsp, bool bypass) override
    {
        if (IAudio* audio = GetAudioModule())
            audio->SetFilterBypass(static_cast<AudioKit::DSP*>(dsp), bypass);
    }

    void AddRenderObjectCallback(BehaviourListNode& node) override { m_Next->AddRenderObjectCallback(node); }
    void AddImageFilter(Component& camera, ScriptBehaviour& behaviour, bool transformsToLDR, bool opaque) override
    {
        m_Next->AddImageFilter(camera, behaviour, transformsToLDR, opaque);
    }
    void RemoveImageFilter(Component& camera, ScriptBehaviour& behaviour) override
    {
        m_Next->RemoveImageFilter(camera, behaviour);
    }
    bool HasAnimationModule() override { return m_Next->HasAnimationModule(); }
    void RegisterPropertyBinding(int32_t classID, ScriptBehaviourPropertyBinding* binding, int32_t kind) override
    {
        m_Next->RegisterPropertyBinding(classID, binding, kind);
    }
    void UnregisterPropertyBinding(int32_t classID) override { m_Next->UnregisterPropertyBinding(classID); }
    ScriptingObjectPtr ConvertCollision(const MessageData& data) override { return m_Next->ConvertCollision(data); }
    ScriptingObjectPtr ConvertCollision2D(const MessageData& data) override
    {
        return m_Next->ConvertCollision2D(data);
    }
};

AudioScriptModules s_Modules;
bool s_Installed = false;
} // namespace

void InstallAudioScriptComponentModules()
{
    if (s_Installed)
        return;
    s_Modules.m_Next = &GetScriptComponentModules();
    s_Modules.m_Replaced = SetScriptComponentModules(&s_Modules);
    s_Installed = true;
}

void RemoveAudioScriptComponentModules()
{
    if (!s_Installed)
        return;
    // Only when nothing was installed in front since.
    if (&GetScriptComponentModules() == &s_Modules)
    {
        SetScriptComponentModules(s_Modules.m_Replaced);
        s_Installed = false;
    }
}
} // namespace Nuvra
