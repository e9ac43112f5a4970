// Blend tree evaluation: the weights of each blend type at known points,
// the leaves written and numbered, the blended duration, and the nodes a
// malformed tree or a missing parameter would have fed stale or NaN
// weights.

#include "Runtime/Animation/Motivo/BlendTreeEvaluation.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;
using memory::MotivoAllocator;
using Nuvra::Testing::BlendTreeBuilder;
using Nuvra::Testing::ControllerBuilder;

constexpr uint32_t kX = 100, kY = 101, kA = 102, kB = 103, kC = 104;

struct LeafSeen
{
    uint32_t m_Clip;
    float m_Weight;
    uint32_t m_LeafNumber;
};

class BlendTreeEvaluation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControllerBuilder parameters(m_Blob);
        for (uint32_t id : {kX, kY, kA, kB, kC})
            parameters.Float(id, 0.0f);
        m_Constant = parameters.Build();
        m_Input.m_ValuesConstant = m_Constant->m_Values.Get();
        m_Input.m_Values = m_Constant->m_DefaultValues.Get();
        m_Output = CreateBlendTreeOutput(8, m_Heap);
        m_Scratch = CreateBlendTreeWorkspace(8, m_Heap);
        // Clip i lasts i + 1 seconds.
        for (int i = 0; i < 5; ++i)
        {
            m_Muscles[i].m_StopTime = float(i + 1);
            m_ClipPointers[i] = &m_Muscles[i];
        }
        m_Clips.m_Clips = m_ClipPointers;
        m_Clips.m_Count = 5;
    }
    void TearDown() override
    {
        DestroyBlendTreeWorkspace(m_Scratch, m_Heap);
        DestroyBlendTreeOutput(m_Output, m_Heap);
    }

    void Set(uint32_t id, float value)
    {
        m_Constant->m_DefaultValues->m_FloatValues[uint32_t(FindValueIndex(m_Input.m_ValuesConstant, id))] = value;
    }

    std::vector<LeafSeen> Evaluate(const BlendTreeConstant& tree)
    {
        EvaluateBlendTree(tree, m_Input, *m_Output, *m_Scratch, m_Clips);
        std::vector<LeafSeen> seen;
        for (uint32_t i = 0; i < m_Output->m_Capacity && m_Output->m_Leaves[i].m_ClipIndex != kBlendTreeNone; ++i)
            seen.push_back({m_Output->m_Leaves[i].m_ClipIndex, m_Output->m_Leaves[i].m_Weight,
                            m_Output->m_Leaves[i].m_LeafIndex});
        return seen;
    }

    // Weight per clip 0 .. count - 1 (0 for leaves not written).
    std::vector<float> WeightsByClip(const BlendTreeConstant& tree, uint32_t count)
    {
        std::vector<float> weights(count, 0.0f);
        for (const LeafSeen& leaf : Evaluate(tree))
            weights[leaf.m_Clip] += leaf.m_Weight;
        return weights;
    }

    ChainedAllocator m_Blob;
    MotivoAllocator m_Heap{kMemAnimation};
    ControllerConstant* m_Constant = nullptr;
    BlendTreeInput m_Input;
    BlendTreeOutput* m_Output = nullptr;
    BlendTreeWorkspace* m_Scratch = nullptr;
    ClipMuscleConstant m_Muscles[5];
    const ClipMuscleConstant* m_ClipPointers[5] = {};
    BlendTreeClipList m_Clips;
};

TEST_F(BlendTreeEvaluation, ALeafRootIsOneFullWeightSlotOfItsScaledLength)
{
    BlendTreeBuilder builder(m_Blob);
    builder.Leaf(2, -2.0f).m_Mirror = true; // 3 s clip, played backwards at half speed
    const std::vector<LeafSeen> leaves = Evaluate(*builder.Build());
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].m_Clip, 2u);
    EXPECT_EQ(leaves[0].m_Weight, 1.0f);
    EXPECT_EQ(leaves[0].m_LeafNumber, 0u);
    EXPECT_EQ(m_Output->m_Leaves[0].m_TimeFactor, -0.5f);
    EXPECT_TRUE(m_Output->m_Leaves[0].m_Mirror);
    EXPECT_EQ(m_Output->m_Duration, 6.0f);
    EXPECT_EQ(m_Output->m_Leaves[1].m_ClipIndex, kBlendTreeNone);
}

