/*
 * Gives scripts their view of the engine's networking: players, view IDs, message details and the
 * bit stream that carries state. The value types hold little more than identifiers, and questions
 * about them, such as an address, an owner or whether two IDs match, are passed to the engine
 * through internal calls. BitStream uses one set of by-reference calls for both directions, so the
 * same script code can send a value or receive it. The end of the file registers the classes and
 * their fields with the scripting runtime.
 */
#include "ScriptingAPI/Network/NetworkClasses.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <string>
#include <type_traits>

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// Native code copies the three value types verbatim.
static_assert(std::is_standard_layout_v<NetworkPlayer> && sizeof(NetworkPlayer) == 4);
// Three 4-byte fields with no padding. A change to a field's size or order has to be matched on
// the native side, and these checks stop the build until someone looks at it.
static_assert(std::is_standard_layout_v<NetworkViewID> && sizeof(NetworkViewID) == 12);
static_assert(offsetof(NetworkViewID, m_ID) == 4 && offsetof(NetworkViewID, m_Type) == 8);
// The sizes add up without padding: 8 bytes before m_Sender, 4 for the NetworkPlayer and 12 for
// the NetworkViewID make 24.
static_assert(std::is_standard_layout_v<NetworkMessageInfo> && sizeof(NetworkMessageInfo) == 24);
static_assert(offsetof(NetworkMessageInfo, m_Sender) == 8 && offsetof(NetworkMessageInfo, m_ViewID) == 12);

// --- NetworkPlayer -----------------------------------------------------------

NetworkPlayer NetworkPlayer::New(System::String*, int32_t)
{
    // Both arguments are ignored. The caller still gets a usable value, a player with index 0, so
    // the logged error is the only sign that the request was not honoured.
    Debug::LogError(Nuvra::Vorpex::NewString("Creating a NetworkPlayer from an address and a port is not supported"));
    return NetworkPlayer{0};
}

System::String* NetworkPlayer::get_ipAddress() const
{
    // The local player is asked about through separate calls that take no index. The local index
    // is fetched again on each call, not cached, so the choice follows the engine's current
    // answer. The port and GUID getters choose in the same way.
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalIP() : Internal_GetIPAddress(index);
}

int32_t NetworkPlayer::get_port() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalPort() : Internal_GetPort(index);
}

System::String* NetworkPlayer::get_guid() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalGUID() : Internal_GetGUID(index);
}

bool NetworkPlayer::Equals(System::Object* other) const
{
    // Null or a box of another type gives a null pointer here, hence unequal. Two players are
    // equal when their indices are, with no call into the engine.
    const NetworkPlayer* player = UnboxedAs<NetworkPlayer>(other);
    return player != nullptr && player->index == index;
}

System::String* NetworkPlayer::ToString() const
{
    // The text is just the decimal index, such as 3 for player 3. The temporary std::string lives
    // until NewString has returned, which keeps the c_str pointer valid for the call.
    return Nuvra::Vorpex::NewString(std::to_string(index).c_str());
}

System::String* NetworkPlayer::Internal_GetIPAddress(int32_t index)
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetIPAddress", System::String*(int32_t)>::Invoke(index);
}

int32_t NetworkPlayer::Internal_GetPort(int32_t index)
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetPort", int32_t(int32_t)>::Invoke(index);
}

System::String* NetworkPlayer::Internal_GetExternalIP()
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetExternalIP", System::String*()>::Invoke();
}

int32_t NetworkPlayer::Internal_GetExternalPort()
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetExternalPort", int32_t()>::Invoke();
}

System::String* NetworkPlayer::Internal_GetLocalIP()
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetLocalIP", System::String*()>::Invoke();
}

int32_t NetworkPlayer::Internal_GetLocalPort()
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetLocalPort", int32_t()>::Invoke();
}

int32_t NetworkPlayer::Internal_GetPlayerIndex()
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetPlayerIndex", int32_t()>::Invoke();
}

System::String* NetworkPlayer::Internal_GetGUID(int32_t index)
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetGUID", System::String*(int32_t)>::Invoke(index);
}

System::String* NetworkPlayer::Internal_GetLocalGUID()
{
    return InternalCall<"NuvraEngine.NetworkPlayer::Internal_GetLocalGUID", System::String*()>::Invoke();
}

// --- NetworkViewID -----------------------------------------------------------

NetworkViewID NetworkViewID::get_unassigned()
{
    // The unassigned ID comes from the engine instead of being spelled out here, so code that
    // needs it should call this getter and not build one from assumed field values.
    NetworkViewID id;
    INTERNAL_get_unassigned(id);
    return id;
}

