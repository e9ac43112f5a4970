/*
 * Records two command buffers and hangs them on the scene's camera at two points of its frame.
 * Build makes the materials first, then records and attaches each buffer, and keeps the camera by
 * instance ID so that Destroy can tell whether it still exists. The buffers name their mesh and
 * materials by instance ID as well, so the scene and m_Filters have to outlive their use.
 */
#include "Tools/RenderDemo/DemoCommandBuffers.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

namespace Nuvra
{
bool DemoCommandBuffers::Build(FirstFrameScene& scene, std::string& error)
{
    Destroy();
    if (!m_Filters.Build(error))
        return false;
    Material* tint = scene.MakeOpaqueMaterial(kTintColour);
    Material* invert = m_Filters.GetMaterial(DemoImageFilters::kInvert);
    // Checked before anything is recorded or attached, so after a failure here Destroy has only
    // the filters to drop.
    if (tint == nullptr || invert == nullptr || scene.GetCubeMesh() == nullptr)
    {
        error = "the command buffers' materials could not be made";
        return false;
    }
    Camera& camera = scene.GetCamera();
    m_Camera = camera.GetInstanceID();

    m_Draw = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("Demo tinted cube");
    Matrix4x4f world;
    world.SetIdentity();
    // Elements 12 to 14 are the translation; the rest stays identity, so the cube is drawn
    // unscaled and unrotated.
    world.m_Data[12] = kTintPosition.x;
    world.m_Data[13] = kTintPosition.y;
    world.m_Data[14] = kTintPosition.z;
    RenderingCommandBufferBuilder(*m_Draw).DrawMesh(world, scene.GetCubeMesh()->GetInstanceID(),
                                                    tint->GetInstanceID(), 0, -1, nullptr);
    camera.GetCommandBufferLists().AddCommandBuffer(kCameraEventAfterForwardOpaque, m_Draw);

    m_Grab = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("Demo inverted screen");
    // The copy is needed because a draw cannot reliably sample the target it is writing to: the
    // first blit fills the temporary, the second reads it back through the invert material.
    const int32_t grab = GetShaderPropertyId("_DemoScreenCopy");
    // Width and height -1: the camera's pixel size.
    RenderingCommandBufferBuilder(*m_Grab)
        .GetTemporaryRT(grab, -1, -1, 0, 0, 1, 0, 1)
        .Blit(RenderTargetRef::Builtin(kBuiltinTargetCurrentActive), RenderTargetRef::Temporary(grab))
        .Blit(RenderTargetRef::Temporary(grab), RenderTargetRef::Builtin(kBuiltinTargetCameraTarget),
              invert->GetInstanceID(), -1)
        .ReleaseTemporaryRT(grab);
    camera.GetCommandBufferLists().AddCommandBuffer(kCameraEventBeforeImageEffects, m_Grab);
    return true;
}

void DemoCommandBuffers::Destroy()
{
    // A camera destroyed before this object no longer resolves, and then there is nothing to
    // detach from.
    if (Camera* camera = PPtr<Camera>::FromInstanceID(m_Camera).Dereference())
    {
        if (camera->HasCommandBuffers())
        {
            camera->GetCommandBufferLists().RemoveCommandBuffer(kCameraEventAfterForwardOpaque, m_Draw);
            camera->GetCommandBufferLists().RemoveCommandBuffer(kCameraEventBeforeImageEffects, m_Grab);
        }
    }
    m_Camera = 0;
    // Released only after the camera's lists have let go of them, and set to null so that a second
    // Destroy finds nothing to release.
    for (RenderingCommandBuffer** buffer : {&m_Draw, &m_Grab})
    {
        if (*buffer != nullptr)
            (*buffer)->Release(kMemNewDelete);
        *buffer = nullptr;
    }
    m_Filters.Destroy();
}
} // namespace Nuvra
