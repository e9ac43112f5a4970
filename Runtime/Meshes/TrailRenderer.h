#pragma once
// TrailRenderer: leaves a ribbon behind a moving game object. While the
// object moves it records world positions with their time; points older
// than m_Time disappear; the width runs from m_StartWidth at the object to
// m_EndWidth at the oldest point and the colour through five evenly spaced
// colours. Per camera, one batch of geometry jobs builds every visible
// trail's camera-facing strip into one chunk of the dynamic buffer; the
// geometry is kept while the camera's matrix and culling mask stay.
//
//   trail->SetTime(2.0f);                // points live two seconds
//   trail->SetWidths(0.5f, 0.0f);        // tapering to a point
//   ... move the object; UpdateRenderers records the points ...
//
// Main thread only; the jobs own copies of the points.

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/TrailRibbon.h"

namespace Nuvra
{
class Camera;

struct TrailPoint
{
    Vector3f m_Position;
    float m_Time = 0.0f;
};

class TrailRenderer : public Renderer
{
    NUVRA_DECLARE_OBJECT_CLASS(TrailRenderer, Renderer)
public:
    TrailRenderer(MemLabel label, ObjectCreationMode mode);
    // The transform handler and the per-camera geometry callback.
    static void InitializeClass();
    static void CleanupClass();
    // The geometry callback: builds the strips of a camera's visible trails.
    static void PrepareTrails(BaseRenderer* const* renderers, int count, Camera* camera);

    void ResetToDefaults() override;
    void UpdateSceneMembership() override;
    void UpdateTransformInfo() override;

    void Render(int32_t subMeshIndex, const ChannelAssigns& channels) override;
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                        bool dynamicBatching, bool staticBatching) override;

    // The "OnTransformChanged" body: the next update records a point.
    void OwnerMoved();

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_StartWidth; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetWidths(float start, float end)
    {
        m_StartWidth = start;
        m_EndWidth = end;
    }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    void SetColor(int index, ColorRGBA32 color) { m_Colors[index] = color; }
    ColorRGBA32 GetColor(int index) const { return m_Colors[index]; }

    int32_t GetPointCount() const { return m_Count; }
    // Stored point i, 0 the newest.
    const TrailPoint& GetPoint(int32_t newestFirst) const;
    Vector3f GetBoundsMin() const { return m_BoundsMin; }
    Vector3f GetBoundsMax() const { return m_BoundsMax; }
    bool HasBeenDrawn() const { return m_HasBeenDrawn; }
    const DynamicVBOChunkHandle& GetCachedChunk() const { return m_Chunk; }

protected:
    ~TrailRenderer() override;

private:
    void AddPoint(const Vector3f& position, float now);
    // The draw of this trail's strip in its cached chunk.
    DynamicVBODraw MakeDraw() const;

    bool m_Moved = false;
    bool m_HasBeenDrawn = false;
    dynamic_array<TrailPoint> m_Points{kMemRenderer};
    int32_t m_Head = 0;
    int32_t m_Tail = 0;
    int32_t m_Count = 0;
    Vector3f m_BoundsMin{0.0f, 0.0f, 0.0f};
    Vector3f m_BoundsMax{0.0f, 0.0f, 0.0f};
    bool m_HasBounds = false;
    ColorRGBA32 m_Colors[kTrailColorKeyCount];
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
    DynamicVBOChunkHandle m_Chunk;
    uint32_t m_VertexOffset = 0;
    Matrix4x4f m_CachedWorldToClip;
    uint32_t m_CachedCullingMask = 0;
};
} // namespace Nuvra