NetworkPlayer NetworkViewID::get_owner() const
{
    // The braces give player a defined value before the engine writes through the reference. The
    // int32_t that Internal_GetOwner returns is dropped; only the player is used.
    NetworkPlayer player{};
    Internal_GetOwner(*this, player);
    return player;
}

bool NetworkViewID::Equals(System::Object* other) const
{
    const NetworkViewID* id = UnboxedAs<NetworkViewID>(other);
    // The engine decides whether two IDs match, the same test get_networkView uses, so the fields
    // are not compared here. The null check must come first because *id is dereferenced for the
    // call.
    return id != nullptr && Internal_Compare(*this, *id);
}

void NetworkViewID::INTERNAL_get_unassigned(NetworkViewID& value)
{
    InternalCall<"NuvraEngine.NetworkViewID::INTERNAL_get_unassigned", void(NetworkViewID&)>::Invoke(value);
}

bool NetworkViewID::Internal_IsMine(NetworkViewID value)
{
    // The internal call's name carries the INTERNAL_CALL_ prefix that the method itself lacks; the
    // string is what identifies the engine function, so renaming the method must not change it.
    // The same holds for the other view ID calls below.
    return InternalCall<"NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine", bool(NetworkViewID&)>::Invoke(
        value);
}

int32_t NetworkViewID::Internal_GetOwner(NetworkViewID value, NetworkPlayer& player)
{
    // value is a copy, so the engine receives the address of a local and a const caller can pass
    // *this. player is the caller's own variable and receives the result.
    return InternalCall<"NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner",
                        int32_t(NetworkViewID&, NetworkPlayer&)>::Invoke(value, player);
}

System::String* NetworkViewID::Internal_GetString(NetworkViewID value)
{
    return InternalCall<"NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString",
                        System::String*(NetworkViewID&)>::Invoke(value);
}

bool NetworkViewID::Internal_Compare(NetworkViewID lhs, NetworkViewID rhs)
{
    // Taking both IDs by value lets const methods and temporaries be compared, although the
    // engine's signature wants non-const references.
    return InternalCall<"NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare",
                        bool(NetworkViewID&, NetworkViewID&)>::Invoke(lhs, rhs);
}

// --- NetworkMessageInfo and NetworkView ---------------------------------------

NetworkView* NetworkMessageInfo::get_networkView() const
{
    // A message without a view is answered with a logged error and the engine's null-view result
    // instead of a lookup. The message text names OnNetworkInstantiate as a place where this is
    // expected.
    if (NetworkViewID::Internal_Compare(m_ViewID, NetworkViewID::get_unassigned()))
    {
        Debug::LogError(Nuvra::Vorpex::NewString("No NetworkView is assigned to this NetworkMessageInfo object. Note "
                                                 "that this is expected in OnNetworkInstantiate()."));
        return NullNetworkView();
    }
    return NetworkView::Find(m_ViewID);
}

NetworkView* NetworkMessageInfo::NullNetworkView() const
{
    // The instance form of the call passes this as its first argument, so the engine gets the
    // address of the message info itself and not a copy.
    return InstanceInternalCall<"NuvraEngine.NetworkMessageInfo::NullNetworkView",
                                NetworkView*(const NetworkMessageInfo*)>::Invoke(this);
}

NetworkView* NetworkView::Find(NetworkViewID viewID)
{
    // The lookup is done by the engine on each call; no view is cached here.
    return InternalCall<"NuvraEngine.NetworkView::INTERNAL_CALL_Find", NetworkView*(NetworkViewID&)>::Invoke(viewID);
}

// --- BitStream -----------------------------------------------------------------

void BitStream::Serialize(bool& value)
{
    // Serializeb works on an int32_t, so the bool travels through a local. When the stream is
    // reading, the call overwrites flag, and the copy back below is what delivers the received
    // value.
    int32_t flag = value ? 1 : 0;
    Serializeb(flag);
    // Any non-zero value counts as true.
    value = flag != 0;
}

void BitStream::Serialize(NetworkPlayer& value)
{
    // A player is carried as its bare index, through the same call as an ordinary int32_t. Sender
    // and receiver must therefore serialize it at the same place in their sequence of calls.
    int32_t index = value.index;
    Serializei(index);
    value.index = index;
}

void BitStream::Serialize(System::String*& value)
{
    // The reference is to the string pointer, not to the characters, so the engine can make the
    // caller's variable point to a different string.
    InstanceInternalCall<"NuvraEngine.BitStream::Serialize", void(BitStream*, System::String*&)>::Invoke(this, value);
}

bool BitStream::get_isReading()
{
    // Scripts test this to tell whether a Serialize call will fill their variable or send it.
    return InstanceInternalCall<"NuvraEngine.BitStream::get_isReading", bool(BitStream*)>::Invoke(this);
}