TEST_F(BlendTreeEvaluation, OneDimensionalWeightsAndLeafNumbers)
{
    BlendTreeBuilder builder(m_Blob);
    builder.Node1D(kX, {1, 2, 3}, {0.0f, 1.0f, 2.0f});
    builder.Leaf(0);
    builder.Leaf(1);
    builder.Leaf(2);
    const BlendTreeConstant* tree = builder.Build();
    struct Case
    {
        float m_X;
        std::vector<float> m_Weights;
    };
    for (const Case& c : std::vector<Case>{{0.5f, {0.5f, 0.5f, 0.0f}},
                                           {-3.0f, {1.0f, 0.0f, 0.0f}},
                                           {2.0f, {0.0f, 0.0f, 1.0f}},
                                           {7.0f, {0.0f, 0.0f, 1.0f}},
                                           {1.25f, {0.0f, 0.75f, 0.25f}}})
    {
        Set(kX, c.m_X);
        EXPECT_EQ(WeightsByClip(*tree, 3), c.m_Weights) << "x " << c.m_X;
    }
    // The leaves of weight 0 before it still count: the last leaf keeps
    // number 2 and is the only slot written.
    Set(kX, 2.0f);
    const std::vector<LeafSeen> leaves = Evaluate(*tree);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].m_LeafNumber, 2u);
}

