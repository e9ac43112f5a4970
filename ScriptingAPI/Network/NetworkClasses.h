#pragma once
// The multiplayer layer's script types: the RPC attribute that marks a
// script method as callable from other peers, the value types such a
// method may take (a player, a view ID and the message info of the call),
// the BitStream a network view's observed script packs its state through,
// the view lookup by ID and one row of a master-server host list. Every
// network fact is asked of the engine's network manager through internal
// calls; these records only pass values.
//
//   class Door : public NuvraEngine::ScriptBehaviour { void Open(int32_t speed, NetworkMessageInfo info); };
//   VORPEX_METHOD_EX("Open", &Door::Open, kMethodPublic, NuvraEngine::RPC)
//
//   void OnSerializeNetworkView(BitStream* stream, NetworkMessageInfo info)
//   {
//       stream->Serialize(m_Position);     // writes on the owner, reads on the others
//   }

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class RPC : public System::Attribute
{
    VORPEX_CLASS(RPC, System::Attribute)
};

class NetworkView;

// A connected player by index (-1: none; -2 names the server on a client).
struct NetworkPlayer
{
    VORPEX_VALUE_TYPE(NetworkPlayer)

    // The engine cannot look a player up by address: logs an error and
    // answers index 0 (which is the server's index).
    static NetworkPlayer New(System::String* ip, int32_t port);
    static NetworkPlayer get_unassigned() { return NetworkPlayer{-1}; }

    System::String* get_ipAddress() const;
    int32_t get_port() const;
    System::String* get_guid() const;
    System::String* get_externalIP() const { return Internal_GetExternalIP(); }
    int32_t get_externalPort() const { return Internal_GetExternalPort(); }

    friend bool operator==(NetworkPlayer a, NetworkPlayer b) { return a.index == b.index; }
    friend bool operator!=(NetworkPlayer a, NetworkPlayer b) { return a.index != b.index; }
    int32_t GetHashCode() const { return index; }
    bool Equals(System::Object* other) const;
    System::String* ToString() const;

    // Internal calls.
    static System::String* Internal_GetIPAddress(int32_t index);
    static int32_t Internal_GetPort(int32_t index);
    static System::String* Internal_GetExternalIP();
    static int32_t Internal_GetExternalPort();
    static System::String* Internal_GetLocalIP();
    static int32_t Internal_GetLocalPort();
    static int32_t Internal_GetPlayerIndex();
    static System::String* Internal_GetGUID(int32_t index);
    static System::String* Internal_GetLocalGUID();

    int32_t index;
};
VORPEX_MANAGED_NAME(NetworkPlayer, "NuvraEngine.NetworkPlayer")

// The engine's view ID: level prefix, number and kind (1: placed in a
// scene, anything else: allocated), in that order; all zero is unassigned.
struct NetworkViewID
{
    VORPEX_VALUE_TYPE(NetworkViewID)

    static NetworkViewID get_unassigned();
    bool get_isMine() const { return Internal_IsMine(*this); }
    NetworkPlayer get_owner() const;
    System::String* ToString() const { return Internal_GetString(*this); }

    friend bool operator==(NetworkViewID a, NetworkViewID b) { return Internal_Compare(a, b); }
    friend bool operator!=(NetworkViewID a, NetworkViewID b) { return !Internal_Compare(a, b); }
    int32_t GetHashCode() const { return m_LevelPrefix ^ m_ID ^ m_Type; }
    bool Equals(System::Object* other) const;

    // Internal calls.
    static void INTERNAL_get_unassigned(NetworkViewID& value);
    static bool Internal_IsMine(NetworkViewID value);
    // Writes the owner out and answers its index.
    static int32_t Internal_GetOwner(NetworkViewID value, NetworkPlayer& player);
    static System::String* Internal_GetString(NetworkViewID value);
    static bool Internal_Compare(NetworkViewID lhs, NetworkViewID rhs);

    int32_t m_LevelPrefix;
    int32_t m_ID;
    int32_t m_Type;
};
VORPEX_MANAGED_NAME(NetworkViewID, "NuvraEngine.NetworkViewID")

struct NetworkMessageInfo
{
    VORPEX_VALUE_TYPE(NetworkMessageInfo)

    double get_timestamp() const { return m_TimeStamp; }
    NetworkPlayer get_sender() const { return m_Sender; }
    // Null (with an error line) for a message that names no view.
    NetworkView* get_networkView() const;
    // Internal call.
    NetworkView* NullNetworkView() const;

