// Native bodies of the multiplayer layer's script records: players and view
// IDs are asked of the global network manager (a process without one
// answers as a disconnected peer), and a BitStream reaches the state packer
// of the message being built or read through its handle field.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/Bindings/NetworkBindings.h"
#include "Runtime/Network/Linux/LocalAddresses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Network/NetworkClasses.h"

#include <cstdio>
#include <string>

namespace Nuvra
{
namespace
{
using ManagedPlayer = NuvraEngine::NetworkPlayer;
using ManagedViewID = NuvraEngine::NetworkViewID;
using ManagedStream = NuvraEngine::BitStream;

// Leaves ample room for the longest text built below: a scene ID with both numbers at 4294967295
// takes 44 characters plus the terminator.
constexpr size_t kViewIDTextLimit = 128;

// The managed record holds signed fields and the native one unsigned. The casts keep the bit
// pattern, so a managed m_ID of -1 becomes 4294967295 here and turns back into -1 in
// ManagedViewIDOf. The type passes through unchanged.
NetworkViewID NativeViewID(const ManagedViewID& id)
{
    return NetworkViewID{static_cast<uint32_t>(id.m_LevelPrefix), static_cast<uint32_t>(id.m_ID), id.m_Type};
}

// Inverse of NativeViewID. Both initialise by position, so the order level prefix, ID, type has to
// stay the same in the two functions and in both records.
ManagedViewID ManagedViewIDOf(const NetworkViewID& id)
{
    return ManagedViewID{static_cast<int32_t>(id.m_LevelPrefix), static_cast<int32_t>(id.m_ID), id.m_Type};
}

System::String* NewText(const std::string& text)
{
    return Vorpex::NewString(text.c_str(), text.size());
}

// On a connected client, -2 names the server.
bool IsServerOnClient(const NetworkManager& manager, int32_t index)
{
    // Both tests matter: on a peer that isn't a client, the same index falls through to the
    // callers' ordinary per-index lookup.
    return manager.IsClient() && index == kProxyPlayerIndex;
}

// --- NetworkPlayer -----------------------------------------------------------

System::String* NetworkPlayer_Internal_GetIPAddress(int32_t index)
{
    // The manager is fetched afresh on every call and tested before use, so these natives can be
    // called from a script while no manager exists.
    const NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return NewText("");
    // The server's address is taken from the manager's own record of it; the per-index lookup
    // below serves every other index. The port and GUID natives branch in the same way, so the
    // three answers describe the same peer.
    if (IsServerOnClient(*manager, index))
        return NewText(manager->GetServerAddress().ToString(false));
    return NewText(manager->GetIPAddress(index));
}

int32_t NetworkPlayer_Internal_GetPort(int32_t index)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return 0;
    if (IsServerOnClient(*manager, index))
        return manager->GetServerAddress().port;
    return manager->GetPort(index);
}

System::String* NetworkPlayer_Internal_GetGUID(int32_t index)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // The text "0" stands for no GUID, here and in GetLocalGUID, whereas a missing address gives
    // an empty string.
    if (manager == nullptr)
        return NewText("0");
    if (IsServerOnClient(*manager, index))
        return NewText(manager->GetPeer().GetGuidFromSystemAddress(manager->GetServerAddress()).ToString());
    return NewText(manager->GetGUID(index));
}

// The address the remote side saw in the connect handshake: the server's
// view of a client, or the first player's view of a server; unassigned
// (0.0.0.0, 0) before any connection.
Net::SystemAddress ExternalAddress()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return Net::SystemAddress{0, 0, 0};
    // Starts from the sentinel, so a server without players reaches the return with nothing looked
    // up and reports zeros.
    Net::SystemAddress seen = Net::kUnassignedSystemAddress;
    // The client test comes first, so a client asks about the server even if its player list has
    // entries. The emptiness test guards front(), which is undefined on an empty list.
    if (manager->IsClient())
        seen = manager->GetPeer().GetExternalID(manager->GetServerAddress());
    else if (!manager->GetPlayers().empty())
        seen = manager->GetPeer().GetExternalID(manager->GetPlayers().front().address);
    // The library's sentinel is replaced by zeros so that scripts never see its address or port as
    // if they were real.
    return seen == Net::kUnassignedSystemAddress ? Net::SystemAddress{0, 0, 0} : seen;
}

// The IP and the port natives each run the whole lookup again, so a connection change between the
// two calls can give them different answers.
System::String* NetworkPlayer_Internal_GetExternalIP()
{
    return NewText(ExternalAddress().ToString(false));
}

int32_t NetworkPlayer_Internal_GetExternalPort()
{
    return ExternalAddress().port;
}

// Needs no network manager, unlike the local port below, which exists only while the peer is
// active.
System::String* NetworkPlayer_Internal_GetLocalIP()
{
    return NewText(GetLocalIP());
}

int32_t NetworkPlayer_Internal_GetLocalPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // The null test must stay on the left, because the right side dereferences the manager.
    if (manager == nullptr || !manager->GetPeer().IsActive())
        return 0;
    return manager->GetPeer().GetInternalID().port;
}

