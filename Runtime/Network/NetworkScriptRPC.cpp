/*
 * Turns an arriving call into a script method invocation. ReceiveRPC reads the view ID and mode
 * from the front of the payload, may pass the call on through the manager, and hands the rest to
 * InvokeRPCOnGameObject, which walks the scripts of the view's game object. There FindRPCMethod
 * picks the method by name, and DecodeAndInvokeRPC decodes the arguments in declaration order and
 * runs it. The payload's read offset ties these steps together: it must stand at the first
 * parameter bit when the walk starts, and it is put back there before each attempt.
 */
#include "Runtime/Network/NetworkScriptRPC.h"

#include "Platform/NetPeer/StringCompressor.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Network/NetworkClasses.h"

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Width of the mode on the wire, so values run from 0 to 7. The sender has to write the same
// width, or the bits after it shift.
constexpr uint32_t kModeBits = 3;
// Sizes the two stack arrays in DecodeAndInvokeRPC; a method declaring more parameters is refused
// as a mismatch before a slot is touched.
constexpr int kMaxRPCParameters = 32;

// One argument's storage: values in place, references as the reference.
struct alignas(8) ArgumentSlot
{
    // Values are decoded in place, so a value type newly accepted by ReadParameter must fit here
    // as well; the assertion below covers NetworkMessageInfo.
    uint8_t bytes[24];
};
static_assert(sizeof(NuvraEngine::NetworkMessageInfo) <= sizeof(ArgumentSlot));

// How an element of an array parameter travels: its in-memory image.
int RawElementSize(ScriptingClassPtr element)
{
    using namespace Vorpex;
    // The result serves both as the managed array's element size and as the payload bytes per
    // element, so it has to equal the type's size in memory.
    if (element == ClassOf<bool>() || element == ClassOf<uint8_t>())
        return 1;
    if (element == ClassOf<int32_t>() || element == ClassOf<float>() || element == NuvraEngine::NetworkPlayer::VorpexClass())
        return 4;
    // Three 32-bit fields, 3 * 4 = 12 bytes.
    if (element == NuvraEngine::NetworkViewID::VorpexClass() || element == NuvraEngine::Vector3::VorpexClass())
        return 12;
    if (element == NuvraEngine::Quaternion::VorpexClass())
        return 16;
    // Zero marks an element type that cannot travel as raw bytes; ReadParameter then refuses the
    // parameter.
    return 0;
}

// Goes through the native ID because the managed struct has signed fields and another layout role;
// value stays untouched when the read fails.
bool ReadViewIDValue(Net::BitStream& payload, NuvraEngine::NetworkViewID& value)
{
    NetworkViewID id;
    if (!ReadViewID(payload, id))
        return false;
    // ReadViewID yields at most 15 bits of level prefix and 29 bits of ID, so the casts to signed
    // keep the numbers.
    value = {static_cast<int32_t>(id.m_LevelPrefix), static_cast<int32_t>(id.m_ID), id.m_Type};
    return true;
}

