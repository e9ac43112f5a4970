#include "Runtime/Lighting/Skybox.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/SkyboxMeshes.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishShader.h"

namespace Nuvra
{
namespace
{
constexpr int32_t kSkyFaceCount = 6;
constexpr int32_t kSkyFaceVertices = 6;

// The far plane at infinity: depth tends to just below 1 for every sky
// fragment, so the sky is never clipped and never covers what was drawn.
void MakeFarPlaneInfinite(Matrix4x4f& projection, float nearSky)
{
    projection.Get(2, 2) = -0.999999f;
    projection.Get(2, 3) = nearSky * -1.999999f;
    projection.Get(3, 2) = -1.0f;
}

Vornish::SubShader* ActiveSubShader(const Material& material)
{
    const Shader* shader = material.GetShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr ||
        shader->GetParsedShader()->GetSubShaderCount() == 0)
        return nullptr;
    return &shader->GetParsedShader()->GetActiveSubShader();
}

int32_t ActiveSubShaderIndex(const Material& material)
{
    const Shader* shader = material.GetShader();
    return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
}

void DrawSkyVertices(VertexBuffer* buffer, uint32_t stride, uint32_t first, uint32_t count,
                     VertexDeclaration* format, const ChannelAssigns& channels)
{
    if (buffer == nullptr || format == nullptr || count == 0)
        return;
    VertexStreamSource stream;
    stream.m_Buffer = buffer;
    stream.m_Stride = stride;
    DrawBuffersRange range;
    range.m_Topology = kPrimitiveTriangles;
    range.m_FirstVertex = first;
    range.m_VertexCount = count;
    GetGfxDevice().DrawBuffers(nullptr, &stream, 1, &range, 1, format, channels.GetChannelMask());
}
} // namespace

SkyMatrices ComputeSkyMatrices(const Camera& camera)
{
    SkyMatrices out;
    // Without a stereo device keeping its own projection the sky always
    // gets one of its own; this engine creates none.
    out.m_NearSky = camera.GetNear() * 0.01f;
    const float scale = camera.GetFar() * 10.0f;
    if (camera.GetOrthographic())
        out.m_Projection.SetIdentity();
    else
        out.m_Projection = camera.GetProjectionMatrixForNear(out.m_NearSky);
    MakeFarPlaneInfinite(out.m_Projection, out.m_NearSky);
    Matrix4x4f translate, scaling;
    translate.SetTranslate(camera.GetGameObject().GetTransform().GetPosition());
    scaling.SetScale(Vector3f(scale, scale, scale));
    out.m_World = translate * scaling;
    return out;
}

bool IsSixSidedSky(const Material& material)
{
    // Six passes are six faces; every other count is drawn on the sphere.
    return material.GetPassCount() == kSkyFaceCount;
}

void DrawSky(Material* material, const Camera& camera)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();

    const SkyMatrices sky = ComputeSkyMatrices(camera);
    device.SetProjectionMatrix(sky.m_Projection);
    device.SetWorldMatrix(sky.m_World);
    SetSkySunParams();
    if (IsSixSidedSky(*material))
        for (int32_t face = 0; face < kSkyFaceCount; ++face)
            DrawSkyFace(*material, face);
    else
        DrawSkyMesh(*material);

    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
    device.SetWorldMatrix(savedWorld);
}

namespace
{
const Light* FindSkySun()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSun() : nullptr;
}
} // namespace

Vector4f GetSkySunDirection()
{
    const Light* sun = FindSkySun();
    if (sun == nullptr)
        return Vector4f(0.0f, 0.0f, -1.0f, 0.0f);
    const Vector3f towards = -sun->GetLightData().GetForward();
    return Vector4f(towards.x, towards.y, towards.z, 0.0f);
}

void SetSkySunParams()
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const Vector4f direction = GetSkySunDirection();
    Vector4f colour(0.0f, 0.0f, 0.0f, 0.0f);
    // A probe rendering its faces sees the sky without the sun's colour.
    if (const Light* sun = FindSkySun(); sun != nullptr && GetReflectionProbeRenderingCount() == 0)
        colour = sun->GetLightData().m_VertexLight.m_Color;
    if (const int index = FindBuiltinVector("_WorldSpaceLightPos0"); index >= 0)
        values.m_Vectors[index] = direction;
    if (const int index = FindBuiltinVector("_LightColor0"); index >= 0)
        values.m_Vectors[index] = colour;
    LightPassState state{values, GlobalShaderState::Get().m_Keywords, nullptr};
    SetupVertexLights(0, nullptr, values.m_Matrices[kShaderMatView], state);
    static const float kNoProbe[27] = {};
    SetSHConstants(values, nullptr, kNoProbe);
}

void DrawSkyFace(Material& material, int32_t face)
{
    Vornish::SubShader* sub = ActiveSubShader(material);
    if (sub == nullptr || face < 0 || face >= kSkyFaceCount || face >= sub->GetPassCount())
        return;
    Vornish::SubProgram* vertex = material.SetPass(face, GlobalShaderState::Get(), ActiveSubShaderIndex(material));
    if (vertex == nullptr)
        return;
    DrawSkyVertices(GetSkyboxCube(), sizeof(SkyboxCubeVertex), static_cast<uint32_t>(face * kSkyFaceVertices),
                    kSkyFaceVertices, GetSkyboxCubeFormat(), ChannelsOf(*vertex));
}

void DrawSkyMesh(Material& material)
{
    Vornish::SubShader* sub = ActiveSubShader(material);
    if (sub == nullptr)
        return;
    for (int32_t pass = 0; pass < sub->GetPassCount(); ++pass)
    {
        // Grab passes copy the screen; they draw no sky.
        if (sub->GetPass(pass).m_Kind == Vornish::Pass::kGrabPass)
            continue;
        Vornish::SubProgram* vertex = material.SetPass(pass, GlobalShaderState::Get(), ActiveSubShaderIndex(material));
        if (vertex == nullptr)
            continue;
        VertexBuffer* sphere = GetSkyboxSphere();
        DrawSkyVertices(sphere, sizeof(SkyboxSphereVertex), 0, static_cast<uint32_t>(GetSkyboxSphereVertexCount()),
                        GetSkyboxSphereFormat(), ChannelsOf(*vertex));
    }
}
} // namespace Nuvra
