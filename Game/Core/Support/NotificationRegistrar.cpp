/*
 * Asks the notification port for registration at start, then polls it each frame for a device
 * token and for an error. The port sits in a replaceable slot, so SetNotificationPort has to run
 * before Start for the request to reach the new port. The token goes through a delegate, by
 * default one that logs it as hex.
 */
#include "Game/Core/Support/NotificationRegistrar.h"

#include "Game/Core/EngineSeams/NotificationPort.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>

namespace Game
{
namespace
{
NotificationPort s_NoNotifications;
// constinit guarantees that the slot is set up before any dynamic initialiser runs, so a port can
// be installed that early.
constinit Nuvra::ServiceSlot<NotificationPort> s_Notifications(s_NoNotifications);

// Alert, badge and sound.
constexpr int32_t kNotificationTypes = 1 | 2 | 4;
constexpr const char* kTokenPrefix = "Device token: ";

// The default handler, made once; static storage, where the collector sees it.
TokenHandler* s_DefaultHandler = nullptr;
} // namespace

NotificationPort& GetNotificationPort()
{
    return s_Notifications.Get();
}

NotificationPort* SetNotificationPort(NotificationPort* port)
{
    return s_Notifications.Install(port);
}

void NotificationRegistrar::Register()
{
    // The method is looked up by its registered name, so renaming LogDeviceToken means changing
    // this text and the class registration together. The delegate has a null target because the
    // method is static.
    if (s_DefaultHandler == nullptr)
        s_DefaultHandler = static_cast<TokenHandler*>(Nuvra::Vorpex::NewDelegate(
            TokenHandler::VorpexClass(), nullptr,
            NotificationRegistrar::VorpexClass()->FindMethod("LogDeviceToken", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
    tokenHandler = s_DefaultHandler;
    GetNotificationPort().RegisterForNotifications(kNotificationTypes, true);
}

void NotificationRegistrar::Update()
{
    NotificationPort& port = GetNotificationPort();
    if (!tokenDelivered)
    {
        if (System::ArrayOf<uint8_t>* token = port.GetDeviceToken())
        {
            // Set before the call, so a handler that raises is not called again next frame. The
            // token also counts as delivered when there is no handler.
            tokenDelivered = true;
            if (tokenHandler != nullptr)
            {
                void* arguments[1] = {&token};
                tokenHandler->DynamicInvoke(arguments);
            }
        }
    }
    System::String* error = port.GetRegistrationError();
    if (error != nullptr && error->GetLength() > 0)
        NuvraEngine::Debug::Log(error);
}

void NotificationRegistrar::LogDeviceToken(System::ArrayOf<uint8_t>* token)
{
    std::string line = kTokenPrefix;
    for (int32_t index = 0; token != nullptr && index < token->GetLength(); ++index)
    {
        // Two hex digits and the terminator need three characters. The bytes 0x0A and 0xFF give
        // "0A-FF"; a null or empty token logs the prefix alone.
        char pair[4];
        std::snprintf(pair, sizeof(pair), "%02X", static_cast<unsigned>((*token)[index]));
        if (index > 0)
            line += '-';
        line += pair;
    }
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TokenHandler, "Game", "TokenHandler", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::NotificationRegistrar, "Game", "NotificationRegistrar", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(tokenHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD_EX("LogDeviceToken", &Self::LogDeviceToken, kMethodPublic)
VORPEX_END_CLASS()
