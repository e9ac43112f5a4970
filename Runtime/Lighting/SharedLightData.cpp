/*
 * Keeps one light's settings together with the values computed from them, and copies, validates
 * and refreshes that record. After an edit, ClampAndValidate must come before UpdateDerivedValues,
 * whose spot terms divide by the sine and cosine of the half angle. UpdateFromTransform must also
 * come first, because the vertex-light record takes its position and direction from the matrices.
 * The command-buffer lists are made on demand and owned by the record, so Clone copies them and
 * the destructor frees them.
 */
#include "Runtime/Lighting/SharedLightData.h"

#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Lighting/LightClamp.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Texture.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kDegreesToRadians = 2.0f * 3.14159265358979323846f / 360.0f;

bool IsSingleLightmappingBit(int32_t mode)
{
    return mode == kLightmappingMixed || mode == kLightmappingBaked || mode == kLightmappingRealtime;
}
} // namespace

// Identity puts the light at the origin facing +Z until UpdateFromTransform runs.
SharedLightData::SharedLightData()
{
    m_LocalToWorld.SetIdentity();
    m_WorldToLocal.SetIdentity();
}

// Copies field by field so the new object keeps its own reference count. A field added to the
// class must be added here too, or copy-on-write would silently put it back to its default.
SharedLightData* SharedLightData::Clone() const
{
    SharedLightData* copy = NUVRA_NEW(SharedLightData, kMemVertexData)();
    if (copy == nullptr)
        return nullptr;
    copy->m_OwnerInstanceID = m_OwnerInstanceID;
    copy->m_Color = m_Color;
    copy->m_CullingMask = m_CullingMask;
    copy->m_Type = m_Type;
    copy->m_Intensity = m_Intensity;
    copy->m_Range = m_Range;
    copy->m_SpotAngle = m_SpotAngle;
    copy->m_CookieSize = m_CookieSize;
    copy->m_CotanHalfSpotAngle = m_CotanHalfSpotAngle;
    copy->m_InvCosHalfSpotAngle = m_InvCosHalfSpotAngle;
    copy->m_RenderMode = m_RenderMode;
    copy->m_Lightmapping = m_Lightmapping;
    copy->m_HasCookie = m_HasCookie;
    copy->m_DrawHalo = m_DrawHalo;
    copy->m_ActuallyLightmapped = m_ActuallyLightmapped;
    copy->m_Flare = m_Flare;
    copy->m_Cookie = m_Cookie;
    copy->m_Shadows = m_Shadows;
    copy->m_VertexLight = m_VertexLight;
    for (int i = 0; i < 4; ++i)
        copy->m_FinalColor[i] = m_FinalColor[i];
    copy->m_LocalToWorld = m_LocalToWorld;
    copy->m_WorldToLocal = m_WorldToLocal;
    // Each record deletes its lists on destruction, so sharing the pointer instead of copying
    // would free them twice.
    if (m_CommandBuffers != nullptr)
        copy->m_CommandBuffers = NUVRA_NEW(CommandBufferEventLists, kMemRenderer)(*m_CommandBuffers);
    return copy;
}

SharedLightData::~SharedLightData()
{
    if (m_CommandBuffers != nullptr)
        NUVRA_DELETE(m_CommandBuffers, kMemRenderer);
}

CommandBufferEventLists& SharedLightData::GetCommandBufferLists()
{
    if (m_CommandBuffers == nullptr)
        m_CommandBuffers = NUVRA_NEW(CommandBufferEventLists, kMemRenderer)(kLightEventCount);
    return *m_CommandBuffers;
}

void SharedLightData::ExecuteCommandBuffers(int32_t event) const
{
    if (m_CommandBuffers != nullptr)
        m_CommandBuffers->ExecuteEvent(event, GlobalShaderState::Get());
}

// Leaves the owner, matrices, cookie and flare references and command buffers alone, and does not
// refresh the vertex-light record.
void SharedLightData::ResetToDefaultValues()
{
    m_Shadows.SetDefaults();
    m_RenderMode = kLightRenderAuto;
    m_Type = kLightPoint;
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    // These match a 30 degree spot: cot 15 = 3.7320508 and 1 / cos 15 = 1.0352762. Change them
    // together with m_SpotAngle.
    m_CotanHalfSpotAngle = 3.7320508f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_Lightmapping = kLightmappingRealtime;
    m_HasCookie = 0;
    m_DrawHalo = 0;
    m_CullingMask = ~0u;
    for (float& channel : m_FinalColor)
        channel = 1.0f;
}