int32_t NetworkPlayer_Internal_GetPlayerIndex()
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetPlayerID() : kNoPlayerIndex;
}

System::String* NetworkPlayer_Internal_GetLocalGUID()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || !manager->GetPeer().IsActive())
        return NewText("0");
    return NewText(manager->GetPeer().GetMyGUID().ToString());
}

// --- NetworkViewID and NetworkView -------------------------------------------

void NetworkViewID_INTERNAL_get_unassigned(ManagedViewID& value)
{
    value = ManagedViewID{0, 0, 0};
}

bool NetworkViewID_Internal_IsMine(ManagedViewID& id)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->IsViewIDMine(NativeViewID(id));
}

// The owner goes out twice, through the player record and as the return value, and the two are
// always equal. The record is written even without a manager, so the caller's old index never
// survives the call.
int32_t NetworkViewID_Internal_GetOwner(ManagedViewID& id, ManagedPlayer& player)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    player.index = manager != nullptr ? manager->GetViewIDOwner(NativeViewID(id)) : kNoPlayerIndex;
    return player.index;
}

System::String* NetworkViewID_Internal_GetString(ManagedViewID& id)
{
    char text[kViewIDTextLimit];
    // With ID 7 and prefix 2, a scene ID reads "SceneID: 7 Level Prefix: 2", and any other type
    // reads "AllocatedID: 7". The second form leaves out the prefix, so differing IDs can share a
    // text; equality belongs to Internal_Compare, which tests all three fields.
    if (id.m_Type == NetworkViewID::kSceneType)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", static_cast<uint32_t>(id.m_ID),
                      static_cast<uint32_t>(id.m_LevelPrefix));
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", static_cast<uint32_t>(id.m_ID));
    return Vorpex::NewString(text);
}

bool NetworkViewID_Internal_Compare(ManagedViewID& lhs, ManagedViewID& rhs)
{
    return lhs.m_ID == rhs.m_ID && lhs.m_LevelPrefix == rhs.m_LevelPrefix && lhs.m_Type == rhs.m_Type;
}

NuvraEngine::NetworkView* NetworkView_Find(ManagedViewID& id)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return nullptr;
    NetworkViewLink* link = manager->ViewIDToNetworkView(NativeViewID(id));
    // The cast gives null both for a null link and for a link that is not a NetworkView, so one
    // test below covers an unknown ID and a foreign object alike.
    auto* view = dynamic_cast<NetworkView*>(link);
    return view != nullptr ? static_cast<NuvraEngine::NetworkView*>(GetOrCreateScriptingWrapper(view)) : nullptr;
}

NuvraEngine::NetworkView* NetworkMessageInfo_NullNetworkView(const NuvraEngine::NetworkMessageInfo*)
{
    return nullptr;
}

// --- BitStream ----------------------------------------------------------------

BitstreamPacker& PackerOf(ManagedStream* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        RaiseNullReferenceException("CHECK_PTR");
    return *static_cast<BitstreamPacker*>(self->m_NativeHandle);
}

// One call serves both directions: the packer reads or writes according to its own mode, and the
// result is copied back either way. The bool local selects the bool overload, and the argument
// comes back normalised, so 5 becomes 1.
void BitStream_Serializeb(ManagedStream* self, int32_t& value)
{
    BitstreamPacker& packer = PackerOf(self);
    bool flag = value != 0;
    packer.Serialize(flag);
    value = flag ? 1 : 0;
}

// Only the low byte travels. Characters up to 0xFF survive, while 0x0141 becomes 0x41. The copy
// back also runs when writing, so the sender's argument is narrowed in the same way.
void BitStream_Serializec(ManagedStream* self, char16_t& value)
{
    BitstreamPacker& packer = PackerOf(self);
    auto low = static_cast<uint8_t>(value & 0xFFu);
    packer.Serialize(low);
    value = static_cast<char16_t>(low);
}

// The argument's type picks the packer overload, so sender and receiver must call matching natives
// in the same order. The value is passed by reference without a local copy, as for the 32-bit
// integer and the float.
void BitStream_Serializes(ManagedStream* self, int16_t& value)
{
    PackerOf(self).Serialize(value);
}

void BitStream_Serializei(ManagedStream* self, int32_t& value)
{
    PackerOf(self).Serialize(value);
}

void BitStream_Serializef(ManagedStream* self, float& value, float maxDelta)
{
    PackerOf(self).Serialize(value, maxDelta);
}

void BitStream_Serializeq(ManagedStream* self, NuvraEngine::Quaternion& value, float maxDelta)
{
    BitstreamPacker& packer = PackerOf(self);
    // The local starts from the script's value, so whatever the packer leaves untouched is handed
    // back unchanged. The vector and view ID natives follow the same pattern.
    Quaternionf native(value.x, value.y, value.z, value.w);
    packer.Serialize(native, maxDelta);
    value.x = native.x;
    value.y = native.y;
    value.z = native.z;
    value.w = native.w;
}

