// The billboard vectors from a view matrix and the scope that sets them for
// another view and puts the previous ones back.

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Meshes/BillboardParams.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kPi = 3.14159265f;

void ExpectVector(const Vector3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}
} // namespace

TEST(BillboardParams, VectorIndicesNameTheBillboardValues)
{
    BuildBuiltinParamTables();
    EXPECT_STREQ(GetBuiltinVectorName(kShaderVecBillboardNormal), "nuvra_BillboardNormal");
    EXPECT_STREQ(GetBuiltinVectorName(kShaderVecBillboardTangent), "nuvra_BillboardTangent");
    EXPECT_STREQ(GetBuiltinVectorName(kShaderVecBillboardCameraParams), "nuvra_BillboardCameraParams");
}

TEST(BillboardParams, AxesFromTheView)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const BillboardAxes axes = ComputeBillboardAxes(identity);
    ExpectVector(axes.m_Tangent, -1, 0, 0);
    ExpectVector(axes.m_Normal, 0, 0, 1);
    EXPECT_NEAR(axes.m_Angle, kPi / 2, 1e-6f);

    // Turned half way round the y axis: the angle stays within [0, 2 pi).
    Matrix4x4f turned;
    turned.SetIdentity();
    turned.Get(0, 0) = -1.0f;
    turned.Get(2, 2) = -1.0f;
    const BillboardAxes back = ComputeBillboardAxes(turned);
    ExpectVector(back.m_Tangent, 1, 0, 0);
    EXPECT_NEAR(back.m_Angle, 3 * kPi / 2, 1e-5f);

    // Looking straight down: no horizontal forward, so the first row is taken as it is.
    Matrix4x4f down;
    down.SetIdentity();
    down.Get(0, 0) = 2.0f; // not normalised on purpose
    down.Get(1, 1) = 0.0f;
    down.Get(1, 2) = -1.0f;
    down.Get(2, 1) = 1.0f;
    down.Get(2, 2) = 0.0f;
    ExpectVector(ComputeBillboardAxes(down).m_Tangent, 2, 0, 0);
}

TEST(BillboardParams, ScopeRestoresOnlyWhatItSet)
{
    ShaderKeywordSet keywords;
    BuiltinShaderParamValues values;
    values.Reset();
    Matrix4x4f identity;
    identity.SetIdentity();
    SetBillboardCameraParams(keywords, values, true, identity, Vector3f(1, 2, 3));
    const int keyword = GetBillboardFaceCameraPosKeyword();
    EXPECT_TRUE(keywords.IsEnabled(keyword));
    const Vector4f cameraParams = values.m_Vectors[kShaderVecBillboardCameraParams];
    EXPECT_EQ(cameraParams.x, 1.0f);
    EXPECT_EQ(cameraParams.z, 3.0f);
    EXPECT_NEAR(cameraParams.w, kPi / 2, 1e-6f);

    {
        BillboardParamsScope scope(keywords, values);
        // Values written behind the scope's back stay: it set nothing.
        values.m_Vectors[kShaderVecBillboardNormal] = Vector4f(9, 9, 9, 9);
    }
    EXPECT_EQ(values.m_Vectors[kShaderVecBillboardNormal].x, 9.0f);

    values.m_Vectors[kShaderVecBillboardNormal] = Vector4f(0, 0, 1, 0);
    {
        BillboardParamsScope scope(keywords, values);
        Matrix4x4f turned = identity;
        turned.Get(0, 0) = -1.0f;
        turned.Get(2, 2) = -1.0f;
        scope.Set(false, turned, Vector3f(7, 8, 9));
        EXPECT_FALSE(keywords.IsEnabled(keyword));
        EXPECT_EQ(values.m_Vectors[kShaderVecBillboardCameraParams].x, 7.0f);
        EXPECT_NEAR(values.m_Vectors[kShaderVecBillboardNormal].z, -1.0f, 1e-6f);
    }
    EXPECT_TRUE(keywords.IsEnabled(keyword));
    EXPECT_EQ(values.m_Vectors[kShaderVecBillboardCameraParams].x, 1.0f);
    EXPECT_EQ(values.m_Vectors[kShaderVecBillboardNormal].z, 1.0f);
}
} // namespace Nuvra
