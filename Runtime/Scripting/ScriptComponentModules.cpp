#include "Runtime/Scripting/ScriptComponentModules.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// No camera, audio, animation or physics module: script components join
// none of their lists and collisions reach scripts as null.
class NullScriptComponentModules final : public ScriptComponentModules
{
public:
    void AddRenderObjectCallback(BehaviourListNode&) override {}
    void AddImageFilter(Component&, ScriptBehaviour&, bool, bool) override {}
    void RemoveImageFilter(Component&, ScriptBehaviour&) override {}
    bool HasAudioModule() override { return false; }
    void* CreateAudioFilter(ScriptBehaviour&) override { return nullptr; }
    void DeleteAudioFilter(void*) override {}
    void* GetAudioFilterDSP(void*) override { return nullptr; }
    void SetDSPBypass(void*, bool) override {}
    bool HasAnimationModule() override { return false; }
    void RegisterPropertyBinding(int32_t, ScriptBehaviourPropertyBinding*, int32_t) override {}
    void UnregisterPropertyBinding(int32_t) override {}
    ScriptingObjectPtr ConvertCollision(const MessageData&) override { return nullptr; }
    ScriptingObjectPtr ConvertCollision2D(const MessageData&) override { return nullptr; }
};

NullScriptComponentModules s_NullModules;
constinit ServiceSlot<ScriptComponentModules> s_Slot(s_NullModules);
} // namespace

ScriptComponentModules& GetScriptComponentModules()
{
    return s_Slot.Get();
}

ScriptComponentModules* SetScriptComponentModules(ScriptComponentModules* modules)
{
    return s_Slot.Install(modules);
}
} // namespace Nuvra
