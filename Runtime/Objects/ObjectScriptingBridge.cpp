#include "Runtime/Objects/ObjectScriptingBridge.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// Camera events, component set-up and class names are not overridden here, since the base class
// already gives them empty bodies.
class NullObjectScriptingBridge final : public ObjectScriptingBridge
{
public:
    // No handle is made, so FreeHandle has nothing to release.
    ScriptingGCHandle NewPinnedHandle(ScriptingObjectPtr) override { return 0; }
    void FreeHandle(ScriptingGCHandle) override {}
    void SetWrapperInstanceID(ScriptingObjectPtr, int32_t) override {}
    void SetWrapperCachedPtr(ScriptingObjectPtr, Object*) override {}
    int32_t GetScriptInstanceID(const Object&) override { return 0; }
    int32_t GetScriptExecutionOrder(const Object&) override { return 0; }
    void SendReapplyDrivenProperties(Object&) override {}
};

NullObjectScriptingBridge s_NullBridge;
// constinit forbids run-time initialisation, so static constructors in other files can already use
// the slot.
constinit ServiceSlot<ObjectScriptingBridge> s_Slot(s_NullBridge);
} // namespace

ObjectScriptingBridge& GetObjectScriptingBridge()
{
    return s_Slot.Get();
}

ObjectScriptingBridge* SetObjectScriptingBridge(ObjectScriptingBridge* bridge)
{
    return s_Slot.Install(bridge);
}
} // namespace Nuvra
