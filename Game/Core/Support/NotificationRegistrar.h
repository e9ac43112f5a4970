#pragma once
// NotificationRegistrar: registers for alert, badge and sound
// notifications (remote ones included) when it starts, then waits frame by
// frame for the device token and hands it once per process to its token
// handler (which logs it); a registration error is logged every frame the
// system reports it.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
// (byte[] token), no result.
class TokenHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(TokenHandler, System::MulticastDelegate)
};

class NotificationRegistrar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(NotificationRegistrar, NuvraEngine::ScriptBehaviour)
public:
    void Start() { Register(); }
    void Register();
    void Update();
    // "Device token: " then the bytes as upper-case hex pairs joined by "-".
    static void LogDeviceToken(System::ArrayOf<uint8_t>* token);

    TokenHandler* tokenHandler;

    // Once per process: a second registrar or a reloaded scene delivers nothing.
    static inline bool tokenDelivered = false;
};
} // namespace Game