// Reads one parameter into its slot; false when its type is not one an RPC
// may take or the payload runs out.
bool ReadParameter(ScriptingTypePtr type, Net::BitStream& payload, ArgumentSlot& slot, void*& argument,
                   const NuvraEngine::NetworkMessageInfo& info)
{
    using namespace Vorpex;
    // The accepted structs share one type code, so the class is what tells them apart.
    const ScriptingClassPtr klass = ScriptingTypeClass(type);
    // The invoke gets the address of the slot for every kind of argument. For strings and arrays
    // the slot holds the reference, so the callee is given a pointer to a reference.
    argument = slot.bytes;
    switch (ScriptingTypeCode(type))
    {
    // A lone bool takes a single bit here, while an element of a bool array takes a whole byte.
    case kTypeCodeBoolean:
        return payload.Read(*reinterpret_cast<bool*>(slot.bytes));
    case kTypeCodeInt32:
        return payload.Read(*reinterpret_cast<int32_t*>(slot.bytes));
    case kTypeCodeSingle:
        return payload.Read(*reinterpret_cast<float*>(slot.bytes));
    case kTypeCodeString:
    {
        // An undecodable text is a null argument; only running out of
        // payload is a mismatch.
        std::string text;
        const bool decoded = Net::DecodeString(text, Net::kMaxCompressedText, payload);
        ScriptingObjectPtr value = decoded ? ScriptingStringNewWithLength(text.data(), text.size()) : nullptr;
        std::memcpy(slot.bytes, &value, sizeof value);
        return !payload.HasFailed();
    }
    case kTypeCodeValueType:
        if (klass == NuvraEngine::NetworkPlayer::VorpexClass())
            return payload.Read(reinterpret_cast<NuvraEngine::NetworkPlayer*>(slot.bytes)->index);
        if (klass == NuvraEngine::NetworkViewID::VorpexClass())
            return ReadViewIDValue(payload, *reinterpret_cast<NuvraEngine::NetworkViewID*>(slot.bytes));
        if (klass == NuvraEngine::Vector3::VorpexClass())
        {
            auto* v = reinterpret_cast<NuvraEngine::Vector3*>(slot.bytes);
            return payload.Read(v->x) && payload.Read(v->y) && payload.Read(v->z);
        }
        if (klass == NuvraEngine::Quaternion::VorpexClass())
        {
            auto* q = reinterpret_cast<NuvraEngine::Quaternion*>(slot.bytes);
            return payload.Read(q->x) && payload.Read(q->y) && payload.Read(q->z) && payload.Read(q->w);
        }
        // This parameter may stand anywhere in the list: its neighbours are read as if it were not
        // there.
        if (klass == NuvraEngine::NetworkMessageInfo::VorpexClass())
        {
            // Built from the delivery; takes no payload bits.
            std::memcpy(slot.bytes, &info, sizeof info);
            return true;
        }
        return false;
    case kTypeCodeSZArray:
    {
        const ScriptingClassPtr element = ScriptingTypeRecordClass(type);
        int32_t count = 0;
        // A negative count would turn into a huge unsigned number in the casts below, so it is
        // refused first.
        if (!payload.Read(count) || count < 0)
            return false;
        ScriptingObjectPtr array = nullptr;
        if (ScriptingTypeCode(ScriptingClassType(element)) == kTypeCodeString)
        {
            // Each text needs at least its count: bound before allocating.
            if (static_cast<uint32_t>(count) > payload.GetNumberOfUnreadBits() / 16)
                return false;
            // The array is sized by a count that has passed the bound above: with 160 unread bits,
            // at most 160 / 16 = 10 texts are accepted.
            array = ScriptingArrayNew(element, sizeof(ScriptingObjectPtr), count);
            for (int32_t i = 0; i < count; ++i)
            {
                std::string text;
                const bool decoded = Net::DecodeString(text, Net::kMaxCompressedText, payload);
                // Running out of payload gives up the whole array, whereas a text that merely
                // cannot be decoded becomes a null element and reading goes on.
                if (payload.HasFailed())
                    return false;
                ScriptingArraySetReference(array, i,
                                           decoded ? ScriptingStringNewWithLength(text.data(), text.size()) : nullptr);
            }
        }
        else
        {
            // Three Vector3 elements need 3 * 12 * 8 = 288 unread bits. The product is taken in 64
            // bits because 2^30 elements of 4 bytes would make 2^35 bits, which wraps to 0 in 32
            // bits and would pass the test.
            const int size = RawElementSize(element);
            // The count comes from the network: refused before anything is
            // sized when the payload cannot hold that many elements.
            if (size == 0 || static_cast<uint64_t>(count) * static_cast<uint64_t>(size) * 8 > payload.GetNumberOfUnreadBits())
                return false;
            array = ScriptingArrayNew(element, size, count);
            // An empty array has no element 0 whose address could be taken, so the read is skipped
            // and the array stays valid with length 0.
            if (count != 0 && !payload.ReadBytes(ScriptingArrayElementAddress(array, 0, size),
                                                 static_cast<size_t>(count) * static_cast<size_t>(size)))
                return false;
        }
        std::memcpy(slot.bytes, &array, sizeof array);
        return true;
    }
    // A type code outside the list counts as a parameter mismatch, not as an error of its own.
    default:
        return false;
    }
}
} // namespace

