#pragma once
// MessageHandler: which class handles which engine message, and how.
//
// Classes register native handlers during their initialize callbacks; the
// script component registers a general handler that takes the messages
// meant for scripts. BuildMessageTable then lets every class inherit the
// handlers of its ancestors (the nearest wins, its own always) and fills a
// class x message bit matrix, so a send asks one bit per component and
// makes one indirect call.
//
//   CreateMessageHandler();                                  // numbers the messages
//   RegisterMessageHandler(ClassIDs::Collider, kOnLayersChanged, &OnLayersChanged, kMessageParameterNone);
//   BuildMessageTable();
//   GetMessageHandler().HasMessageCallback(ClassIDs::BoxCollider, kOnLayersChanged.m_MessageID);   // inherited
//
// Built on the main thread during start-up; read-only afterwards and read
// without locks. Registrations after the build are not used.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/MessageIdentifier.h"

#include <cassert>
#include <cstdint>
#include <map>
#include <string>

namespace Nuvra
{
class Object;

// Called with (receiver, message ID, data).
using MessageHandlerFunction = void (*)(Object& receiver, int32_t messageID, const MessageData& data);
// Asked whether the general handler would take a message for this receiver.
using CanHandleMessageFunction = bool (*)(Object& receiver, int32_t messageID, const MessageData& data);

// One class's handlers by message ID.
struct MessageForwarder
{
    dynamic_array<MessageHandlerFunction> m_Handlers{kMemNewDelete};
    // The parameter type each handler expects (0: not stated).
    dynamic_array<int32_t> m_ParameterTypes{kMemNewDelete};
    MessageHandlerFunction m_GeneralHandler = nullptr;
    CanHandleMessageFunction m_CanHandle = nullptr;

    MessageHandlerFunction GetHandler(int32_t messageID) const
    {
        return static_cast<uint32_t>(messageID) < m_Handlers.size() ? m_Handlers[messageID] : nullptr;
    }
    int32_t GetParameterType(int32_t messageID) const
    {
        return static_cast<uint32_t>(messageID) < m_ParameterTypes.size() ? m_ParameterTypes[messageID] : 0;
    }
    void GrowTo(size_t count);
    // Takes the handlers, parameter types and general handler this one lacks
    // from an ancestor's forwarder (the can-handle check stays its own).
    void InheritFrom(const MessageForwarder& ancestor);
};

// Messages without option kMessageUnregistered; numbered 0 ... count - 1.
inline constexpr int32_t kNumberedMessageCount = 70;

namespace MessageHandlerDetail
{
// The installed handler's calls, resolved for every (message, class) when
// the table is built: the class's own or inherited handler, else its general
// handler, null where the class's bit is clear. Message-major, one row of
// kClassLimit per message. The storage is fixed, so a send keeps its
// message's row across the handlers it calls: a handler that builds or
// destroys the table refills or clears the same rows.
extern MessageHandlerFunction g_Calls[kNumberedMessageCount][kClassLimit];
// Always g_Calls. A send reads the rows through this pointer so that its
// row is one register beside the loop's others.
extern MessageHandlerFunction (*const g_CallRows)[kClassLimit];
} // namespace MessageHandlerDetail

// The installed table's row for a message; null for IDs outside the table
// (unnumbered messages have -1).
inline const MessageHandlerFunction* GetMessageCallRow(int32_t messageID)
{
    return static_cast<uint32_t>(messageID) < static_cast<uint32_t>(kNumberedMessageCount)
               ? MessageHandlerDetail::g_CallRows[messageID]
               : nullptr;
}
// A row's call for a class; null for IDs outside the table (classes read
// from data may carry any ID).
inline MessageHandlerFunction GetMessageCallInRow(const MessageHandlerFunction* row, int32_t classID)
{
    return static_cast<uint32_t>(classID) < static_cast<uint32_t>(kClassLimit) ? row[classID] : nullptr;
}

class MessageHandler
{
public:
    // One bit test; false for IDs outside the table (classes read from data
    // may carry any ID, and unnumbered messages have -1).
    bool HasMessageCallback(int32_t classID, int32_t messageID) const
    {
        if (static_cast<uint32_t>(classID) >= static_cast<uint32_t>(m_ClassCount) ||
            static_cast<uint32_t>(messageID) >= static_cast<uint32_t>(m_MessageCount))
            return false;
        const size_t bit = static_cast<size_t>(messageID) * static_cast<size_t>(m_ClassCount) + static_cast<size_t>(classID);
        return (m_Matrix[bit >> 5] >> (bit & 31)) & 1u;
    }
    // The class's handler answers yes; else, for a message meant for scripts,
    // the general handler's can-handle check for this receiver.
    bool CanHandleMessage(Object& receiver, int32_t classID, int32_t messageID) const;
    // Calls the class's handler, else its general handler. Callers test the
    // bit first.
    void InvokeMessageHandler(int32_t classID, Object& receiver, int32_t messageID, const MessageData& data) const
    {
        const MessageForwarder& forwarder = m_Forwarders[classID];
        MessageHandlerFunction handler = forwarder.GetHandler(messageID);
        (handler != nullptr ? handler : forwarder.m_GeneralHandler)(receiver, messageID, data);
    }
    // The function InvokeMessageHandler would call, from the resolved
    // table (MessageHandlerDetail::g_Calls); null where the class's bit is
    // clear and for IDs outside the table. A send makes one load and one
    // call per component.
    MessageHandlerFunction GetMessageCall(int32_t classID, int32_t messageID) const
    {
        const MessageHandlerFunction* row = GetMessageCallRow(messageID);
        return row != nullptr ? GetMessageCallInRow(row, classID) : nullptr;
    }

