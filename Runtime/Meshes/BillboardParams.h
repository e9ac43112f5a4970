#pragma once
// BillboardParams: the built-in vectors billboard shaders read to face the
// viewer (normal, tangent, and eye position with the rotation angle) and
// the keyword "BILLBOARD_FACE_CAMERA_POS", which turns billboards towards
// the camera's position rather than only its orientation. The camera set-up
// writes them every frame; shadow rendering sets them for a light's view
// through BillboardParamsScope, which puts the camera's back.
//
//   SetBillboardCameraParams(keywords, device.GetBuiltinParamValues(), faceCamera, view, eye);
//   {
//       BillboardParamsScope scope(keywords, device.GetBuiltinParamValues());
//       scope.Set(false, lightView, lightPosition);
//       ... draw the shadow caster pass ...
//   }                                  // camera values restored

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

namespace Nuvra
{
class ShaderKeywordSet;
struct BuiltinShaderParamValues;

// Indices of the billboard vectors among the built-in vectors.
constexpr int kShaderVecBillboardNormal = 115;
constexpr int kShaderVecBillboardTangent = 116;
constexpr int kShaderVecBillboardCameraParams = 117;

struct BillboardAxes
{
    Vector3f m_Tangent;
    Vector3f m_Normal;
    float m_Angle = 0.0f; // radians, in [0, 2 pi)
};

// Start-up: interns the billboard property names and registers the step
// that looks the keyword up.
void RegisterBillboardShaderProperties();
// The keyword's index (looked up on first use when start-up has not run).
int GetBillboardFaceCameraPosKeyword();

BillboardAxes ComputeBillboardAxes(const Matrix4x4f& view);
void SetBillboardCameraParams(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values, bool faceCameraPosition,
                              const Matrix4x4f& view, const Vector3f& eyePosition);

class BillboardParamsScope
{
public:
    BillboardParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values);
    ~BillboardParamsScope();
    BillboardParamsScope(const BillboardParamsScope&) = delete;
    BillboardParamsScope& operator=(const BillboardParamsScope&) = delete;

    void Set(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& eyePosition);

private:
    ShaderKeywordSet& m_Keywords;
    BuiltinShaderParamValues& m_Values;
    Vector4f m_Saved[3];
    bool m_SavedKeyword;
    bool m_Changed = false;
};
} // namespace Nuvra