void SharedLightData::ClampAndValidate()
{
    // 1. and 2. A cookie must be a cube map exactly for point lights, and
    // square for spot lights.
    if (Texture* cookie = m_Cookie.Dereference())
    {
        const bool isCube = cookie->GetDimension() == kTexDimCube;
        if ((m_Type == kLightPoint) != isCube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", m_OwnerInstanceID);
            m_Cookie = PPtr<Texture>();
        }
    }
    // 3. - 9.
    if (m_Type < 0)
        m_Type = kLightSpot;
    else if (m_Type > kLightArea)
        m_Type = kLightArea;
    // Exactly one mode is allowed, so zero or a combination of bits falls back to realtime.
    if (!IsSingleLightmappingBit(m_Lightmapping))
        m_Lightmapping = kLightmappingRealtime;
    m_Range = ClampAtLeast(m_Range, 0.0f);
    // Half of 1 to 179 degrees stays clear of 0 and 90, where the cotangent or the inverse cosine
    // in UpdateDerivedValues would blow up.
    m_SpotAngle = ClampRange(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = ClampAtLeast(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = ClampRange(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = ClampRange(m_Shadows.m_NormalBias, 0.0f, 3.0f);
    // Uses the range clamped above: range 5 gives a limit of 0.05, and from 10 upward it stays at
    // 0.1.
    const float nearLimit = std::min(m_Range * 0.01f, 0.1f);
    m_Shadows.m_NearPlane = ClampRange(m_Shadows.m_NearPlane, nearLimit, 10.0f);
}

void SharedLightData::UpdateFromTransform(const Transform& transform)
{
    // Without scale the Z axis keeps unit length, so GetForward can serve as a direction without
    // normalizing.
    m_LocalToWorld = transform.GetLocalToWorldMatrixNoScale();
    m_WorldToLocal = transform.GetWorldToLocalMatrixNoScale();
}

void SharedLightData::UpdateDerivedValues()
{
    m_HasCookie = m_Cookie.Dereference() != nullptr ? 1 : 0;
    // Intensity multiplies before the conversion, so intensity 2 with channel 0.5 converts 1.0.
    // Alpha is scaled but not converted.
    m_FinalColor[0] = GammaToLinearSpace(m_Intensity * m_Color.r);
    m_FinalColor[1] = GammaToLinearSpace(m_Intensity * m_Color.g);
    m_FinalColor[2] = GammaToLinearSpace(m_Intensity * m_Color.b);
    m_FinalColor[3] = m_Intensity * m_Color.a;
    const float halfAngle = m_SpotAngle * 0.5f * kDegreesToRadians;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(halfAngle);
    ComputeVertexLightParams(m_VertexLight);
}

void SharedLightData::ComputeVertexLightParams(VertexLightParams& out) const
{
    out.m_Type = m_Type;
    const Vector3f position = GetWorldPosition();
    const Vector3f forward = GetForward();
    // At the edge of the range this coefficient times the squared distance is 25; range 10 gives
    // 0.25.
    const float attenuation = 25.0f / (m_Range * m_Range);
    switch (m_Type)
    {
    case kLightSpot:
        out.m_Position = Vector4f(position.x, position.y, position.z, 1.0f);
        out.m_SpotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        out.m_SpotAngle = m_SpotAngle;
        out.m_QuadAtten = attenuation;
        break;
    case kLightDirectional:
        // A w of 0 marks a direction rather than a point, and the zero attenuation below means
        // distance does not weaken the light.
        out.m_Position = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        out.m_SpotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        out.m_SpotAngle = -1.0f;
        out.m_QuadAtten = 0.0f;
        break;
    case kLightPoint:
        out.m_Position = Vector4f(position.x, position.y, position.z, 1.0f);
        out.m_SpotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        out.m_SpotAngle = -1.0f;
        out.m_QuadAtten = attenuation;
        break;
    // Position, direction, spot angle and attenuation keep what out held before; type, colour and
    // range are still written.
    case kLightArea:
        break;
    default:
        ErrorStringObject("Unsupported light type", m_OwnerInstanceID);
        break;
    }
    Vector4f color(m_Intensity * m_Color.r, m_Intensity * m_Color.g, m_Intensity * m_Color.b,
                   m_Intensity * m_Color.a);
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        color.x = GammaToLinearSpace(color.x);
        color.y = GammaToLinearSpace(color.y);
        color.z = GammaToLinearSpace(color.z);
    }
    out.m_Color = color;
    out.m_Range = m_Range;
}

int32_t EffectiveShadowResolution(const SharedLightData& data)
{
    // The light's own index is returned unclamped; ShadowResolutionShift is what bounds it to
    // 0..3.
    if (data.m_Shadows.m_Resolution != -1)
        return data.m_Shadows.m_Resolution;
    return GetQualitySettings().GetCurrent().shadowResolution;
}
} // namespace Nuvra
