/*
 * Carries messages from native threads to the script components of named game objects. The
 * sender's texts are copied into a record that is appended under the queue's lock. The delivery
 * pass walks the records in order, looks each object up by name, turns the argument into a managed
 * object and sends it. A message that cannot be delivered is reported on the console and dropped.
 */
#include "Runtime/Platform/NativeMessageQueue.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ComponentQueries.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kMaxMessageValueDepth = 10;
// Main thread only: the nesting of the conversion in progress.
int32_t s_ConversionDepth = 0;

// Unanchored, the name Gun matches the path Enemy/Gun, because the byte before the match is a
// slash, but not Enemy/BigGun. The size test comes before the index, which would otherwise wrap
// below zero.
bool PathMatches(const EngineString& path, const char* name, bool anchored)
{
    const size_t nameLength = std::strlen(name);
    if (path.size() == nameLength)
        return std::memcmp(path.c_str(), name, nameLength) == 0;
    // Unanchored, the name may stand for the end of a deeper path.
    return !anchored && path.size() > nameLength && path[path.size() - nameLength - 1] == '/' &&
           std::memcmp(path.c_str() + path.size() - nameLength, name, nameLength) == 0;
}
} // namespace

MessageValue MessageValue::FromString(const char* text)
{
    MessageValue value;
    value.m_Type = kMessageValueString;
    // The number fields play no part in a string value: the conversion reads only m_String for
    // this type.
    value.m_Int = -1;
    value.m_Float = -1.0f;
    value.m_String = text != nullptr ? text : "";
    return value;
}

// Taking the message by value means the caller's texts are copied before the lock is held, and
// only the append runs inside it.
void NativeMessageQueue::Append(QueuedMessage message)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

size_t NativeMessageQueue::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Messages.size();
}

NativeMessageQueue& GetNativeMessageQueue()
{
    // Made once, safely against a concurrent first use; never destroyed,
    // since plug-in threads may still send while the process ends.
    static NativeMessageQueue* queue = new NativeMessageQueue();
    return *queue;
}

void SendNativePluginMessage(const char* objectName, const char* methodName, const char* message)
{
    QueuedMessage queued;
    queued.m_ObjectName = objectName != nullptr ? objectName : "";
    queued.m_MethodName = methodName != nullptr ? methodName : "";
    queued.m_Value = MessageValue::FromString(message);
    GetNativeMessageQueue().Append(std::move(queued));
}

GameObject* FindGameObjectByName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    // /Store is searched as Store and must be the whole path, while plain Store also matches
    // Shop/Store. A lone slash leaves nothing to search for and finds nothing.
    const bool anchored = name[0] == '/';
    const char* path = anchored ? name + 1 : name;
    if (path[0] == '\0')
        return nullptr;
    dynamic_array<int32_t> gameObjects(kMemTempAlloc);
    FindAllObjectIDsOfClass(ClassIDs::GameObject, gameObjects, true);
    for (int32_t instanceID : gameObjects)
    {
        // An ID with no object behind it is skipped. When several objects match, the first in list
        // order is returned.
        auto* gameObject = static_cast<GameObject*>(FindInObjectIDMap(instanceID));
        if (gameObject != nullptr && PathMatches(GetHierarchyPath(*gameObject), path, anchored))
            return gameObject;
    }
    return nullptr;
}

ScriptingObjectPtr MessageValueToScriptingObject(const MessageValue& value)
{
    // Counts this call while it runs; the destructor restores the depth on each way out, the early
    // return below included.
    struct DepthScope
    {
        DepthScope() { ++s_ConversionDepth; }
        ~DepthScope() { --s_ConversionDepth; }
    } depth;
    // The outermost call sees depth 1, so ten levels convert and a value on the eleventh becomes
    // null, which also bounds the recursion.
    if (s_ConversionDepth > kMaxMessageValueDepth)
        return nullptr;
    switch (value.m_Type)
    {
    case kMessageValueInt:
        return Vorpex::BoxValue(Vorpex::ClassOf<int32_t>(), &value.m_Int);
    case kMessageValueFloat:
        return Vorpex::BoxValue(Vorpex::ClassOf<float>(), &value.m_Float);
    case kMessageValueString:
        return ScriptingStringNewWithLength(value.m_String.data(), value.m_String.size());
    case kMessageValueArray:
    {
        const int32_t count = static_cast<int32_t>(value.m_Array.size());
        System::ArrayOf<System::Object*>* array = Vorpex::NewArray<System::Object*>(count);
        // An element that converts to null keeps its place, so the managed array has the same
        // length and order as the source.
        for (int32_t index = 0; index < count; ++index)
            (*array)[index] = MessageValueToScriptingObject(value.m_Array[static_cast<size_t>(index)]);
        return array;
    }
    default:
        return nullptr;
    }
}

void DeliverQueuedMessages(NativeMessageQueue& queue)
{
    std::lock_guard<std::recursive_mutex> lock(queue.m_Mutex);
    // By index, with each message copied out before its script runs: a
    // script may queue more, which grows (and may move) the array.
    for (size_t index = 0; index < queue.m_Messages.size(); ++index)
    {
        const QueuedMessage message = queue.m_Messages[index];
        GameObject* gameObject = FindGameObjectByName(message.m_ObjectName.c_str());
        if (gameObject == nullptr)
        {
            PrintConsole("SendMessage: object %s not found!\n", message.m_ObjectName.c_str());
            continue;
        }
        ScriptingObjectPtr argument = MessageValueToScriptingObject(message.m_Value);
        if (!SendScriptMessage(*gameObject, message.m_MethodName.c_str(), argument))
            PrintConsole("SendMessage: object %s does not have receiver for function %s!\n",
                         message.m_ObjectName.c_str(), message.m_MethodName.c_str());
    }
    // The loop reads the size again on each turn, so messages queued during the pass have already
    // been handled and none is lost here.
    queue.m_Messages.clear();
}
} // namespace Nuvra
