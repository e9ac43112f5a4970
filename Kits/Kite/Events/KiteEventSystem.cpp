#include "Kits/Kite/Events/KiteEventSystem.h"

#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Kite
{
namespace
{
// GetCurrentPointerRay is not overridden, so it answers false and leaves origin and direction
// untouched.
class NullKiteEventSystem final : public KiteEventSystem
{
public:
    NuvraEngine::GameObject* GetSelectedObject() override { return nullptr; }
    void SetSelectedObject(NuvraEngine::GameObject*, KiteControlScheme) override {}
    KiteControlScheme GetCurrentScheme() override { return KiteControlScheme::Mouse; }
    int32_t GetCurrentKey() override { return 0; }
    NuvraEngine::GameObject* GetCurrentPointerObject() override { return nullptr; }
    NuvraEngine::GameObject* GetControllerObject() override { return nullptr; }
    bool GetInputHasFocus() override { return false; }
    void SetInputHasFocus(bool) override {}
    void Notify(NuvraEngine::GameObject* target, const char* message, System::Object* argument) override
    {
        SendKiteNotification(target, message, argument);
    }
    bool GetKeyDown(int32_t) override { return false; }
    bool GetKey(int32_t) override { return false; }
    bool GetKeyUp(int32_t) override { return false; }
    float GetAxis(const char*) override { return 0.0f; }
};

NullKiteEventSystem s_NullEvents;
// constinit demands set-up without run-time code, so other static initializers can already use the
// slot.
constinit Nuvra::ServiceSlot<KiteEventSystem> s_Events(s_NullEvents);
} // namespace

KiteEventSystem& GetKiteEventSystem()
{
    return s_Events.Get();
}

KiteEventSystem* SetKiteEventSystem(KiteEventSystem* events)
{
    return s_Events.Install(events);
}

void SendKiteNotification(NuvraEngine::GameObject* target, const char* message, System::Object* argument)
{
    // Tested before NewString, so an inactive target or null message costs no managed allocation.
    if (!KiteTools::GetActive(target) || message == nullptr)
        return;
    target->SendMessage(Nuvra::Vorpex::NewString(message), argument, NuvraEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Kite
