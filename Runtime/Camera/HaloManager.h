#pragma once
// HaloManager: the soft glow squares drawn around lights. It keeps every
// halo (a world position, a packed colour, a half size, a layer mask) and,
// when a camera's render loop reaches queue 3000, draws all of them facing
// the camera as one triangle strip in one call; halos close to the camera
// fade out before they would cut through it.
//
//   HaloManager& halos = GetHaloManager();   // made and registered on first use
//   int32_t handle = halos.AddHalo();
//   halos.UpdateHalo(handle, position, ColorRGBA32(255, 200, 100, 255), 1u, 2.0f);
//   halos.DeleteHalo(handle);
//
// Main thread only; the geometry jobs write their own halos' vertices.

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class Material;

struct HaloEntry
{
    Vector3f m_Position{0.0f, 0.0f, 0.0f};
    Vector3f m_ViewPosition{0.0f, 0.0f, 0.0f};
    ColorRGBA32 m_Color{0, 0, 0, 1};
    float m_Size = 1.0f;
    int32_t m_Handle = 0;
    uint32_t m_LayerMask = 1;
};

// One halo vertex: position, packed colour, texture coordinate.
struct HaloVertex
{
    Vector3f m_Position;
    uint32_t m_Color;
    float m_U, m_V;
};
static_assert(sizeof(HaloVertex) == 24);

constexpr int32_t kHaloRenderQueue = 3000;
constexpr uint32_t kHaloStripVertices = 21;
constexpr uint32_t kHalosPerJob = 64;

class HaloManager final : public Renderable
{
public:
    HaloManager() = default;
    ~HaloManager() override;

    int32_t AddHalo();
    // Nothing for a handle no halo has.
    void UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask, float size);
    void DeleteHalo(int32_t handle);
    const dynamic_array<HaloEntry>& GetHalos() const { return m_Halos; }

    void RenderRenderable(const CullResults& results) override;
    // Jobs the last draw was split into (for tests and statistics).
    uint32_t GetLastJobCount() const { return m_LastJobCount; }

private:
    Material* GetMaterial();

    dynamic_array<HaloEntry> m_Halos{kMemRenderer};
    int32_t m_Material = 0;
    uint32_t m_LastJobCount = 0;
};

// The 21-vertex strip of a halo at its view position: faded when nearer
// than twice its size, converted to linear when asked.
void BuildHaloStrip(const HaloEntry& halo, bool linear, HaloVertex out[kHaloStripVertices]);
// The halo's colour after the near fade at view depth z.
ColorRGBA32 FadeHaloColor(ColorRGBA32 color, float z, float size);

// The process-wide manager, registered with the camera render manager at
// queue 3000. The graphics settings' class start-up makes it; a caller that
// runs without that start-up (the graphics library on its own) makes it on
// first use. ReleaseHaloManager unregisters and frees it.
HaloManager& GetHaloManager();
// Null while no manager exists.
HaloManager* GetHaloManagerIfCreated();
void ReleaseHaloManager();
} // namespace Nuvra
