/*
 * Collects handlers per class in a registration list, then flattens them into a bit matrix and a
 * fixed array of function pointers. A handler is stored under its message's ID, so messages need
 * their numbers before anything registers; CreateMessageHandler does the numbering itself for that
 * reason. BuildMessageTable merges ancestors within the list, copies it into the installed handler
 * and empties it. The installed handler, the list and g_Calls are process-wide state that
 * DestroyMessageHandler resets together.
 */
#include "Runtime/Objects/MessageHandler.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace Nuvra
{
namespace
{
// Compares the text rather than the pointers, so two identifiers that spell the same name at
// different addresses share one map key.
struct ByteOrderLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Made at engine initialisation and freed at the build or clean-up, on the
// main thread.
dynamic_array<MessageForwarder>* s_RegistrationList = nullptr;
int32_t s_LargestComponentClassID = -1;

// Asks the registry once and caches the answer; -1 means not asked yet. Taking back() as the
// largest relies on the registry listing class IDs in ascending order.
int32_t LargestComponentClassID()
{
    if (s_LargestComponentClassID < 0)
    {
        dynamic_array<int32_t> classIDs(kMemTempAlloc);
        GetClassRegistry().FindAllDerivedClasses(ClassIDs::Component, classIDs, false);
        s_LargestComponentClassID = classIDs.empty() ? ClassIDs::Component : classIDs.back();
    }
    return s_LargestComponentClassID;
}

// The returned pointer is good only until the next call, since a resize of the list may move its
// elements.
MessageForwarder* RegistrationForwarder(int32_t classID)
{
    if (s_RegistrationList == nullptr || classID < 0 || classID >= kClassLimit)
    {
        ErrorString(FormatString("Message handler registered for class ID %d outside the registration window", classID).c_str());
        return nullptr;
    }
    // Sizing for the largest component class at once avoids a resize for each new ID. With a
    // largest component ID of 200, registering class 5 makes 201 entries, and a later class 150
    // fits without growing.
    const size_t count = static_cast<size_t>(std::max(classID, LargestComponentClassID())) + 1;
    if (s_RegistrationList->size() < count)
        s_RegistrationList->resize(count);
    return &(*s_RegistrationList)[classID];
}
} // namespace

// Made at engine initialisation and freed at clean-up, on the main thread;
// read without locks in between.
MessageHandler* MessageHandlerDetail::g_Installed = nullptr;
// Cleared whenever a handler is made or destroyed and filled by the build;
// written on the main thread only.
MessageHandlerFunction MessageHandlerDetail::g_Calls[kNumberedMessageCount][kClassLimit] = {};
MessageHandlerFunction (*const MessageHandlerDetail::g_CallRows)[kClassLimit] = MessageHandlerDetail::g_Calls;

namespace
{
// Until the next build, GetMessageCall then gives null for every class and message.
void ClearMessageCalls()
{
    std::memset(MessageHandlerDetail::g_Calls, 0, sizeof(MessageHandlerDetail::g_Calls));
}
} // namespace

// Grows only, so a low message ID registered after a high one keeps the earlier entries. Both
// arrays are sized together because callers index them with the same ID straight afterwards. New
// slots have to read as null and 0, meaning no handler and no stated type.
void MessageForwarder::GrowTo(size_t count)
{
    if (m_Handlers.size() < count)
        m_Handlers.resize(count);
    if (m_ParameterTypes.size() < count)
        m_ParameterTypes.resize(count);
}

void MessageForwarder::InheritFrom(const MessageForwarder& ancestor)
{
    GrowTo(ancestor.m_Handlers.size());
    for (size_t i = 0; i < ancestor.m_Handlers.size(); ++i)
    {
        // The parameter type travels with the handler it describes. A slot that already has a
        // handler keeps its own type, even when that is 0.
        if (m_Handlers[i] == nullptr && ancestor.m_Handlers[i] != nullptr)
        {
            m_Handlers[i] = ancestor.m_Handlers[i];
            m_ParameterTypes[i] = ancestor.GetParameterType(static_cast<int32_t>(i));
        }
    }
    if (m_GeneralHandler == nullptr)
        m_GeneralHandler = ancestor.m_GeneralHandler;
}

bool MessageHandler::CanHandleMessage(Object& receiver, int32_t classID, int32_t messageID) const
{
    // The unsigned casts let one comparison reject negative IDs too: -1 becomes 4294967295. Before
    // the build m_MessageCount is 0, so the answer is false for every message.
    if (static_cast<uint32_t>(classID) >= m_Forwarders.size() ||
        static_cast<uint32_t>(messageID) >= static_cast<uint32_t>(m_MessageCount))
        return false;
    const MessageForwarder& forwarder = m_Forwarders[classID];
    if (forwarder.GetHandler(messageID) != nullptr)
        return true;
    // A class that only inherited its general handler has no m_CanHandle of its own and answers
    // false here. The check gets empty message data, so it can judge by receiver and ID alone.
    if (forwarder.m_GeneralHandler != nullptr && (m_Identifiers[messageID].m_Options & kMessageSendToScripts) != 0)
        return forwarder.m_CanHandle != nullptr && forwarder.m_CanHandle(receiver, messageID, MessageData{});
    return false;
}

MessageIdentifier MessageHandler::GetMessageIdentifier(int32_t messageID) const
{
    // Tests the identifier list rather than m_MessageCount, so names and options can be read as
    // soon as the messages are numbered, before the build.
    if (static_cast<uint32_t>(messageID) >= m_Identifiers.size())
        return MessageIdentifier{};
    return m_Identifiers[messageID];
}

int32_t MessageHandler::GetMessageIDFromName(const char* name) const
{
    // The map's key is a std::string, which must not be constructed from a null pointer, hence the
    // substitute.
    auto found = m_IDsByName.find(name != nullptr ? name : "");
    return found != m_IDsByName.end() ? found->second : -1;
}

void CreateMessageHandler()
{
    assert(IsMainThread());
    // A repeated call starts from nothing instead of leaking the previous handler and list. The
    // new handler must be installed before the numbering below, which fills its identifier list
    // and name map only if it finds one.
    DestroyMessageHandler();
    MessageHandlerDetail::g_Installed = NUVRA_NEW(MessageHandler, kMemNewDelete)();
    s_RegistrationList = NUVRA_NEW(dynamic_array<MessageForwarder>, kMemNewDelete)(kMemNewDelete);
    s_LargestComponentClassID = -1;
    InitializeMessageIdentifiers();
}

void DestroyMessageHandler()
{
    ClearMessageCalls();
    NUVRA_DELETE(MessageHandlerDetail::g_Installed, kMemNewDelete);
    MessageHandlerDetail::g_Installed = nullptr;
    NUVRA_DELETE(s_RegistrationList, kMemNewDelete);
    s_RegistrationList = nullptr;
}


// Works in two passes because several identifiers may share a name: the first finds the distinct
// names, the second writes the numbers back to every definition. For the names OnB, OnA, OnB, OnA
// gets 0 and both OnB identifiers get 1.
void InitializeMessageIdentifiers()
{
    std::map<const char*, const MessageIdentifier*, ByteOrderLess> byName;
    const size_t count = GetMessageIdentifierCount();
    for (size_t i = 0; i < count; ++i)
    {
        const MessageIdentifier& identifier = GetMessageIdentifierAt(i);
        if ((identifier.m_Options & kMessageUnregistered) != 0)
            continue;
        // emplace leaves an existing entry alone, so the first definition is the one copied into
        // the handler. Later ones are only compared with it; a conflict is reported, but the
        // numbering goes on.
        auto [position, inserted] = byName.emplace(identifier.m_Name, &identifier);
        if (inserted)
            continue;
        const MessageIdentifier& first = *position->second;
        const bool sameScriptClass =
            first.m_ScriptParameterClass == identifier.m_ScriptParameterClass ||
            (first.m_ScriptParameterClass != nullptr && identifier.m_ScriptParameterClass != nullptr &&
             std::strcmp(first.m_ScriptParameterClass, identifier.m_ScriptParameterClass) == 0);
        if (first.m_ParameterType != identifier.m_ParameterType || !sameScriptClass)
        {
            ErrorString((std::string("There are conflicting definitions of the message: ") + identifier.m_Name +
                         ". The parameter of one message has to be the same across all definitions of that message.")
                            .c_str());
        }
        if (first.m_Options != identifier.m_Options)
            ErrorString((std::string("There are conflicting options of the message: ") + identifier.m_Name).c_str());
    }

    MessageHandler* handler = MessageHandlerDetail::g_Installed;
    int32_t nextID = 0;
    if (handler != nullptr)
    {
        handler->m_Identifiers.clear();
        handler->m_IDsByName.clear();
    }
    std::map<std::string, int32_t> ids;
    for (const auto& [name, identifier] : byName)
    {
        // Copies are pushed in ID order, so an identifier's position in m_Identifiers equals its
        // message ID. Lookups index the list directly on that basis.
        MessageIdentifier copy = *identifier;
        copy.m_MessageID = nextID;
        ids.emplace(name, nextID);
        if (handler != nullptr)
            handler->m_Identifiers.push_back(copy);
        ++nextID;
    }
    for (size_t i = 0; i < count; ++i)
    {
        MessageIdentifier& identifier = GetMessageIdentifierAt(i);
        auto found = ids.find(identifier.m_Name);
        // The option is tested again because an unregistered identifier may share its name with a
        // numbered one; it must keep its own ID.
        if (found != ids.end() && (identifier.m_Options & kMessageUnregistered) == 0)
            identifier.m_MessageID = found->second;
    }
    if (handler != nullptr)
        handler->m_IDsByName = std::move(ids);
}

// Registering the same class and message again replaces the earlier handler and its type.
void RegisterMessageHandler(int32_t classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                            int32_t parameterType)
{
    assert(IsMainThread());
    const int32_t messageID = message.m_MessageID;
    if (messageID < 0)
    {
        ErrorString(FormatString("Message handler registered for the unnumbered message %s", message.m_Name).c_str());
        return;
    }
    MessageForwarder* forwarder = RegistrationForwarder(classID);
    if (forwarder == nullptr)
        return;
    // Must come before the two writes, which index the arrays directly.
    forwarder->GrowTo(static_cast<size_t>(messageID) + 1);
    forwarder->m_Handlers[messageID] = handler;
    forwarder->m_ParameterTypes[messageID] = parameterType;
}

void RegisterGeneralMessageHandler(int32_t classID, MessageHandlerFunction generalHandler,
                                   CanHandleMessageFunction canHandle)
{
    assert(IsMainThread());
    MessageForwarder* forwarder = RegistrationForwarder(classID);
    if (forwarder == nullptr)
        return;
    forwarder->m_GeneralHandler = generalHandler;
    forwarder->m_CanHandle = canHandle;
}

void BuildMessageTable()
{
    assert(IsMainThread());
    if (MessageHandlerDetail::g_Installed == nullptr || s_RegistrationList == nullptr)
        return;
    const ClassRegistry& registry = GetClassRegistry();
    dynamic_array<int32_t> classIDs(kMemTempAlloc);
    registry.FindAllDerivedClasses(ClassIDs::Object, classIDs, false);
    dynamic_array<MessageForwarder>& forwarders = *s_RegistrationList;
    if (!classIDs.empty() && forwarders.size() < static_cast<size_t>(classIDs.back()) + 1)
        forwarders.resize(static_cast<size_t>(classIDs.back()) + 1);

    // Ascending class IDs; each class merges its ancestors nearest first, so
    // the nearest handler wins and the class's own always does.
    for (int32_t classID : classIDs)
    {
        // The walk stops before Object, so handlers registered on Object itself are not passed
        // down. An ancestor may already be merged or not; the result is the same, since each class
        // visits its whole chain and fills only empty slots.
        for (int32_t ancestor = registry.GetSuperClassID(classID); ancestor != ClassIDs::Object;
             ancestor = registry.GetSuperClassID(ancestor))
        {
            forwarders[classID].InheritFrom(forwarders[ancestor]);
        }
    }

    MessageHandler& handler = *MessageHandlerDetail::g_Installed;
    handler.m_Forwarders = forwarders;
    handler.m_ClassCount = static_cast<int32_t>(forwarders.size());
    // The loop below indexes m_Identifiers up to this count, so kNumberedMessageCount must change
    // together with the set of distinct numbered names.
    handler.m_MessageCount = kNumberedMessageCount;
    const size_t bitCount = static_cast<size_t>(handler.m_ClassCount) * static_cast<size_t>(handler.m_MessageCount);
    handler.m_Matrix.clear();
    // Rounds up to whole 32-bit words: 300 classes and 70 messages need 21000 bits, and (21000 +
    // 31) / 32 gives 657 words.
    handler.m_Matrix.resize((bitCount + 31) / 32);
    // The loop writes only the entries that are handled, so calls from an earlier build have to be
    // removed first.
    ClearMessageCalls();

    for (int32_t classID = 0; classID < handler.m_ClassCount; ++classID)
    {
        const MessageForwarder& forwarder = handler.m_Forwarders[classID];
        for (int32_t messageID = 0; messageID < handler.m_MessageCount; ++messageID)
        {
            const MessageIdentifier& identifier = handler.m_Identifiers[messageID];
            bool handles = forwarder.GetHandler(messageID) != nullptr ||
                           (forwarder.m_GeneralHandler != nullptr && (identifier.m_Options & kMessageSendToScripts) != 0);
            const int32_t stated = forwarder.GetParameterType(messageID);
            // A stated type of 0 matches any message. On a real mismatch the message is dropped
            // for this class: the bit stays clear and the call stays null, so the handler is not
            // sent data of a type it does not expect.
            if (handles && stated != 0 && stated != identifier.m_ParameterType)
            {
                ErrorString(FormatString("The message: %s in the class with classID: %d uses a parameter type that is "
                                         "different from the message's parameter type: %d != %d.",
                                         identifier.m_Name, classID, stated, identifier.m_ParameterType)
                                .c_str());
                handles = false;
            }
            if (handles)
            {
                // Must stay the same formula as in HasMessageCallback. With 300 classes, message 2
                // and class 5 give bit 605, which is bit 29 of word 18.
                const size_t bit = static_cast<size_t>(messageID) * static_cast<size_t>(handler.m_ClassCount) +
                                   static_cast<size_t>(classID);
                handler.m_Matrix[bit >> 5] |= 1u << (bit & 31);
                MessageHandlerFunction call = forwarder.GetHandler(messageID);
                // Registration keeps class IDs below the limit; the check
                // keeps a wrong count from writing past the rows.
                if (classID < kClassLimit)
                    MessageHandlerDetail::g_Calls[messageID][classID] = call != nullptr ? call : forwarder.m_GeneralHandler;
            }
        }
    }
    forwarders.clear();
}

bool ShouldScriptComponentReceiveMessage(int32_t messageID, bool enabled)
{
    // An enabled component takes the message without a lookup. A disabled one needs the message's
    // options, so with no handler installed it takes nothing.
    if (enabled)
        return true;
    if (!HaveMessageHandler())
        return false;
    const MessageIdentifier identifier = GetMessageHandler().GetMessageIdentifier(messageID);
    return (identifier.m_Options & kMessageDontSendToDisabled) == 0;
}
} // namespace Nuvra