// One receiver serves all script methods: the call carries the name and FindRPCMethod looks the
// method up again on the target script, so the handle given here is not kept.
void RegisterRPCName(const char* methodName, ScriptingMethodPtr)
{
    NetworkManager::RegisterScriptRPCName(methodName, &ReceiveRPC);
}

// Handles one call from header to invocation. A call meant for one player is passed on before the
// view is looked up; any other call must find its view and pass the group check before it is
// relayed and then run here.
void ReceiveRPC(Net::RPCParameters* call)
{
    // The receiving peer picks the manager. Without one the call is dropped silently, as there is
    // nothing to log through.
    NetworkManager* manager = NetworkManager::FindManagerOfPeer(call->recipient);
    if (manager == nullptr)
        return;
    // The bit count is rounded up to whole bytes: 43 bits give (43 + 7) / 8 = 6 bytes, so up to 7
    // padding bits can count as unread at the end.
    Net::BitStream payload(call->input, (call->numberOfBitsOfData + 7) / 8, false);
    NetworkViewID viewID;
    uint32_t mode = 0;
    if (!ReadViewID(payload, viewID) || !payload.ReadBitsOf(mode, kModeBits))
    {
        manager->NetworkError(FormatString("Dropped a truncated RPC '%s' from %s", call->functionName,
                                           call->sender.ToString().c_str())
                                  .c_str());
        return;
    }
    manager->NetworkLog(FormatString("Received RPC '%s'- mode %d - sender %s", call->functionName,
                                     static_cast<int>(mode & kRPCTargetMask), call->sender.ToString().c_str())
                            .c_str());

    // The mask strips mode bits outside the target code before the comparison; the full mode is
    // still what gets relayed.
    if ((mode & kRPCTargetMask) == kRPCTargetPlayer)
    {
        bool relayToPlayer = false;
        int32_t target = 0;
        // The player index is in the payload just when the bit is set, so the second read depends
        // on the first.
        if (!payload.Read(relayToPlayer) || (relayToPlayer && !payload.Read(target)))
        {
            manager->NetworkError(FormatString("Dropped a truncated RPC '%s' from %s", call->functionName,
                                               call->sender.ToString().c_str())
                                      .c_str());
            return;
        }
        if (relayToPlayer)
        {
            // The target gets the call with a clear bit, so it runs it and
            // does not pass it on again.
            Net::BitStream relayed;
            // The ID came out of ReadViewID, so it lies within a form that WriteViewID can encode.
            WriteViewID(relayed, viewID);
            // The mode goes on unchanged, so the target will look for a relay bit after it;
            // without one it would take the first parameter bit for it.
            relayed.WriteBitsOf(mode, kModeBits);
            relayed.Write(false);
            // The parameters need not start on a byte boundary, so they are copied as bits. After
            // a 16-bit ID, 3 mode bits, the relay bit and a 32-bit index the offset is 52; a
            // 10-byte payload then leaves 28 bits, held in (28 + 7) / 8 = 4 bytes.
            const uint32_t rest = payload.GetNumberOfUnreadBits();
            std::vector<uint8_t> bits((rest + 7) / 8);
            payload.ReadBits(bits.data(), rest, false);
            relayed.WriteBits(bits.data(), rest, false);
            manager->RelayRPCToPlayer(call->functionName, relayed, target);
            // The call does not run on the relaying peer, which therefore needs no view of that
            // ID.
            return;
        }
    }

    // Remembers the first parameter bit, for example 16 + 3 = 19 after a short ID and a mode
    // without a relay bit, since the relay below is given the message from its start.
    const uint32_t parametersStart = payload.GetReadOffset();
    // The cast gives null both for an unknown ID and for an object of another type, so the two end
    // in the same error.
    auto* view = dynamic_cast<NetworkView*>(manager->ViewIDToNetworkView(viewID));
    if (view == nullptr)
    {
        manager->NetworkError(FormatString("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist",
                                           call->functionName, viewID.ToString().c_str())
                                  .c_str());
        return;
    }
    // Checked before the relay, so a call for a refused group neither runs here nor reaches other
    // players through this peer.
    if (!manager->MayReceiveGroup(call->sender, view->GetGroup()))
    {
        manager->NetworkInfo(FormatString("RPC %s is ignored since the group of the network view is disabled.",
                                          call->functionName)
                                 .c_str(),
                             view->GetInstanceID());
        return;
    }
    // The relay takes the whole message, header included, so reading starts over at bit 0. A false
    // answer from it ends the call before anything runs locally.
    payload.ResetReadPosition();
    if (!manager->RelayRPC(call->functionName, static_cast<int32_t>(mode), viewID, view->GetGroup(),
                           call->remoteTimestamp, call->sender, payload))
        return;
    payload.SetReadOffset(parametersStart);
    if (GameObject* gameObject = view->GetGameObjectPtr())
        InvokeRPCOnGameObject(manager, *gameObject, call->functionName, payload, call->sender, viewID,
                              call->remoteTimestamp, view);
}

