#include "Runtime/Meshes/BillboardParams.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
// Looking straight up or down leaves no horizontal forward direction.
constexpr float kDegenerateTangent = 1e-6f;

int s_FaceCameraPosKeyword = -1;
bool s_Registered = false;

// Ids of the billboard properties shaders and renderers look up.
int32_t s_BillboardTangent = -1;
int32_t s_BillboardNormal = -1;
int32_t s_BillboardCameraParams = -1;
int32_t s_BillboardInfo = -1;
int32_t s_BillboardSize = -1;
int32_t s_BillboardImageTexCoords[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
const char* const kImageTexCoordNames[16] = {
    "nuvra_BillboardImageTexCoords0",  "nuvra_BillboardImageTexCoords1",  "nuvra_BillboardImageTexCoords2",
    "nuvra_BillboardImageTexCoords3",  "nuvra_BillboardImageTexCoords4",  "nuvra_BillboardImageTexCoords5",
    "nuvra_BillboardImageTexCoords6",  "nuvra_BillboardImageTexCoords7",  "nuvra_BillboardImageTexCoords8",
    "nuvra_BillboardImageTexCoords9",  "nuvra_BillboardImageTexCoords10", "nuvra_BillboardImageTexCoords11",
    "nuvra_BillboardImageTexCoords12", "nuvra_BillboardImageTexCoords13", "nuvra_BillboardImageTexCoords14",
    "nuvra_BillboardImageTexCoords15"};

void InitBillboardRendering(void*)
{
    s_FaceCameraPosKeyword = ShaderKeywordMap::Create("BILLBOARD_FACE_CAMERA_POS");
}

Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= 0.0f)
        return v;
    return Vector3f(v.x / length, v.y / length, v.z / length);
}

void SetKeyword(ShaderKeywordSet& keywords, bool on)
{
    const int keyword = GetBillboardFaceCameraPosKeyword();
    if (on)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);
}
} // namespace

void RegisterBillboardShaderProperties()
{
    if (s_Registered)
        return;
    s_Registered = true;
    InternShaderPropertyName(&s_BillboardTangent, "nuvra_BillboardTangent");
    InternShaderPropertyName(&s_BillboardNormal, "nuvra_BillboardNormal");
    InternShaderPropertyName(&s_BillboardCameraParams, "nuvra_BillboardCameraParams");
    InternShaderPropertyName(&s_BillboardInfo, "nuvra_BillboardInfo");
    InternShaderPropertyName(&s_BillboardSize, "nuvra_BillboardSize");
    for (int i = 0; i < 16; ++i)
        InternShaderPropertyName(&s_BillboardImageTexCoords[i], kImageTexCoordNames[i]);
    InitCleanupRegistry::Add(&InitBillboardRendering, nullptr, 0, nullptr);
}

int GetBillboardFaceCameraPosKeyword()
{
    if (s_FaceCameraPosKeyword < 0)
        InitBillboardRendering(nullptr);
    return s_FaceCameraPosKeyword;
}

BillboardAxes ComputeBillboardAxes(const Matrix4x4f& view)
{
    const Vector3f forward(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    const Vector3f right(view.Get(0, 0), view.Get(0, 1), view.Get(0, 2));
    BillboardAxes axes;
    const Vector3f flat(-forward.z, 0.0f, forward.x);
    if (flat.x * flat.x + flat.z * flat.z <= kDegenerateTangent)
        axes.m_Tangent = right;
    else
        axes.m_Tangent = Normalized(flat);
    axes.m_Normal = Normalized(Vector3f(axes.m_Tangent.z, 0.0f, -axes.m_Tangent.x));
    float angle = std::atan2(-axes.m_Tangent.x, axes.m_Tangent.z);
    if (angle < 0.0f)
        angle += kTwoPi;
    axes.m_Angle = angle;
    return axes;
}

void SetBillboardCameraParams(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values, bool faceCameraPosition,
                              const Matrix4x4f& view, const Vector3f& eyePosition)
{
    SetKeyword(keywords, faceCameraPosition);
    const BillboardAxes axes = ComputeBillboardAxes(view);
    values.m_Vectors[kShaderVecBillboardNormal] = Vector4f(axes.m_Normal.x, axes.m_Normal.y, axes.m_Normal.z, 0.0f);
    values.m_Vectors[kShaderVecBillboardTangent] =
        Vector4f(axes.m_Tangent.x, axes.m_Tangent.y, axes.m_Tangent.z, 0.0f);
    values.m_Vectors[kShaderVecBillboardCameraParams] =
        Vector4f(eyePosition.x, eyePosition.y, eyePosition.z, axes.m_Angle);
}

BillboardParamsScope::BillboardParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values)
    : m_Keywords(keywords),
      m_Values(values),
      m_Saved{values.m_Vectors[kShaderVecBillboardNormal], values.m_Vectors[kShaderVecBillboardTangent],
              values.m_Vectors[kShaderVecBillboardCameraParams]},
      m_SavedKeyword(keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()))
{
}

void BillboardParamsScope::Set(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& eyePosition)
{
    SetBillboardCameraParams(m_Keywords, m_Values, faceCameraPosition, view, eyePosition);
    m_Changed = true;
}

BillboardParamsScope::~BillboardParamsScope()
{
    if (!m_Changed)
        return;
    SetKeyword(m_Keywords, m_SavedKeyword);
    m_Values.m_Vectors[kShaderVecBillboardNormal] = m_Saved[0];
    m_Values.m_Vectors[kShaderVecBillboardTangent] = m_Saved[1];
    m_Values.m_Vectors[kShaderVecBillboardCameraParams] = m_Saved[2];
}
} // namespace Nuvra
