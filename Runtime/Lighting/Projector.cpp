/*
 * Draws the visible renderers inside a projector's frustum once more with the projector's
 * material. While registered, the object sits in the camera render manager at the queue
 * RenderQueueOf picks, and RenderRenderable does the drawing. SetupProjectorMatrices derives
 * world-space matrices from the transform and the lens fields; their frustum planes cull the
 * nodes, and the nodes that remain get the matrices combined with their own. CheckConsistency
 * keeps the clip planes apart, on which the division by their distance depends.
 */
#include "Runtime/Lighting/Projector.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Math/Culling.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Lighting/LayerMaskField.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishShader.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kMinClipRange = 0.01f;
constexpr float kMinMagnitude = 1e-8f;
// Opaque geometry draws before projectors: a projector at the geometry
// queue moves just behind the alpha-tested objects.
constexpr int32_t kGeometryQueue = 2000;
constexpr int32_t kProjectorDefaultQueue = 2501;

// Keeps the sign of small values: -1e-12 becomes -1e-8, while 0 becomes +1e-8.
float KeepAwayFromZero(float value)
{
    if (std::fabs(value) >= kMinMagnitude)
        return value;
    return value < 0.0f ? -kMinMagnitude : kMinMagnitude;
}

Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translate(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Identity with its first row (0, 0, 1, 0): x takes the distance along the axis.
Matrix4x4f DistanceRow()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 0.0f;
    m.Get(0, 2) = 1.0f;
    return m;
}

void SetBuiltinMatrix(BuiltinShaderParamValues& values, const char* name, const Matrix4x4f& value)
{
    const int index = FindBuiltinMatrix(name);
    if (index >= 0)
        values.m_Matrices[index] = value;
}

// Judges the renderer's own material, not the projector's. A missing material, shader or parsed
// shader does not exclude anything.
bool ExcludedFromProjectors(const Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    return shader != nullptr && shader->GetParsedShader() != nullptr && shader->GetParsedShader()->m_IgnoreProjector;
}
} // namespace

