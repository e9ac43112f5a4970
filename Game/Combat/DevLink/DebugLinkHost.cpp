/*
 * Keeps one link to a developer tool and sends values over it. Start launches a broadcaster and an
 * accept coroutine, which polls for a client once a frame and turns it into the connection.
 * SendValue writes directly while the keep-alive succeeds; otherwise it tears the link down,
 * starts discovery again and leaves the value to a DeferredSend coroutine. These paths share the
 * connected flag, the connection and the ticket counters.
 */
#include "Game/Combat/DevLink/DebugLinkHost.h"

#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/World/DebugLink/DebugLinkConnection.h"
#include "Game/World/DebugLink/DebugLinkDiscovery.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
void LogLine(const char* line)
{
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace

DebugLinkHost* DebugLinkHost::get_Instance()
{
    return NuvraEngine::Obj<DebugLinkHost>(Instance) ? Instance : nullptr;
}

bool DebugLinkHost::IsLinkSwitchOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->DebugLink;
}

void DebugLinkHost::Awake()
{
    ClaimPersistentInstance(Instance, this);
}

void DebugLinkHost::Start()
{
    // A second host is already on its way out (Awake destroyed it); it must
    // not open the announcement port a second time.
    if (Instance != this || !IsLinkSwitchOn())
        return;
    StartBroadcaster();
}

void DebugLinkHost::StartBroadcaster()
{
    broadcaster = Nuvra::Vorpex::New<DebugLinkDiscovery>();
    broadcaster->Start();
    acceptRoutine = StartCoroutine(AcceptRoutine());
}

Nuvra::Vorpex::ManagedEnumerator DebugLinkHost::AcceptRoutine()
{
    // The loop ends once a client is taken; only SendValue starts it again, after a failed test.
    while (!connected)
    {
        // Yielding before the null check keeps the continue below from spinning within one frame.
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        if (broadcaster == nullptr)
            continue;
        broadcaster->FlushLog();
        if (auto client = broadcaster->get_ToolClient())
        {
            connected = true;
            // The client is moved, so the connection takes it over from this routine.
            connection = DebugLinkConnection::Create(std::move(client));
            LogLine("Debug link: developer tool connected");
        }
    }
}

bool DebugLinkHost::WriteRecord(System::String* key, int32_t value, bool flag)
{
    // The short-circuit keeps the field order and stops at the first failed write, so later fields
    // are not sent after a gap.
    return connection->WriteMessageStart() && connection->WriteString(key) && connection->WriteInt(value) &&
           connection->WriteBool(flag);
}

void DebugLinkHost::SendValue(System::String* key, int32_t value)
{
    if (!IsLinkSwitchOn())
        return;
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    // Read once per call, so a deferred record carries the setting from when SendValue ran. A
    // missing overlay gives true, an enabled secondary setting false.
    const bool flag = !(NuvraEngine::Obj<DebugOverlay>(overlay) && overlay->get_SecondarySetting());
    // The keep-alive goes last because it writes to the connection, which must exist by then.
    if (connected && connection != nullptr && connection->SendKeepAlive())
    {
        WriteRecord(key, value, flag);
        return;
    }
    LogLine("Debug link: no developer tool connected, looking again and holding the value");
    if (connection != nullptr)
        connection->Close();
    // Must be cleared before StartBroadcaster, since AcceptRoutine tests it first and would end
    // without looking for a tool.
    connected = false;
    connection = nullptr;
    // The previous broadcaster closes its port before the new one binds it.
    if (broadcaster != nullptr)
        broadcaster->Stop();
    // An accept routine still waiting would keep polling beside the new one, because both read the
    // same broadcaster field.
    if (acceptRoutine != nullptr)
        StopCoroutine(acceptRoutine);
    StartBroadcaster();
    StartCoroutine(DeferredSend(key, value, flag, nextDeferredTicket++));
}

Nuvra::Vorpex::ManagedEnumerator DebugLinkHost::DeferredSend(System::String* key, int32_t value, bool flag,
                                                             int32_t ticket)
{
    // A connection can appear between two deferred sends of one frame; the
    // tickets keep the values in the order they were sent all the same.
    for (;;)
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        // With tickets 0 and 1 waiting, ticket 1 keeps yielding while the counter is 0; once
        // ticket 0 has written and raised it to 1, ticket 1 may go.
        if (connected && connection != nullptr && ticket == deferredTicketsSent)
        {
            WriteRecord(key, value, flag);
            ++deferredTicketsSent;
            co_return;
        }
    }
}

void DebugLinkHost::OnDestroy()
{
    if (broadcaster != nullptr)
        broadcaster->Stop();
    if (connection != nullptr)
        connection->Close();
    StopAllCoroutines();
    // A duplicate host being destroyed must not clear the reference to the surviving one.
    if (Instance == this)
        Instance = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DebugLinkHost, "Game", "DebugLinkHost", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(connected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(connection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(broadcaster, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(acceptRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(nextDeferredTicket, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(deferredTicketsSent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(SendValue)
VORPEX_END_CLASS()
