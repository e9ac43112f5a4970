#pragma once
// The native plug-ins' message queue: code outside the engine (store,
// analytics, backend bridges) names a game object, a method and a text,
// from any thread; the player loop delivers the queued messages on the main
// thread once per frame, to the script components of that game object.
//
//   SendNativePluginMessage("Store", "OnPurchase", "gold_100");   // any thread
//   DeliverQueuedMessages(GetNativeMessageQueue());              // the loop, main thread
//
// Delivery holds the queue's (recursive) lock for the whole pass, scripts
// included, so a script may queue another message from the main thread and
// it arrives in the same pass; other threads wait until the pass ends.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Nuvra
{
enum MessageValueType : int32_t
{
    kMessageValueNone = 0,
    kMessageValueDefault = 1,
    kMessageValueInt = 2,
    kMessageValueFloat = 3,
    kMessageValueString = 4,
    kMessageValueArray = 5,
};

// A message's argument. Copies are deep; a default-made value converts to
// no argument.
struct MessageValue
{
    int32_t m_Type = kMessageValueDefault;
    int32_t m_Int = 0;
    float m_Float = 0.0f;
    std::string m_String;
    std::vector<MessageValue> m_Array;

    static MessageValue FromString(const char* text);
};

struct QueuedMessage
{
    std::string m_ObjectName;
    std::string m_MethodName;
    MessageValue m_Value;
};

class NativeMessageQueue
{
public:
    void Append(QueuedMessage message);
    size_t GetCount();

private:
    friend void DeliverQueuedMessages(NativeMessageQueue& queue);
    // Recursive: a script called during delivery may append on the main thread.
    std::recursive_mutex m_Mutex;
    std::vector<QueuedMessage> m_Messages;
};

// Any thread; the queue is made on first use.
void SendNativePluginMessage(const char* objectName, const char* methodName, const char* message);
NativeMessageQueue& GetNativeMessageQueue();
// Main thread: every queued message, then the queue is empty.
void DeliverQueuedMessages(NativeMessageQueue& queue);
// The managed argument: a boxed Int32 or Single, a string, an object array
// (null past the tenth level of nesting), or null.
ScriptingObjectPtr MessageValueToScriptingObject(const MessageValue& value);

// The game object of a name or path; a leading "/" anchors the path at a
// root, an empty name finds nothing. Inactive game objects are found too.
class GameObject;
GameObject* FindGameObjectByName(const char* name);
} // namespace Nuvra
