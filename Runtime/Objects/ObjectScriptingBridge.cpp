#include "Runtime/Objects/ObjectScriptingBridge.h"

namespace Nuvra
{
namespace
{
class NullObjectScriptingBridge final : public ObjectScriptingBridge
{
public:
    ScriptingGCHandle NewPinnedHandle(ScriptingObjectPtr) override { return 0; }
    void FreeHandle(ScriptingGCHandle) override {}
    void SetWrapperInstanceID(ScriptingObjectPtr, int32_t) override {}
    void SetWrapperCachedPtr(ScriptingObjectPtr, Object*) override {}
    int32_t GetScriptInstanceID(const Object&) override { return 0; }
    int32_t GetScriptExecutionOrder(const Object&) override { return 0; }
    void SendReapplyDrivenProperties(Object&) override {}
};

NullObjectScriptingBridge s_NullBridge;
ObjectScriptingBridge* s_Installed = nullptr;
} // namespace

ObjectScriptingBridge& GetObjectScriptingBridge()
{
    return s_Installed != nullptr ? *s_Installed : s_NullBridge;
}

ObjectScriptingBridge* SetObjectScriptingBridge(ObjectScriptingBridge* bridge)
{
    ObjectScriptingBridge* previous = s_Installed;
    s_Installed = bridge;
    return previous;
}
} // namespace Nuvra
