#pragma once
// Remote procedure calls on scripts: the receiving end. Every script method
// carrying the RPC attribute is registered by name with the peer; an
// arriving call names its view and mode, is relayed by the server as its
// mode says, and runs on the first script of the view's game object whose
// method takes the call's parameters without raising.
//
// Payload of a call: the view ID (compact form), three mode bits, for
// target code 3 a relay-to-player bit (and, when set, a 32-bit player
// index), then the parameters in declaration order. Main thread only.

#include "Platform/NetPeer/BitStream.h"
#include "Platform/NetPeer/Peer.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Network/NetworkViewLink.h"

namespace Nuvra
{
class Component;
class GameObject;
class NetworkManager;
class NetworkView;
class ScriptBehaviour;

// The hook the script class cache calls for every RPC method it finds.
void RegisterRPCName(const char* methodName, ScriptingMethodPtr method);
// What the peer calls for an arriving call of any registered name.
void ReceiveRPC(Net::RPCParameters* call);

// `manager` (may be null) names the call's sender as a player.
void InvokeRPCOnGameObject(const NetworkManager* manager, GameObject& gameObject, const char* methodName,
                           Net::BitStream& payload,
                           const Net::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                           NetworkView* view);

enum class RPCMethodLookup
{
    kFound,
    kAbsent,
    kFailed,
};
RPCMethodLookup FindRPCMethod(Component* component, const char* methodName, ScriptingMethodPtr& method,
                              int32_t contextInstanceID);
// Decodes the parameters and invokes; true when the method ran without raising.
bool DecodeAndInvokeRPC(const NetworkManager* manager, ScriptBehaviour& script, ScriptingMethodPtr method,
                        Net::BitStream& payload,
                        const Net::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                        int32_t contextInstanceID);
} // namespace Nuvra