bool BitStream::get_isWriting()
{
    return InstanceInternalCall<"NuvraEngine.BitStream::get_isWriting", bool(BitStream*)>::Invoke(this);
}

void BitStream::Serializeb(int32_t& value)
{
    // The int32_t must match the engine's parameter width; passing a bool's address here would let
    // the call touch bytes beyond it. That is why the bool overload converts first.
    InstanceInternalCall<"NuvraEngine.BitStream::Serializeb", void(BitStream*, int32_t&)>::Invoke(this, value);
}

void BitStream::Serializec(char16_t& value)
{
    InstanceInternalCall<"NuvraEngine.BitStream::Serializec", void(BitStream*, char16_t&)>::Invoke(this, value);
}

void BitStream::Serializes(int16_t& value)
{
    InstanceInternalCall<"NuvraEngine.BitStream::Serializes", void(BitStream*, int16_t&)>::Invoke(this, value);
}

void BitStream::Serializei(int32_t& value)
{
    InstanceInternalCall<"NuvraEngine.BitStream::Serializei", void(BitStream*, int32_t&)>::Invoke(this, value);
}

void BitStream::Serializef(float& value, float maxDelta)
{
    // maxDelta is handed to the engine unchanged, as in the quaternion and vector versions; no
    // comparison is made on this side.
    InstanceInternalCall<"NuvraEngine.BitStream::Serializef", void(BitStream*, float&, float)>::Invoke(this, value,
                                                                                                     maxDelta);
}

void BitStream::Serializeq(Quaternion& value, float maxDelta)
{
    // This uses the static form of the call, so this is written out as the first argument. The
    // quaternion goes by reference and can be replaced in place when the stream is reading. The
    // vector and view ID versions follow the same pattern.
    InternalCall<"NuvraEngine.BitStream::INTERNAL_CALL_Serializeq", void(BitStream*, Quaternion&, float)>::Invoke(
        this, value, maxDelta);
}

void BitStream::Serializev(Vector3& value, float maxDelta)
{
    InternalCall<"NuvraEngine.BitStream::INTERNAL_CALL_Serializev", void(BitStream*, Vector3&, float)>::Invoke(
        this, value, maxDelta);
}

void BitStream::Serializen(NetworkViewID& value)
{
    // The whole 12-byte ID is passed by reference, which relies on the layout checked at the top
    // of the file.
    InternalCall<"NuvraEngine.BitStream::INTERNAL_CALL_Serializen", void(BitStream*, NetworkViewID&)>::Invoke(this,
                                                                                                            value);
}

// --- Registration --------------------------------------------------------------

VORPEX_BEGIN_CLASS(RPC, "NuvraEngine", "RPC", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(NetworkPlayer, "NuvraEngine", "NetworkPlayer", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(index, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(NetworkViewID, "NuvraEngine", "NetworkViewID", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_LevelPrefix, kFieldPrivate)
    VORPEX_FIELD(m_ID, kFieldPrivate)
    VORPEX_FIELD(m_Type, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(NetworkMessageInfo, "NuvraEngine", "NetworkMessageInfo", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_TimeStamp, kFieldPrivate)
    VORPEX_FIELD(m_Sender, kFieldPrivate)
    VORPEX_FIELD(m_ViewID, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(BitStream, "NuvraEngine", "BitStream", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_isReading)
    VORPEX_METHOD(get_isWriting)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(NetworkView, "NuvraEngine", "NetworkView", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(HostData, "NuvraEngine", "HostData", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Nat, kFieldPrivate)
    VORPEX_FIELD(m_GameType, kFieldPrivate)
    VORPEX_FIELD(m_GameName, kFieldPrivate)
    VORPEX_FIELD(m_ConnectedPlayers, kFieldPrivate)
    VORPEX_FIELD(m_PlayerLimit, kFieldPrivate)
    VORPEX_FIELD(m_IP, kFieldPrivate)
    VORPEX_FIELD(m_Port, kFieldPrivate)
    VORPEX_FIELD(m_PasswordProtected, kFieldPrivate)
    VORPEX_FIELD(m_Comment, kFieldPrivate)
    VORPEX_FIELD(m_GUID, kFieldPrivate)
VORPEX_END_CLASS()

void RegisterNetworkApiClasses()
{
    // Each call is made for its effect, and the returned class is dropped. NetworkMessageInfo
    // comes after the two value types it contains. A class added to this file needs a registration
    // block above and a line here.
    RPC::VorpexClass();
    NetworkPlayer::VorpexClass();
    NetworkViewID::VorpexClass();
    NetworkMessageInfo::VorpexClass();
    BitStream::VorpexClass();
    NetworkView::VorpexClass();
    HostData::VorpexClass();
}
} // namespace NuvraEngine