TEST_F(BlendTreeEvaluation, SimpleDirectionalPicksTheTwoNeighboursAroundTheInput)
{
    BlendTreeBuilder builder(m_Blob);
    builder.Node2D(kBlendTreeSimpleDirectional2D, kX, kY, {1, 2, 3, 4, 5},
                   {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    for (uint32_t clip = 0; clip < 5; ++clip)
        builder.Leaf(clip);
    const BlendTreeConstant* tree = builder.Build();
    for (float at : {0.5f, 2.0f}) // inside the square, and beyond it (c < 0 rescales)
    {
        Set(kX, at);
        Set(kY, at);
        EXPECT_EQ(WeightsByClip(*tree, 5), (std::vector<float>{0.0f, 0.5f, 0.5f, 0.0f, 0.0f})) << at;
    }
    // At the origin the centre child takes everything.
    Set(kX, 0.0f);
    Set(kY, 0.0f);
    EXPECT_EQ(WeightsByClip(*tree, 5), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(BlendTreeEvaluation, SimpleDirectionalDegenerateLayoutsGiveNoNaN)
{
    // Two children at the centre: nothing to blend, every weight 0.
    BlendTreeBuilder twoCentres(m_Blob);
    twoCentres.Node2D(kBlendTreeSimpleDirectional2D, kX, kY, {1, 2}, {{0, 0}, {0, 0}});
    twoCentres.Leaf(0);
    twoCentres.Leaf(1);
    Set(kX, 1.0f);
    Set(kY, 0.0f);
    EXPECT_TRUE(Evaluate(*twoCentres.Build()).empty());
    EXPECT_EQ(m_Output->m_Duration, 1.0f);

    // Regression: opposite neighbours are collinear (zero determinant); the
    // pair counts as missing and the rest spreads evenly instead of NaN.
    BlendTreeBuilder collinear(m_Blob);
    collinear.Node2D(kBlendTreeSimpleDirectional2D, kX, kY, {1, 2}, {{1, 0}, {-1, 0}});
    collinear.Leaf(0);
    collinear.Leaf(1);
    Set(kX, 0.0f);
    Set(kY, 1.0f);
    EXPECT_EQ(WeightsByClip(*collinear.Build(), 2), (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(BlendTreeEvaluation, DirectWeightsWithAndWithoutNormalisation)
{
    Set(kA, 0.7f);
    Set(kB, 0.6f);
    Set(kC, -0.5f);
    auto direct = [&](std::initializer_list<uint32_t> parameters, bool normalized) {
        BlendTreeBuilder builder(m_Blob);
        std::vector<uint32_t> children;
        for (uint32_t i = 0; i < parameters.size(); ++i)
            children.push_back(i + 1);
        BlendTreeNodeConstant& root = builder.Direct({}, parameters, normalized);
        for (uint32_t i = 0; i < parameters.size(); ++i)
            builder.Leaf(i);
        AllocateBlobArray(root.m_ChildIndices.m_Count, root.m_ChildIndices.m_Data, children.size(), &m_Blob);
        for (size_t i = 0; i < children.size(); ++i)
            root.m_ChildIndices[i] = children[i];
        return WeightsByClip(*builder.Build(), uint32_t(parameters.size()));
    };
    EXPECT_EQ(direct({kA, kB}, true), (std::vector<float>{0.7f / 1.3f, 0.6f / 1.3f}));
    EXPECT_EQ(direct({kA, kB}, false), (std::vector<float>{0.7f, 0.6f}));
    // -0.5 weighs nothing but brings the total to 0.8: no normalisation.
    EXPECT_EQ(direct({kA, kB, kC}, true), (std::vector<float>{0.7f, 0.6f, 0.0f}));
    // A child without a parameter, or with one the controller lacks, gets 0.
    EXPECT_EQ(direct({kA, kBlendTreeNone, 999}, true), (std::vector<float>{0.7f, 0.0f, 0.0f}));
}

TEST_F(BlendTreeEvaluation, DurationIsTheWeightedLengthOverTheWrittenWeight)
{
    // One leaf of clip 3 (4 s) at weight 0.5: 2 s accumulated, divided by 0.5.
    Set(kA, 0.5f);
    BlendTreeBuilder builder(m_Blob);
    builder.Direct({1, 2}, {kA, kB}, false);
    builder.Leaf(3);
    builder.Leaf(0);
    Evaluate(*builder.Build());
    EXPECT_EQ(m_Output->m_Duration, 4.0f);

    // Weights summing above 1 keep the plain sum: 0.7 x 1 s + 0.6 x 2 s.
    Set(kA, 0.7f);
    Set(kB, 0.6f);
    BlendTreeBuilder heavy(m_Blob);
    heavy.Direct({1, 2}, {kA, kB}, false);
    heavy.Leaf(0);
    heavy.Leaf(1);
    Evaluate(*heavy.Build());
    EXPECT_FLOAT_EQ(m_Output->m_Duration, 0.7f * 1.0f + 0.6f * 2.0f);
}

TEST_F(BlendTreeEvaluation, FreeformTypesSumToOneAndSpreadEvenlyWhenAllWeightsVanish)
{
    const std::vector<Vector2f> samples = {{0.0f, 0.0f}, {0.3f, 0.1f}, {1.0f, 1.0f}, {-0.7f, 0.2f},
                                           {0.0f, -2.0f}, {3.0f, -3.0f}, {0.05f, 0.9f}};
    for (uint32_t type : {kBlendTreeFreeformDirectional2D, kBlendTreeFreeformCartesian2D})
    {
        BlendTreeBuilder builder(m_Blob);
        builder.Node2D(type, kX, kY, {1, 2, 3, 4, 5}, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0.5f, -1}});
        for (uint32_t clip = 0; clip < 5; ++clip)
            builder.Leaf(clip);
        const BlendTreeConstant* tree = builder.Build();
        for (const Vector2f& at : samples)
        {
            Set(kX, at.x);
            Set(kY, at.y);
            float sum = 0.0f;
            for (float weight : WeightsByClip(*tree, 5))
            {
                EXPECT_FALSE(std::isnan(weight));
                EXPECT_GE(weight, 0.0f);
                sum += weight;
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f) << "type " << type << " at " << at.x << ", " << at.y;
        }
    }

    // Pair factors so steep that every child's weight drops to 0: 1/n each.
    BlendTreeBuilder steep(m_Blob);
    BlendTreeNodeConstant& root = steep.Node2D(kBlendTreeFreeformCartesian2D, kX, kY, {1, 2}, {{0, 0}, {1, 0}});
    steep.Leaf(0);
    steep.Leaf(1);
    for (float& factor : root.m_Blend2dData->m_ChildPairAvgMagInvArray)
        factor = 10.0f;
    Set(kX, 0.5f);
    Set(kY, 0.0f);
    EXPECT_EQ(WeightsByClip(*steep.Build(), 2), (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(BlendTreeEvaluation, FreeformDirectionalSkipsAZeroLengthPairVector)
{
    // Regression: a zero pair vector made the pair weight 0/0, NaN in every
    // pose; such a pair bounds nothing.
    BlendTreeBuilder builder(m_Blob);
    BlendTreeNodeConstant& root =
        builder.Node2D(kBlendTreeFreeformDirectional2D, kX, kY, {1, 2}, {{1, 0}, {0, 1}});
    builder.Leaf(0);
    builder.Leaf(1);
    for (Vector2f& pair : root.m_Blend2dData->m_ChildPairVectorArray)
        pair = Vector2f(0.0f, 0.0f);
    Set(kX, 1.0f);
    Set(kY, 0.0f);
    const std::vector<float> weights = WeightsByClip(*builder.Build(), 2);
    // Only the angular falloff is left: 1 for the child on the input, 1/2
    // for the one a quarter turn away, normalised.
    EXPECT_NEAR(weights[0], 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(weights[1], 1.0f / 3.0f, 1e-6f);
}

TEST_F(BlendTreeEvaluation, MissingParametersAndUnknownTypesGiveTheirChildrenNothing)
{
    // A first tree leaves weights in the child scratch.
    BlendTreeBuilder filled(m_Blob);
    filled.Node1D(kX, {1, 2}, {0.0f, 1.0f});
    filled.Leaf(0);
    filled.Leaf(1);
    Set(kX, 0.5f);
    ASSERT_EQ(Evaluate(*filled.Build()).size(), 2u);

    // Regression: these nodes used to hand their children the stale 0.5s.
    BlendTreeBuilder missing(m_Blob);
    missing.Node1D(999, {1, 2}, {0.0f, 1.0f});
    missing.Leaf(0);
    missing.Leaf(1);
    EXPECT_TRUE(Evaluate(*missing.Build()).empty());
    EXPECT_EQ(m_Output->m_Duration, 1.0f);

    BlendTreeBuilder missingY(m_Blob);
    missingY.Node2D(kBlendTreeFreeformCartesian2D, kX, 999, {1, 2}, {{0, 0}, {1, 0}});
    missingY.Leaf(0);
    missingY.Leaf(1);
    EXPECT_TRUE(Evaluate(*missingY.Build()).empty());

    BlendTreeBuilder unknown(m_Blob);
    unknown.Node1D(kX, {1, 2}, {0.0f, 1.0f}).m_BlendType = 7;
    unknown.Leaf(0);
    unknown.Leaf(1);
    EXPECT_TRUE(Evaluate(*unknown.Build()).empty());
}

TEST_F(BlendTreeEvaluation, LeavesBeyondTheOutputCapacityAreNotWritten)
{
    BlendTreeOutput* small = CreateBlendTreeOutput(1, m_Heap);
    Set(kA, 0.5f);
    Set(kB, 0.5f);
    BlendTreeBuilder builder(m_Blob);
    builder.Direct({1, 2}, {kA, kB}, false);
    builder.Leaf(0);
    builder.Leaf(1);
    EvaluateBlendTree(*builder.Build(), m_Input, *small, *m_Scratch, m_Clips);
    EXPECT_EQ(small->m_Leaves[0].m_ClipIndex, 0u);
    EXPECT_EQ(small->m_Duration, 1.0f); // 0.5 x 1 s over the written 0.5
    DestroyBlendTreeOutput(small, m_Heap);

    // A leaf whose clip is past the clip list has length 0.
    BlendTreeBuilder pastList(m_Blob);
    pastList.Leaf(40);
    Evaluate(*pastList.Build());
    EXPECT_EQ(m_Output->m_Leaves[0].m_ClipIndex, 40u);
    EXPECT_EQ(m_Output->m_Duration, 0.0f);

    // Scratch sized for smaller trees evaluates nothing, and the slots the
    // last evaluation wrote do not stay behind as leaves.
    BlendTreeBuilder three(m_Blob);
    three.Node1D(kX, {1, 2}, {0.0f, 1.0f});
    three.Leaf(0);
    three.Leaf(1);
    const BlendTreeConstant* tree = three.Build();
    Set(kX, 0.5f);
    ASSERT_EQ(Evaluate(*tree).size(), 2u);
    BlendTreeWorkspace* two = CreateBlendTreeWorkspace(2, m_Heap);
    EvaluateBlendTree(*tree, m_Input, *m_Output, *two, m_Clips);
    for (uint32_t i = 0; i < m_Output->m_Capacity; ++i)
        EXPECT_EQ(m_Output->m_Leaves[i].m_ClipIndex, kBlendTreeNone) << "slot " << i;
    EXPECT_EQ(m_Output->m_Duration, 1.0f);
    DestroyBlendTreeWorkspace(two, m_Heap);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