    double m_TimeStamp; // seconds
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;
};
VORPEX_MANAGED_NAME(NetworkMessageInfo, "NuvraEngine.NetworkMessageInfo")

// The stream of one state message: the engine makes it (no constructor
// runs), points it at the message's packer for the length of one
// OnSerializeNetworkView call and clears the pointer afterwards. Every
// Serialize writes the value on a writing stream and replaces it with the
// value read on a reading one.
class BitStream : public System::Object
{
    VORPEX_CLASS(BitStream, System::Object)
public:
    static constexpr float kDefaultMaxDelta = 1e-5f;

    void Serialize(bool& value);
    void Serialize(char16_t& value) { Serializec(value); }
    void Serialize(int16_t& value) { Serializes(value); }
    void Serialize(int32_t& value) { Serializei(value); }
    void Serialize(float& value, float maxDelta = kDefaultMaxDelta) { Serializef(value, maxDelta); }
    void Serialize(Quaternion& value, float maxDelta = kDefaultMaxDelta) { Serializeq(value, maxDelta); }
    void Serialize(Vector3& value, float maxDelta = kDefaultMaxDelta) { Serializev(value, maxDelta); }
    void Serialize(NetworkPlayer& value);
    void Serialize(NetworkViewID& value) { Serializen(value); }
    // The UTF-8 text; a reader receives a new string.
    void Serialize(System::String*& value);

    bool get_isReading();
    bool get_isWriting();

    // Internal calls.
    void Serializeb(int32_t& value);
    void Serializec(char16_t& value);
    void Serializes(int16_t& value);
    void Serializei(int32_t& value);
    void Serializef(float& value, float maxDelta);
    void Serializeq(Quaternion& value, float maxDelta);
    void Serializev(Vector3& value, float maxDelta);
    void Serializen(NetworkViewID& value);

    // The engine's state packer; null outside a state pass.
    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(BitStream, "NuvraEngine.BitStream")

class NetworkView : public Behaviour
{
    VORPEX_CLASS(NetworkView, Behaviour)
public:
    // The wrapper of the view registered under the ID, or null (the engine
    // logs the missing view).
    static NetworkView* Find(NetworkViewID viewID);
};
VORPEX_MANAGED_NAME(NetworkView, "NuvraEngine.NetworkView")

// One host of a master-server host list. Never passed to native code by
// value: the engine fills it field by field.
class HostData : public System::Object
{
    VORPEX_CLASS(HostData, System::Object)
public:
    bool get_useNat() const { return m_Nat != 0; }
    void set_useNat(bool value) { m_Nat = value ? 1 : 0; }
    System::String* get_gameType() const { return m_GameType; }
    void set_gameType(System::String* value) { m_GameType = value; }
    System::String* get_gameName() const { return m_GameName; }
    void set_gameName(System::String* value) { m_GameName = value; }
    int32_t get_connectedPlayers() const { return m_ConnectedPlayers; }
    void set_connectedPlayers(int32_t value) { m_ConnectedPlayers = value; }
    int32_t get_playerLimit() const { return m_PlayerLimit; }
    void set_playerLimit(int32_t value) { m_PlayerLimit = value; }
    // The array itself, not a copy.
    System::ArrayOf<System::String*>* get_ip() const { return m_IP; }
    void set_ip(System::ArrayOf<System::String*>* value) { m_IP = value; }
    int32_t get_port() const { return m_Port; }
    void set_port(int32_t value) { m_Port = value; }
    bool get_passwordProtected() const { return m_PasswordProtected != 0; }
    void set_passwordProtected(bool value) { m_PasswordProtected = value ? 1 : 0; }
    System::String* get_comment() const { return m_Comment; }
    void set_comment(System::String* value) { m_Comment = value; }
    System::String* get_guid() const { return m_GUID; }
    void set_guid(System::String* value) { m_GUID = value; }

    int32_t m_Nat;
    System::String* m_GameType;
    System::String* m_GameName;
    int32_t m_ConnectedPlayers;
    int32_t m_PlayerLimit;
    System::ArrayOf<System::String*>* m_IP;
    int32_t m_Port;
    int32_t m_PasswordProtected;
    System::String* m_Comment;
    System::String* m_GUID;
};
VORPEX_MANAGED_NAME(HostData, "NuvraEngine.HostData")

void RegisterNetworkApiClasses();
} // namespace NuvraEngine
