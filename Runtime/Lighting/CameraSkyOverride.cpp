/*
 * Lets a camera's game object replace the scene's skybox material through a component that holds
 * one serialized material reference. The lookup asks that component first and falls back to the
 * current render settings.
 */
#include "Runtime/Lighting/CameraSkyOverride.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"

namespace Nuvra
{
CameraSkyOverride::CameraSkyOverride(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

CameraSkyOverride::~CameraSkyOverride() = default;

Material* CameraSkyOverride::GetMaterial() const
{
    return m_Material;
}

void CameraSkyOverride::SetMaterial(Material* material)
{
    m_Material = material;
}

Material* FindCameraSkyboxMaterial(const Camera& camera)
{
    // The component must exist, be enabled and yield a material. Failing any of the three falls
    // through to the scene's skybox, so an enabled but empty override doesn't blank the sky.
    if (const CameraSkyOverride* sky = camera.GetGameObject().QueryComponent<CameraSkyOverride>())
        if (sky->GetEnabled())
            if (Material* material = sky->GetMaterial())
                return material;
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

template <class TransferFunction> void CameraSkyOverride::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(CameraSkyOverride)
} // namespace Nuvra