void BitStream_Serializev(ManagedStream* self, NuvraEngine::Vector3& value, float maxDelta)
{
    BitstreamPacker& packer = PackerOf(self);
    Vector3f native(value.x, value.y, value.z);
    packer.Serialize(native, maxDelta);
    value.x = native.x;
    value.y = native.y;
    value.z = native.z;
}

void BitStream_Serializen(ManagedStream* self, ManagedViewID& value)
{
    BitstreamPacker& packer = PackerOf(self);
    NetworkViewID native = NativeViewID(value);
    packer.Serialize(native);
    value = ManagedViewIDOf(native);
}

void BitStream_SerializeString(ManagedStream* self, System::String*& value)
{
    BitstreamPacker& packer = PackerOf(self);
    // The string needs its own branch because writing converts from a managed string and reading
    // has to create one. A null string is sent as empty, so the receiver can't tell the two apart.
    // Writing leaves the argument as it was.
    if (packer.IsWriting())
    {
        std::string text = value != nullptr ? std::string(Vorpex::StringToUtf8(value).c_str()) : std::string();
        packer.Serialize(text);
        return;
    }
    // A text that runs past the stream fails the packer; the argument keeps
    // its value, as every other field of a failed read does.
    std::string text;
    // Sampled before the read, so the test below can tell a failure caused by this string from one
    // left by an earlier field. If the packer was fine before and has failed after, the old
    // reference stays.
    const bool wasOk = packer.IsOk();
    packer.Serialize(text);
    if (!wasOk || packer.IsOk())
        value = NewText(text);
}

bool BitStream_get_isReading(ManagedStream* self)
{
    return PackerOf(self).IsReading();
}

bool BitStream_get_isWriting(ManagedStream* self)
{
    return PackerOf(self).IsWriting();
}
} // namespace

// The natives above have internal linkage, so this function is their only way out, and a new one
// needs its line here. Each string must match the managed declaration exactly, and the parameters
// must match the native's.
void RegisterNetworkScriptingBindings()
{
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetIPAddress", &NetworkPlayer_Internal_GetIPAddress);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetPort", &NetworkPlayer_Internal_GetPort);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetExternalIP", &NetworkPlayer_Internal_GetExternalIP);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetExternalPort",
                         &NetworkPlayer_Internal_GetExternalPort);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetLocalIP", &NetworkPlayer_Internal_GetLocalIP);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetLocalPort", &NetworkPlayer_Internal_GetLocalPort);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetPlayerIndex", &NetworkPlayer_Internal_GetPlayerIndex);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetGUID", &NetworkPlayer_Internal_GetGUID);
    RegisterInternalCall("NuvraEngine.NetworkPlayer::Internal_GetLocalGUID", &NetworkPlayer_Internal_GetLocalGUID);

    // The entries whose method name starts with INTERNAL_ bind natives that take their structs by
    // reference, so the signatures above must keep the reference parameters.
    RegisterInternalCall("NuvraEngine.NetworkViewID::INTERNAL_get_unassigned", &NetworkViewID_INTERNAL_get_unassigned);
    RegisterInternalCall("NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine", &NetworkViewID_Internal_IsMine);
    RegisterInternalCall("NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner", &NetworkViewID_Internal_GetOwner);
    RegisterInternalCall("NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString",
                         &NetworkViewID_Internal_GetString);
    RegisterInternalCall("NuvraEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare", &NetworkViewID_Internal_Compare);
    RegisterInternalCall("NuvraEngine.NetworkView::INTERNAL_CALL_Find", &NetworkView_Find);
    RegisterInternalCall("NuvraEngine.NetworkMessageInfo::NullNetworkView", &NetworkMessageInfo_NullNetworkView);

    RegisterInternalCall("NuvraEngine.BitStream::Serializeb", &BitStream_Serializeb);
    RegisterInternalCall("NuvraEngine.BitStream::Serializec", &BitStream_Serializec);
    RegisterInternalCall("NuvraEngine.BitStream::Serializes", &BitStream_Serializes);
    RegisterInternalCall("NuvraEngine.BitStream::Serializei", &BitStream_Serializei);
    RegisterInternalCall("NuvraEngine.BitStream::Serializef", &BitStream_Serializef);
    RegisterInternalCall("NuvraEngine.BitStream::INTERNAL_CALL_Serializeq", &BitStream_Serializeq);
    RegisterInternalCall("NuvraEngine.BitStream::INTERNAL_CALL_Serializev", &BitStream_Serializev);
    RegisterInternalCall("NuvraEngine.BitStream::INTERNAL_CALL_Serializen", &BitStream_Serializen);
    // The string version is registered as plain Serialize, without a type suffix, so its
    // registered name differs from the name of its native.
    RegisterInternalCall("NuvraEngine.BitStream::Serialize", &BitStream_SerializeString);
    RegisterInternalCall("NuvraEngine.BitStream::get_isReading", &BitStream_get_isReading);
    RegisterInternalCall("NuvraEngine.BitStream::get_isWriting", &BitStream_get_isWriting);
}
} // namespace Nuvra
