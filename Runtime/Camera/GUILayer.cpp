/*
 * Draws the registered GUI elements over a camera's image and finds the element under a screen
 * position. Render brings the shared registry up to date, resolves its IDs to live elements, sorts
 * them by depth and lets each one draw itself. HitTest walks the same registry but leaves pending
 * changes alone, so it sees the set as of the last ApplyPending. Both need a Camera on the layer's
 * own game object and do nothing without one.
 */
#include "Runtime/Camera/GUILayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <limits>

namespace Nuvra
{
namespace
{
// Hit tests never return elements on this layer ("Ignore Raycast").
constexpr uint32_t kIgnoreRaycastLayer = 2;

// Null when the ID no longer resolves or names an object of another type, so callers skip stale
// registry entries.
GUIElement* ResolveElement(int32_t instanceID)
{
    return dynamic_pptr_cast<GUIElement>(ResolveInstanceId(instanceID));
}

float ElementZ(const GUIElement& element)
{
    return element.GetGameObject().GetTransform().GetPosition().z;
}
} // namespace

GUILayer::GUILayer(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUILayer::~GUILayer() = default;

void GUILayer::CleanupClass()
{
    GetGUIElementRegistry().Clear();
}

void GUILayer::Render()
{
    Camera* camera = GetGameObject().QueryComponent<Camera>();
    if (camera == nullptr)
        return;
    GUIElementRegistry& registry = GetGUIElementRegistry();
    // Must come before the set is read, or elements enabled since the last render would be
    // missing. Requests made while elements draw only reach the pending list and wait for the next
    // call.
    registry.ApplyPending();
    dynamic_array<GUIElement*> elements(kMemTempAlloc);
    for (int32_t id : registry.GetElements())
        if (GUIElement* element = ResolveElement(id))
            elements.push_back(element);
    // The input is in ascending ID order and the sort is stable, so elements with equal z draw in
    // ID order and the result does not vary between frames.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const GUIElement* a, const GUIElement* b) { return ElementZ(*a) < ElementZ(*b); });
    GfxDevice& device = GetGfxDevice();
    const bool sRGB = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    const Rectf rect = camera->GetPixelRect();
    const uint32_t mask = camera->GetCullingMask();
    for (GUIElement* element : elements)
        if ((mask & (1u << element->GetGameObject().GetLayer())) != 0)
            element->RenderGUIElement(rect);
    device.SetSRGBWrite(sRGB);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    Camera* camera = GetGameObject().QueryComponent<Camera>();
    if (camera == nullptr)
        return nullptr;
    const Rectf rect = camera->GetPixelRect();
    // An empty camera rectangle can hold no hit, and the divisions below need a non-zero size.
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        return nullptr;
    const Vector2f viewport((screenPosition.x - rect.x) / rect.width, (screenPosition.y - rect.y) / rect.height);
    // Half-open range: with a camera rectangle at x 100 and width 400, x 300 gives 0.5 and passes,
    // while x 500 gives 1 and is rejected.
    if (viewport.x < 0.0f || viewport.x >= 1.0f || viewport.y < 0.0f || viewport.y >= 1.0f)
        return nullptr;
    int32_t width = 0, height = 0;
    GetCameraDisplaySource().GetDisplaySize(0, width, height);
    const Vector2f point(viewport.x * static_cast<float>(width), viewport.y * static_cast<float>(height));
    // Clears bit 2 of the culling mask, so a mask of 0xFFFFFFFF becomes 0xFFFFFFFB.
    const uint32_t mask = camera->GetCullingMask() & ~(1u << kIgnoreRaycastLayer);
    GUIElement* best = nullptr;
    // Starts below every finite z, so the first element that contains the point is taken even at a
    // negative depth.
    float bestZ = -std::numeric_limits<float>::infinity();
    // Ascending IDs: the first found keeps a tie.
    for (int32_t id : GetGUIElementRegistry().GetElements())
    {
        GUIElement* element = ResolveElement(id);
        if (element == nullptr || (mask & (1u << element->GetGameObject().GetLayer())) == 0)
            continue;
        if (!element->GetScreenRect(rect).Contains(point))
            continue;
        const float z = ElementZ(*element);
        if (z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

void RenderCameraGUILayer(Camera& camera)
{
    GUILayer* layer = camera.GetGameObject().QueryComponent<GUILayer>();
    // Render does not look at the enabled state itself, so it is checked here.
    if (layer != nullptr && layer->GetEnabled())
        layer->Render();
}

template <class TransferFunction> void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GUILayer)
} // namespace Nuvra
