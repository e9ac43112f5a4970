/*
 * Lets an observed script pack or unpack its own state: the caller's packer is wrapped in a
 * managed stream, the script's callback is invoked with it, and the packer is detached again.
 */
#include "Runtime/Network/NetworkScriptState.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "ScriptingAPI/Network/NetworkClasses.h"

namespace Nuvra
{
bool SerializeScriptState(ScriptBehaviour& script, BitstreamPacker& packer, const NetworkMessageInfo& info)
{
    GameObject* gameObject = script.GetGameObjectPtr();
    ScriptingObjectPtr instance = script.GetInstance();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || instance == nullptr)
        return false;
    ScriptingMethodPtr method = script.GetMethod(kScriptMethodOnSerializeNetworkView);
    if (method == nullptr)
        return false;

    auto* stream =
        static_cast<NuvraEngine::BitStream*>(Vorpex::AllocateObject(NuvraEngine::BitStream::VorpexClass()));
    // A failed allocation counts as nothing packed, like the missing instance or method above.
    if (stream == nullptr)
        return false;
    stream->m_NativeHandle = &packer;
    // Filled for callbacks that also declare the message info; the stream is the first argument
    // either way.
    NuvraEngine::NetworkMessageInfo managedInfo{};
    managedInfo.m_TimeStamp = info.timestamp;
    managedInfo.m_Sender.index = info.sender;
    managedInfo.m_ViewID = {static_cast<int32_t>(info.viewID.m_LevelPrefix), static_cast<int32_t>(info.viewID.m_ID),
                            info.viewID.m_Type};
    // Every argument goes by the address of its value, the stream as its reference's.
    void* arguments[2] = {&stream, &managedInfo};
    ScriptingObjectPtr exception = nullptr;
    ScriptingMethodInvoke(method, instance, arguments, &exception);
    // Cleared before the exception is looked at, so the packer is detached on the raising path
    // too.
    stream->m_NativeHandle = nullptr;
    if (exception != nullptr)
        LogManagedException(exception, script.GetInstanceID(), "");
    return true;
}
} // namespace Nuvra
