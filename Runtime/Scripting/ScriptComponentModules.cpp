/*
 * Holds the implementation that script components use to reach camera, audio, animation and
 * physics code, and supplies the do-nothing one used until another is installed. Callers fetch the
 * current one through the slot on each use. The collision converters sit beside the slot as plain
 * pointers that only the null implementation reads, so an installed replacement has to do its own
 * conversion.
 */
#include "Runtime/Scripting/ScriptComponentModules.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// Read anew on every conversion, so setting or clearing a converter takes effect with the next
// collision.
CollisionScriptConverter s_ConvertCollision = nullptr;
CollisionScriptConverter s_ConvertCollision2D = nullptr;

// No camera, audio or animation module: script components join none of
// their lists; collisions go to the converters the physics modules set.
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
    ScriptingObjectPtr ConvertCollision(const MessageData& data) override
    {
        return s_ConvertCollision != nullptr ? s_ConvertCollision(data) : nullptr;
    }
    ScriptingObjectPtr ConvertCollision2D(const MessageData& data) override
    {
        return s_ConvertCollision2D != nullptr ? s_ConvertCollision2D(data) : nullptr;
    }
};

// The slot is constant-initialized with a reference to this object, so it needs no dynamic
// initializer of its own to run before GetScriptComponentModules can read it.
NullScriptComponentModules s_NullModules;
constinit ServiceSlot<ScriptComponentModules> s_Slot(s_NullModules);
} // namespace

void SetCollisionScriptConverter(CollisionScriptConverter convert)
{
    s_ConvertCollision = convert;
}

void SetCollision2DScriptConverter(CollisionScriptConverter convert)
{
    s_ConvertCollision2D = convert;
}

ScriptComponentModules& GetScriptComponentModules()
{
    return s_Slot.Get();
}

ScriptComponentModules* SetScriptComponentModules(ScriptComponentModules* modules)
{
    return s_Slot.Install(modules);
}
} // namespace Nuvra
