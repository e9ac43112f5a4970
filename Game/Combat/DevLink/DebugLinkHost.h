#pragma once
// DebugLinkHost: the persistent behaviour that streams recorded statistic
// values to a developer tool while the developer console's link switch is
// on. It runs the discovery, takes the tool's connection at the end of a
// frame, and sends each value as one record: the message marker, the key,
// the value and a flag (the negation of the debug overlay's secondary
// setting), after an int 0 that tests the connection. A failed test closes
// the link and looks for the tool again; the value waits in a deferred send
// of its own until a tool is connected, and waiting values go out in the
// order they were sent. With the switch off it opens no socket at all.
//
//   if (DebugLinkHost* link = DebugLinkHost::get_Instance()) link->SendValue(key, value);

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class DebugLinkConnection;
class DebugLinkDiscovery;

class DebugLinkHost : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DebugLinkHost, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Start();
    void OnDestroy();

    static DebugLinkHost* get_Instance();
    void SendValue(System::String* key, int32_t value);
    // The developer console's link switch (off without a console).
    static bool IsLinkSwitchOn();

    bool connected;
    DebugLinkConnection* connection;
    DebugLinkDiscovery* broadcaster;
    // Run-time: the running accept coroutine, and the tickets that keep
    // deferred sends in the order of their SendValue calls.
    NuvraEngine::Coroutine* acceptRoutine;
    int32_t nextDeferredTicket;
    int32_t deferredTicketsSent;

private:
    void StartBroadcaster();
    bool WriteRecord(System::String* key, int32_t value, bool flag);
    Nuvra::Vorpex::ManagedEnumerator AcceptRoutine();
    Nuvra::Vorpex::ManagedEnumerator DeferredSend(System::String* key, int32_t value, bool flag, int32_t ticket);

    static inline DebugLinkHost* Instance = nullptr;
};
} // namespace Game
