#pragma once
// Projector (class 119): projects its material onto every visible renderer
// inside a perspective or orthographic frustum, like a slide projector
// (blob shadows, decals, spot textures). While enabled it draws as a custom
// renderable of the camera render manager at the queue its material gives;
// each renderer in its frustum is drawn again with every pass of the
// material, with "_Projector", "_ProjectorDistance" and "_ProjectorClip"
// taking world positions into the projector's space.
//
//   Projector* p = static_cast<Projector*>(go.AddComponentByName("Projector", &error));
//   p->SetMaterial(blobShadow);  p->SetOrthographic(true);  p->SetOrthographicSize(1.0f);
//
// Main thread only (render loop).

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class Material;

// The matrices one projector draw uses, recomputed for every draw.
struct ProjectorMatrices
{
    Matrix4x4f m_Projector;
    Matrix4x4f m_Distance;
    Matrix4x4f m_Clip;
    Matrix4x4f m_Frustum;
    Material* m_Material = nullptr;
    int32_t m_PassCount = 0;
};

class Projector : public Behaviour, public Renderable
{
    NUVRA_DECLARE_OBJECT_CLASS(Projector, Behaviour)
public:
    Projector(MemLabel label, ObjectCreationMode mode);
    // Old stored names of two fields.
    static void InitializeClass();

    void CheckConsistency() override;
    void ResetToDefaults() override;

    // The queue a projector with this material draws at.
    static int32_t RenderQueueOf(const Material* material);
    Matrix4x4f GetProjectionMatrix() const;
    void SetupProjectorMatrices(Material* material, ProjectorMatrices& out) const;
    void RenderRenderable(const CullResults& results) override;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    float GetFieldOfView() const { return m_FieldOfView; }
    float GetAspectRatio() const { return m_AspectRatio; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers; }
    Material* GetMaterial() const;
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    void SetIgnoreLayers(uint32_t mask) { m_IgnoreLayers = mask; }
    void SetMaterial(Material* material);

protected:
    ~Projector() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    uint32_t m_IgnoreLayers = 0;
    PPtr<Material> m_Material;
};
} // namespace Nuvra
