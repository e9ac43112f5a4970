#pragma once
// A stand-in for the game's event camera: the selection (held through a
// GC handle; selecting sends the select messages as the camera does), the
// scheme, the keys the test says are down, held or up, the focus flag, and
// a record of every notification (sent on to the target like the real one).
//
//   FakeKiteEventSystem events;                     // installed until it goes
//   events.Select(button);                          // OnSelect(true) to button
//   events.m_KeysDown.insert(int32_t(KeyCode::Space));

#include "Kits/Kite/Events/KiteEventSystem.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
class FakeKiteEventSystem final : public ::Kite::KiteEventSystem
{
public:
    FakeKiteEventSystem();
    ~FakeKiteEventSystem() override;
    FakeKiteEventSystem(const FakeKiteEventSystem&) = delete;
    FakeKiteEventSystem& operator=(const FakeKiteEventSystem&) = delete;

    NuvraEngine::GameObject* GetSelectedObject() override;
    void SetSelectedObject(NuvraEngine::GameObject* selected, ::Kite::KiteControlScheme scheme) override;
    ::Kite::KiteControlScheme GetCurrentScheme() override { return m_Scheme; }
    int32_t GetCurrentKey() override { return m_CurrentKey; }
    NuvraEngine::GameObject* GetCurrentPointerObject() override { return nullptr; }
    NuvraEngine::GameObject* GetControllerObject() override { return GetSelectedObject(); }
    bool GetInputHasFocus() override { return m_InputHasFocus; }
    void SetInputHasFocus(bool focus) override { m_InputHasFocus = focus; }
    void Notify(NuvraEngine::GameObject* target, const char* message, System::Object* argument) override;
    bool GetKeyDown(int32_t key) override { return m_KeysDown.count(key) != 0; }
    bool GetKey(int32_t key) override { return m_KeysHeld.count(key) != 0; }
    bool GetKeyUp(int32_t key) override { return m_KeysUp.count(key) != 0; }
    float GetAxis(const char*) override { return 0.0f; }

    void Select(NuvraEngine::GameObject* selected) { SetSelectedObject(selected, m_Scheme); }

    ::Kite::KiteControlScheme m_Scheme = ::Kite::KiteControlScheme::Controller;
    int32_t m_CurrentKey = 0;
    bool m_InputHasFocus = false;
    std::set<int32_t> m_KeysDown, m_KeysHeld, m_KeysUp;
    // The message names notified, in order.
    std::vector<std::string> m_Notified;

private:
    uint32_t m_Selected = 0;
    ::Kite::KiteEventSystem* m_Previous = nullptr;
};
} // namespace Nuvra