// Offers the call to the scripts in component order and stops at the first one that runs it. A
// script without the method, with other parameters or with a raised exception lets the walk go on,
// while a kFailed lookup ends it.
void InvokeRPCOnGameObject(const NetworkManager* manager, GameObject& gameObject, const char* methodName,
                           Net::BitStream& payload,
                           const Net::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                           NetworkView* view)
{
    const int32_t context = view != nullptr ? view->GetInstanceID() : 0;
    const uint32_t start = payload.GetReadOffset();
    // The ID outlives the object, whereas the reference would dangle if a called script destroyed
    // it.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool declared = false;
    // Scripts may add or remove components: the walk goes by index and
    // looks the game object up again after every call.
    for (int i = 0;; ++i)
    {
        auto* current = static_cast<GameObject*>(ResolveInstanceId(gameObjectID));
        if (current == nullptr || i >= current->GetComponentCount())
            break;
        Component& component = current->GetComponentAtIndex(i);
        if (!IsDerivedFrom(component.GetClassID(), ClassIDs::ScriptBehaviour))
            continue;
        ScriptingMethodPtr method = nullptr;
        const RPCMethodLookup lookup = FindRPCMethod(&component, methodName, method, context);
        if (lookup == RPCMethodLookup::kFailed)
            return;
        if (lookup == RPCMethodLookup::kAbsent)
            continue;
        // Set before decoding, so a parameter mismatch, which logs its own error, is not also
        // reported as a missing function.
        declared = true;
        // DecodeAndInvokeRPC takes its starting point from this offset.
        payload.SetReadOffset(start);
        if (DecodeAndInvokeRPC(manager, static_cast<ScriptBehaviour&>(component), method, payload, sender, viewID,
                               timestamp, context))
            return;
    }
    // Here the walk has invoked nothing, so gameObject is still as the caller passed it and its
    // name can be read.
    if (!declared)
        ErrorStringObject(FormatString("RPC call failed because the function '%s' does not exist in any script attached "
                                       "to'%s'",
                                       methodName, gameObject.GetName())
                              .c_str(),
                          context);
}

