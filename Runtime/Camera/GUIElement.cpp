/*
 * Queues a GUI element's ID for the registry when it is enabled or disabled, and answers hit tests
 * against the element's screen rectangle. The registry collects these requests and changes its set
 * only in ApplyPending, so elements can come and go while a GUI layer walks the set.
 */
#include "Runtime/Camera/GUIElement.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
GUIElement::GUIElement(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUIElement::~GUIElement() = default;

void GUIElement::AddToManager()
{
    GetGUIElementRegistry().RequestAdd(GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    GetGUIElementRegistry().RequestRemove(GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& screenPosition, const Camera* camera)
{
    Rectf rect;
    if (camera != nullptr)
        rect = camera->GetPixelRect();
    else
    {
        // Without a camera the rectangle is display 0 at its full size, with its origin at 0, 0.
        int32_t width = 0, height = 0;
        GetCameraDisplaySource().GetDisplaySize(0, width, height);
        rect = Rectf(0, 0, static_cast<float>(width), static_cast<float>(height));
    }
    return GetScreenRect(rect).Contains(screenPosition);
}

void GUIElementRegistry::ApplyPending()
{
    // Request order decides the result: an add followed by a remove of the same ID leaves it out.
    // Repeated adds and removes of absent IDs change nothing, because the elements are a set.
    for (const Change& change : m_Pending)
    {
        if (change.m_Add)
            m_Elements.insert(change.m_InstanceID);
        else
            m_Elements.erase(change.m_InstanceID);
    }
    m_Pending.clear();
}

GUIElementRegistry& GetGUIElementRegistry()
{
    static GUIElementRegistry registry;
    return registry;
}

template <class TransferFunction> void GUIElement::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GUIElement)
} // namespace Nuvra