Projector::Projector(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Projector::~Projector() = default;

void Projector::InitializeClass()
{
    RegisterAllowedFieldRename("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterAllowedFieldRename("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

// Repeats the member initialisers of the class, so the two sets must be changed together.
// m_Material is left as it is.
void Projector::ResetToDefaults()
{
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers = 0;
}

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    // Orthographic planes may be negative or in reverse order and only need a gap of 0.01. The far
    // plane moves and keeps its side: near 5 with far 5 gives 5.01, with far 4.995 it gives 4.99.
    if (m_Orthographic)
    {
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < kMinClipRange)
            m_FarClipPlane =
                m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - kMinClipRange : m_NearClipPlane + kMinClipRange;
    }
    else
    {
        // The near plane is settled first because the far limit is built on it: near 0 and far 0
        // become 0.01 and 0.02.
        if (m_NearClipPlane < kMinClipRange)
            m_NearClipPlane = kMinClipRange;
        if (m_FarClipPlane < m_NearClipPlane + kMinClipRange)
            m_FarClipPlane = m_NearClipPlane + kMinClipRange;
    }
    m_FieldOfView = KeepAwayFromZero(m_FieldOfView);
    m_AspectRatio = KeepAwayFromZero(m_AspectRatio);
    m_OrthographicSize = KeepAwayFromZero(m_OrthographicSize);
}

Material* Projector::GetMaterial() const
{
    return m_Material;
}

void Projector::SetMaterial(Material* material)
{
    m_Material = material;
}

// A material at queue 2000 is moved to 2501, as is a missing one; other queues, such as 3000, pass
// through unchanged.
int32_t Projector::RenderQueueOf(const Material* material)
{
    if (material == nullptr)
        return kProjectorDefaultQueue;
    const int32_t queue = material->GetActualRenderQueue();
    return queue == kGeometryQueue ? kProjectorDefaultQueue : queue;
}

void Projector::AddToManager()
{
    CameraRenderManager& manager = GetCameraRenderManager();
    // Removing first means a repeated call re-registers the projector at its material's current
    // queue instead of adding it twice.
    manager.RemoveRenderable(*this);
    manager.AddRenderable(*this, RenderQueueOf(GetMaterial()));
}

void Projector::RemoveFromManager()
{
    GetCameraRenderManager().RemoveRenderable(*this);
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f projection;
    if (!m_Orthographic)
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    else
    {
        // The size is half the height, and the aspect ratio widens x: size 10 with aspect 2 covers
        // -20 to 20 by -10 to 10.
        const float size = m_OrthographicSize;
        projection.SetOrtho(-m_AspectRatio * size, m_AspectRatio * size, -size, size, m_NearClipPlane,
                            m_FarClipPlane);
    }
    return projection;
}

void Projector::SetupProjectorMatrices(Material* material, ProjectorMatrices& out) const
{
    Vector3f position;
    Quaternionf rotation;
    GetGameObject().GetTransform().GetPositionAndRotation(position, rotation);
    Matrix4x4f world;
    // Only position and rotation enter, so the transform's scale does not change the projection.
    world.SetTRInverse(position, rotation);
    const Matrix4x4f projection = GetProjectionMatrix();
    const Matrix4x4f flip = Scale(1.0f, 1.0f, -1.0f);
    const float far = m_FarClipPlane, near = m_NearClipPlane;

    // Products apply right to left. Halving x and y before the symmetric projection and adding 0.5
    // after it turns the frustum's -1 to 1 into 0 to 1 once divided by w: -1 lands on 0, 0 on 0.5
    // and 1 on 1.
    out.m_Projector = Translate(0.5f, 0.5f, 0.0f) * projection * flip * Scale(0.5f, 0.5f, 1.0f) * world;
    // x becomes depth / far: a point 25 units ahead with far 100 gives 0.25.
    out.m_Distance = DistanceRow() * Scale(1.0f / far, 1.0f / far, 1.0f / far) * world;
    const float range = 1.0f / (far - near);
    // x becomes (depth - near) / (far - near), so near 10 and far 110 put depth 60 at 0.5.
    out.m_Clip = DistanceRow() * Scale(range, range, range) * Translate(-near, -near, -near) * world;
    out.m_Frustum = projection * flip * world;
    out.m_Material = material;
    out.m_PassCount = material != nullptr ? material->GetPassCount() : 0;
}

void Projector::RenderRenderable(const CullResults& results)
{
    Material* material = GetMaterial();
    if (material == nullptr)
        return;
    const Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    // The layer of the projector's own object must be in the camera's culling mask; the layers of
    // the receiving renderers are checked separately below.
    if (camera == nullptr || (camera->GetCullingMask() & GetGameObject().GetLayerMask()) == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    // Saved only after the early returns, and put back at the end, because the loop replaces the
    // world matrix for each node it draws.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    ProjectorMatrices matrices;
    SetupProjectorMatrices(material, matrices);
    Plane planes[6];
    // m_Frustum starts from world space, so these planes fit the nodes' world boxes.
    ExtractFrustumPlanes(matrices.m_Frustum, planes);

    const Shader* shader = material->GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (const VisibleNode& node : results.m_VisibleNodes)
    {
        BaseRenderer* renderer = node.m_Renderer;
        if (renderer == nullptr || !IntersectAABBFrustumFull(node.m_WorldAABB, planes) ||
            (m_IgnoreLayers & (1u << renderer->GetLayer())) != 0)
            continue;
        // Multiplying the node's matrix in makes the three matrices start from the node's local
        // space, so they have to be set again for each node.
        SetBuiltinMatrix(values, "_Projector", matrices.m_Projector * node.m_WorldMatrix);
        SetBuiltinMatrix(values, "_ProjectorDistance", matrices.m_Distance * node.m_WorldMatrix);
        SetBuiltinMatrix(values, "_ProjectorClip", matrices.m_Clip * node.m_WorldMatrix);
        device.SetWorldMatrixAndType(node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType));
        for (int32_t pass = 0; pass < matrices.m_PassCount; ++pass)
        {
            Vornish::SubProgram* vertex = material->SetPass(pass, GlobalShaderState::Get(), subShader);
            if (vertex == nullptr)
                continue;
            // The channels follow the pass's vertex program, so they are worked out per pass and
            // shared by the renderer's slots.
            const ChannelAssigns channels = ChannelsOf(*vertex);
            for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            {
                if (ExcludedFromProjectors(renderer->GetMaterial(slot)))
                    continue;
                renderer->Render(renderer->GetSubsetIndex(slot), channels);
            }
        }
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

template <class TransferFunction> void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", 0x800);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", 0x800);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", 0x800);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    // Pads after the bool so that the next float starts aligned; the call has to stay directly
    // behind it for stored data to keep its layout.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", 0x800);
    LayerMaskField ignore{&m_IgnoreLayers};
    transfer.Transfer(ignore, "m_IgnoreLayers");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Projector)
} // namespace Nuvra