// Callers must go by the result and not by method, which is also set when the lookup fails for
// want of the attribute.
RPCMethodLookup FindRPCMethod(Component* component, const char* methodName, ScriptingMethodPtr& method,
                              int32_t contextInstanceID)
{
    method = nullptr;
    if (component == nullptr || !IsDerivedFrom(component->GetClassID(), ClassIDs::ScriptBehaviour))
    {
        ErrorStringObject("RPC call failed because the observed object is not a script.", contextInstanceID);
        return RPCMethodLookup::kFailed;
    }
    auto& script = static_cast<ScriptBehaviour&>(*component);
    if (script.GetInstance() == nullptr)
    {
        ErrorStringObject(FormatString("RPC call failed because the script couldn't be loaded. The function was '%s'.",
                                       methodName)
                              .c_str(),
                          contextInstanceID);
        return RPCMethodLookup::kFailed;
    }
    // The call does not say how many parameters it carries, so the name alone decides; whether
    // they fit shows when they are decoded.
    method = ScriptingClassFindMethod(script.GetScriptClass(), methodName, -1);
    if (method == nullptr)
        return RPCMethodLookup::kAbsent;
    // The name comes from the network, so the attribute decides whether a call may reach the
    // method. A method without it ends the walk instead of being skipped.
    if (!ScriptingMethodHasAttribute(method, NuvraEngine::RPC::VorpexClass()))
    {
        ErrorStringObject(FormatString("RPC call failed because the function '%s' in '%s' does not have the RPC "
                                       "attribute. You need to add the RPC attribute in front of the function declaration",
                                       methodName, ScriptingClassName(ScriptingMethodClass(method)))
                              .c_str(),
                          contextInstanceID);
        return RPCMethodLookup::kFailed;
    }
    return RPCMethodLookup::kFound;
}

// False covers both a mismatch and a raised exception, and the caller then tries the next script;
// effects a method had before raising remain.
bool DecodeAndInvokeRPC(const NetworkManager* manager, ScriptBehaviour& script, ScriptingMethodPtr method,
                        Net::BitStream& payload, const Net::SystemAddress& sender, const NetworkViewID& viewID,
                        uint64_t timestamp, int32_t contextInstanceID)
{
    NuvraEngine::NetworkMessageInfo info{};
    // Milliseconds become seconds: 2500 gives 2.5.
    info.m_TimeStamp = static_cast<double>(timestamp) / 1000.0;
    info.m_Sender.index = manager != nullptr ? manager->GetPlayerIndex(sender) : kNoPlayerIndex;
    info.m_ViewID = {static_cast<int32_t>(viewID.m_LevelPrefix), static_cast<int32_t>(viewID.m_ID), viewID.m_Type};

    // A reader of its own: a failed read of an earlier script's attempt
    // must not count against this one.
    Net::BitStream parameters(payload.GetData(), payload.GetNumberOfBytesUsed(), false);
    // The copy starts where payload stands and leaves payload's own offset alone.
    parameters.SetReadOffset(payload.GetReadOffset());
    const int count = ScriptingMethodParameterCount(method);
    ArgumentSlot slots[kMaxRPCParameters];
    void* arguments[kMaxRPCParameters];
    // Also keeps the loop from indexing past the end of slots and arguments.
    bool matched = count <= kMaxRPCParameters;
    // The payload has no type tags, so the declaration alone says how many bits each read takes.
    // For (int, NetworkMessageInfo) the first takes 32 bits and the second none; bits left over at
    // the end are no mismatch.
    for (int i = 0; matched && i < count; ++i)
        matched = ReadParameter(ScriptingMethodParameterType(method, i), parameters, slots[i], arguments[i], info);
    const char* className = ScriptingClassName(ScriptingMethodClass(method));
    if (!matched)
    {
        ErrorStringObject(FormatString("Failed to invoke arriving RPC method because the parameters didn't match the "
                                       "function declaration. '%s' of '%s'.",
                                       ScriptingMethodName(method), className)
                              .c_str(),
                          contextInstanceID);
        return false;
    }
    ScriptingObjectPtr instance = script.GetInstance();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvoke(method, instance, arguments, &exception);
    if (exception != nullptr)
    {
        // Reported against the script that raised, unlike the errors above, which point at the
        // view.
        LogManagedException(exception, script.GetInstanceID(), "");
        return false;
    }
    // A method that answers an enumerator runs on as a coroutine.
    if (result != nullptr && ScriptingTypeClass(ScriptingMethodReturnType(method)) == System::Collections::IEnumerator::VorpexClass())
        script.StartCoroutine_Auto(result);
    return true;
}
} // namespace Nuvra
