#pragma once
// CameraSkyOverride (class 45): gives the camera on its game object a sky
// of its own. While enabled and holding a material the camera's skybox
// clear draws that material; otherwise the scene's skybox.
//
//   CameraSkyOverride* sky = cameraObject.QueryComponent<CameraSkyOverride>();
//   sky->SetMaterial(nightSky);
//   Material* drawn = FindCameraSkyboxMaterial(camera);
//
// Main thread only.

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

namespace Nuvra
{
class Camera;
class Material;

class CameraSkyOverride : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(CameraSkyOverride, Behaviour)
public:
    CameraSkyOverride(MemLabel label, ObjectCreationMode mode);

    // The referenced material, loaded when needed; null when there is none.
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

protected:
    ~CameraSkyOverride() override;
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    PPtr<Material> m_Material;
};

// The camera's enabled override's material, else the render settings'
// skybox material, else null.
Material* FindCameraSkyboxMaterial(const Camera& camera);
} // namespace Nuvra
