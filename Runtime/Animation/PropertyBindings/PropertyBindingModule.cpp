#include "Runtime/Animation/PropertyBindings/PropertyBindingModule.h"

#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Objects/AnimationBindingRegistry.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptBehaviourPropertyBinding.h"
#include "Runtime/Scripting/ScriptComponentModules.h"

namespace Nuvra
{
namespace
{
// The registry modules see: the cache's, made on first use so that a
// registration before the runtime's start-up still lands.
class CacheBindingRegistry final : public AnimationBindingRegistry
{
public:
    bool HasAnimationModule() const override { return true; }
    bool RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override
    {
        PropertyBindingCache::Create();
        return PropertyBindingCache::Get()->RegisterCustomBinding(classID, customType, binding);
    }
    void UnregisterCustomBinding(IAnimationBinding* binding) override
    {
        if (PropertyBindingCache* cache = PropertyBindingCache::Get())
            cache->UnregisterCustomBinding(binding);
    }
};

// The script component's enabled-state binding, which the scripting
// library builds without knowing the animation interface, seen through it.
class ScriptEnabledAnimationBinding final : public IAnimationBinding
{
public:
    ScriptBehaviourPropertyBinding* m_Binding = nullptr;

    float GetFloatValue(const BoundProperty& bound) const override
    {
        return m_Binding->GetFloatValue(*static_cast<const ScriptBehaviour*>(bound.m_TargetObject));
    }
    void SetFloatValue(const BoundProperty& bound, float value) const override
    {
        m_Binding->SetFloatValue(*static_cast<ScriptBehaviour*>(bound.m_TargetObject), value);
    }
    void SetReferenceValue(const BoundProperty&, int32_t) const override {}
    int32_t GetReferenceValue(const BoundProperty&) const override { return 0; }
    bool BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve, GenericBinding&) const override
    {
        return m_Binding->GenerateBinding(attribute, isReferenceCurve);
    }
    int32_t BindToTarget(Object&, const GenericBinding&, BoundProperty&) const override
    {
        return m_Binding->GetBindingType();
    }
};

// Chained in front of the installed script-component services, as every
// module part is: only the animation calls are answered here.
class AnimationScriptModules final : public ScriptComponentModules
{
public:
    ScriptComponentModules* m_Next = nullptr;
    ScriptComponentModules* m_Replaced = nullptr;

    void AddRenderObjectCallback(BehaviourListNode& node) override { m_Next->AddRenderObjectCallback(node); }
    void AddImageFilter(Component& camera, ScriptBehaviour& behaviour, bool transformsToLDR, bool opaque) override
    {
        m_Next->AddImageFilter(camera, behaviour, transformsToLDR, opaque);
    }
    void RemoveImageFilter(Component& camera, ScriptBehaviour& behaviour) override
    {
        m_Next->RemoveImageFilter(camera, behaviour);
    }
    bool HasAudioModule() override { return m_Next->HasAudioModule(); }
    void* CreateAudioFilter(ScriptBehaviour& behaviour) override { return m_Next->CreateAudioFilter(behaviour); }
    void DeleteAudioFilter(void* filter) override { m_Next->DeleteAudioFilter(filter); }
    void* GetAudioFilterDSP(void* filter) override { return m_Next->GetAudioFilterDSP(filter); }
    void SetDSPBypass(void* dsp, bool bypass) override { m_Next->SetDSPBypass(dsp, bypass); }
    bool HasAnimationModule() override { return true; }
    void RegisterPropertyBinding(int32_t classID, ScriptBehaviourPropertyBinding* binding, int32_t kind) override
    {
        m_ScriptEnabled.m_Binding = binding;
        m_ScriptEnabledClassID = classID;
        GetAnimationBindingRegistry().RegisterCustomBinding(classID, kind, &m_ScriptEnabled);
    }
    void UnregisterPropertyBinding(int32_t classID) override
    {
        if (m_ScriptEnabled.m_Binding == nullptr || classID != m_ScriptEnabledClassID)
            return;
        GetAnimationBindingRegistry().UnregisterCustomBinding(&m_ScriptEnabled);
        m_ScriptEnabled.m_Binding = nullptr;
    }
    ScriptingObjectPtr ConvertCollision(const MessageData& data) override { return m_Next->ConvertCollision(data); }
    ScriptingObjectPtr ConvertCollision2D(const MessageData& data) override
    {
        return m_Next->ConvertCollision2D(data);
    }

private:
    ScriptEnabledAnimationBinding m_ScriptEnabled;
    int32_t m_ScriptEnabledClassID = -1;
};

CacheBindingRegistry s_Registry;
AnimationScriptModules s_ScriptModules;
AnimationBindingRegistry* s_ReplacedRegistry = nullptr;
bool s_Installed = false;

void CreateAtStartup(void*)
{
    PropertyBindingCache::Create();
}

void DestroyAtCleanup(void*)
{
    PropertyBindingCache::Destroy();
}

InitCleanupRegistration s_CacheRegistration(&CreateAtStartup, &DestroyAtCleanup, 0, nullptr);
} // namespace

void InstallPropertyBindingModule()
{
    if (s_Installed)
        return;
    s_Installed = true;
    PropertyBindingCache::Create();
    s_ReplacedRegistry = SetAnimationBindingRegistry(&s_Registry);
    s_ScriptModules.m_Next = &GetScriptComponentModules();
    s_ScriptModules.m_Replaced = SetScriptComponentModules(&s_ScriptModules);
    // The script class may have been initialised before the module existed.
    RegisterScriptBehaviourPropertyBinding();
}

void UninstallPropertyBindingModule()
{
    if (!s_Installed)
        return;
    s_Installed = false;
    if (&GetScriptComponentModules() == &s_ScriptModules)
        SetScriptComponentModules(s_ScriptModules.m_Replaced);
    SetAnimationBindingRegistry(s_ReplacedRegistry);
    s_ReplacedRegistry = nullptr;
}
} // namespace Nuvra
