/*
 * Connects the toolkit's event-system interface to the camera class. One stateless adapter object
 * answers the toolkit's calls by reading UICamera's statics or forwarding to its static methods,
 * so both sides see the same selection, pointer and scheme. Installing swaps the adapter in and
 * remembers the system it displaced; uninstalling puts that one back. A flag guards both, so a
 * repeated call does nothing, and a single uninstall undoes any number of installs.
 */
#include "Game/UI/Toolkit/UICameraEvents.h"

#include "Game/UI/Toolkit/UICamera.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Geometry.h"

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object) { return object != nullptr && NuvraEngine::Object::op_Implicit(object); }

// A destroyed engine object can still have a non-null pointer. Turning it into plain null here
// lets toolkit callers test the result against nullptr alone.
NuvraEngine::GameObject* LiveObject(NuvraEngine::GameObject* go)
{
    return go != nullptr && NuvraEngine::Object::op_Implicit(go) ? go : nullptr;
}

class UICameraEventSystem final : public Kite::KiteEventSystem
{
public:
    NuvraEngine::GameObject* GetSelectedObject() override { return UICamera::get_SelectedObject(); }
    void SetSelectedObject(NuvraEngine::GameObject* selected, Kite::KiteControlScheme scheme) override
    {
        // The scheme crosses by number, here and in GetCurrentScheme, so the two enums must keep
        // equal values: Mouse 0, Touch 1, Controller 2.
        UICamera::SetSelection(selected, static_cast<UICamera::InputScheme>(scheme));
    }
    Kite::KiteControlScheme GetCurrentScheme() override
    {
        return static_cast<Kite::KiteControlScheme>(UICamera::currentScheme);
    }
    int32_t GetCurrentKey() override { return UICamera::currentKey; }
    NuvraEngine::GameObject* GetCurrentPointerObject() override
    {
        return UICamera::currentTouch != nullptr ? LiveObject(UICamera::currentTouch->current) : nullptr;
    }
    NuvraEngine::GameObject* GetControllerObject() override
    {
        return UICamera::controller != nullptr ? LiveObject(UICamera::controller->current) : nullptr;
    }
    bool GetInputHasFocus() override { return UICamera::inputHasFocus; }
    void SetInputHasFocus(bool focus) override { UICamera::inputHasFocus = focus; }
    void Notify(NuvraEngine::GameObject* target, const char* message, System::Object* argument) override
    {
        UICamera::Notify(target, message, argument);
    }
    bool GetKeyDown(int32_t key) override { return UICamera::QueryKeyDown(key); }
    bool GetKey(int32_t key) override { return UICamera::QueryKeyHeld(key); }
    bool GetKeyUp(int32_t key) override { return UICamera::QueryKeyUp(key); }
    float GetAxis(const char* axisName) override { return UICamera::QueryAxis(Nuvra::Vorpex::NewString(axisName)); }
    // On false, origin and direction are left unwritten, so a caller must test the result before
    // using them. It fails when no pointer is being processed or when neither camera is alive.
    bool GetCurrentPointerRay(NuvraEngine::Vector3& origin, NuvraEngine::Vector3& direction) override
    {
        PointerState* touch = UICamera::currentTouch;
        // The camera the press began on, so a drag keeps to its own view.
        NuvraEngine::Camera* camera = touch != nullptr && Alive(touch->pressedCam) ? touch->pressedCam
                                                                                   : UICamera::currentCamera;
        if (touch == nullptr || !Alive(camera))
            return false;
        const NuvraEngine::Ray ray = camera->ScreenPointToRay(NuvraEngine::Vector3(touch->pos.x, touch->pos.y, 0.0f));
        origin = ray.get_origin();
        direction = ray.get_direction();
        return true;
    }
};

// The toolkit keeps a raw pointer to this object while it is installed, which is why it has static
// storage.
UICameraEventSystem s_Events;
Kite::KiteEventSystem* s_Replaced = nullptr;
bool s_Installed = false;
} // namespace

void InstallUICameraEvents()
{
    if (s_Installed)
        return;
    s_Replaced = Kite::SetKiteEventSystem(&s_Events);
    s_Installed = true;
}

void UninstallUICameraEvents()
{
    if (!s_Installed)
        return;
    // Back to whatever the cameras replaced (the null one unless a test
    // installed its own first).
    Kite::SetKiteEventSystem(s_Replaced);
    s_Replaced = nullptr;
    s_Installed = false;
}
} // namespace Game
