#pragma once
// GUIElement (class 133): the abstract base of the legacy screen-space GUI
// components (textures, text). Elements that are enabled and active are
// listed in the GUI element registry, which a camera's GUI layer walks to
// draw them in the order of their transform's z and to find the one under
// a screen position.
//
//   element->RenderGUIElement(camera->GetPixelRect());
//   bool hit = element->HitTest(Vector2f(x, y), camera);
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Objects/Behaviour.h"

#include <cstdint>
#include <functional>
#include <set>

namespace Nuvra
{
class Camera;

class GUIElement : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(GUIElement, Behaviour)
public:
    GUIElement(MemLabel label, ObjectCreationMode mode);

    // Draws the element for a camera with that pixel rectangle.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle in pixels, relative to the camera rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Whether the position lies in the screen rectangle for the camera's
    // pixel rectangle (the whole screen without a camera); half-open.
    bool HitTest(const Vector2f& screenPosition, const Camera* camera);

protected:
    ~GUIElement() override;
    // Enabled and active elements join the registry through its pending list.
    void AddToManager() override;
    void RemoveFromManager() override;
};

// The ordered set of registered element IDs and the changes not applied yet.
class GUIElementRegistry
{
public:
    void RequestAdd(int32_t instanceID) { m_Pending.push_back({true, instanceID}); }
    void RequestRemove(int32_t instanceID) { m_Pending.push_back({false, instanceID}); }
    // Applies the pending changes in the order they were requested.
    void ApplyPending();
    using ElementSet = std::set<int32_t, std::less<int32_t>, STLAllocator<int32_t, kMemRenderer>>;
    const ElementSet& GetElements() const { return m_Elements; }
    // Forgets everything and gives the memory back (at shutdown).
    void Clear()
    {
        m_Elements = ElementSet();
        m_Pending = dynamic_array<Change>(kMemRenderer);
    }

private:
    struct Change
    {
        bool m_Add;
        int32_t m_InstanceID;
    };
    ElementSet m_Elements;
    dynamic_array<Change> m_Pending{kMemRenderer};
};

GUIElementRegistry& GetGUIElementRegistry();
} // namespace Nuvra
