// Parameters that clip curves drive take the evaluated values: only the
// ones the mask marks as written, converted to the parameter's type.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/CurveDrivenParameters.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <gtest/gtest.h>

namespace Nuvra::Motivo::Testing
{
namespace
{
TEST(CurveDrivenParameters, WrittenCurveValuesReachTheirParameters)
{
    memory::ChainedAllocator blob;
    Nuvra::Testing::ControllerBuilder builder(blob);
    builder.Float(1, 0.0f);  // driven by curve value 2
    builder.Int(2, 0);       // by curve value 0
    builder.Bool(3, false);  // by curve value 1
    builder.Float(4, 9.0f);  // by curve value 3, which this frame left unwritten
    builder.Float(5, 7.0f);  // by no curve
    ControllerConstant* constant = builder.Build();
    ValueArray& parameters = *constant->m_DefaultValues;

    ValueArrayConstant* curves = CreateValueArrayConstant(kFloatValueType, 4, blob);
    ValueArray* evaluated = CreateValueArray(*curves, blob);
    ValueArrayMask* written = CreateValueArrayMask(*curves, blob);
    const float values[] = {3.7f, 0.0005f, 0.25f, 1.0f};
    for (uint32_t i = 0; i < 4; ++i)
    {
        evaluated->m_FloatValues[i] = values[i];
        written->m_FloatValues[i] = i != 3;
    }
    const int32_t toCurve[] = {2, 0, 1, 3, -1};
    CopyCurveDrivenParameters(*evaluated, written, *constant->m_Values, parameters, toCurve, 5);
    EXPECT_EQ(parameters.m_FloatValues[0], 0.25f);
    EXPECT_EQ(parameters.m_IntValues[0], 3);
    EXPECT_FALSE(parameters.m_BoolValues[0]) << "0.0005 is not clearly away from 0";
    EXPECT_EQ(parameters.m_FloatValues[1], 9.0f);
    EXPECT_EQ(parameters.m_FloatValues[2], 7.0f);

    evaluated->m_FloatValues[1] = -0.5f;
    CopyCurveDrivenParameters(*evaluated, nullptr, *constant->m_Values, parameters, toCurve, 5);
    EXPECT_TRUE(parameters.m_BoolValues[0]);
    EXPECT_EQ(parameters.m_FloatValues[1], 1.0f) << "without a mask every value counts";
}
} // namespace
} // namespace Nuvra::Motivo::Testing
