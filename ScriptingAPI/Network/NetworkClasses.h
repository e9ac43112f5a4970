#pragma once
// The multiplayer layer's script types: the RPC attribute that marks a
// script method as callable from other peers, and the value types such a
// method may take: a player, a view ID and the message info of the call.
//
//   class Door : public NuvraEngine::ScriptBehaviour { void Open(int32_t speed, NetworkMessageInfo info); };
//   VORPEX_METHOD_EX("Open", &Door::Open, kMethodPublic, NuvraEngine::RPC)

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace NuvraEngine
{
class RPC : public System::Attribute
{
    VORPEX_CLASS(RPC, System::Attribute)
};

// A connected player by index (-1: none).
struct NetworkPlayer
{
    VORPEX_VALUE_TYPE(NetworkPlayer)
    int32_t index;
};

// The engine's view ID: level prefix, number and kind, in that order.
struct NetworkViewID
{
    VORPEX_VALUE_TYPE(NetworkViewID)
    int32_t a;
    int32_t b;
    int32_t c;
};

struct NetworkMessageInfo
{
    VORPEX_VALUE_TYPE(NetworkMessageInfo)
    double m_TimeStamp; // seconds
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;
};

void RegisterNetworkApiClasses();
} // namespace NuvraEngine