    int32_t GetClassCount() const { return m_ClassCount; }
    int32_t GetMessageCount() const { return m_MessageCount; }
    // A copy of the identifier with its ID; the empty identifier for a bad ID.
    MessageIdentifier GetMessageIdentifier(int32_t messageID) const;
    const char* GetMessageName(int32_t messageID) const { return GetMessageIdentifier(messageID).m_Name; }
    int32_t GetMessageParameterType(int32_t messageID) const { return GetMessageIdentifier(messageID).m_ParameterType; }
    // -1 for a name that no numbered message has.
    int32_t GetMessageIDFromName(const char* name) const;

private:
    friend void InitializeMessageIdentifiers();
    friend void BuildMessageTable();

    dynamic_array<MessageForwarder> m_Forwarders{kMemNewDelete};
    dynamic_array<uint32_t> m_Matrix{kMemNewDelete};
    int32_t m_ClassCount = 0;
    int32_t m_MessageCount = 0;
    dynamic_array<MessageIdentifier> m_Identifiers{kMemNewDelete};
    std::map<std::string, int32_t> m_IDsByName;
};

// Engine initialisation, after the classes are registered and before their
// initialize callbacks: makes the handler and the registration list and
// numbers the messages.
void CreateMessageHandler();
// Engine clean-up (the GameObject class's clean-up callback); also drops a
// registration list still pending.
void DestroyMessageHandler();
namespace MessageHandlerDetail
{
// The installed handler; set and cleared only by the two calls above.
extern MessageHandler* g_Installed;
} // namespace MessageHandlerDetail

// Inline: every send asks both, once per receiving game object.
inline bool HaveMessageHandler()
{
    return MessageHandlerDetail::g_Installed != nullptr;
}
inline MessageHandler& GetMessageHandler()
{
    assert(MessageHandlerDetail::g_Installed != nullptr);
    return *MessageHandlerDetail::g_Installed;
}

// Numbers the messages without option kMessageUnregistered 0, 1, ... in the
// byte order of their names and writes each ID into its identifier.
void InitializeMessageIdentifiers();

// From the classes' initialize callbacks.
void RegisterMessageHandler(int32_t classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                            int32_t parameterType);
void RegisterGeneralMessageHandler(int32_t classID, MessageHandlerFunction generalHandler,
                                   CanHandleMessageFunction canHandle);
// When graphics initialise, after the post-initialize callbacks.
void BuildMessageTable();

// For the script component's general handler: whether a script component
// that is enabled or not takes the message (messages with option
// kMessageDontSendToDisabled skip disabled ones).
bool ShouldScriptComponentReceiveMessage(int32_t messageID, bool enabled);
} // namespace Nuvra
