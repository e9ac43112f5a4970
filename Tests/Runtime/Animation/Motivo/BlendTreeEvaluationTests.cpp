// Blend tree evaluation: the weights of each blend type at known points,
// the leaves written and numbered, the blended duration, and the nodes a
// malformed tree or a missing parameter would have fed stale or NaN
// weights.

#include "Runtime/Animation/Motivo/BlendTreeEvaluation.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;
using memory::MotivoAllocator;
using Nuvra::Testing::BlendTreeBuilder;
using Nuvra::Testing::ControllerBuilder;

// Identifiers of the float parameters that SetUp registers. The tests use 999 as an identifier
// that is not among them.
constexpr uint32_t kX = 100, kY = 101, kA = 102, kB = 103, kC = 104;

// A copy of one output slot, so that a result outlives the next evaluation, which overwrites
// m_Output.
struct LeafSeen
{
    uint32_t m_Clip;
    float m_Weight;
    // The leaf's number within the tree, which also counts leaves without weight, so it can differ
    // from the slot it was written to.
    uint32_t m_LeafNumber;
};

// SetUp builds a controller whose float parameters all start at 0, and a list of five clips. A
// test sets parameters with Set, builds a tree in m_Blob and evaluates it. Output and scratch are
// kept between evaluations within a test, which several tests use to look for leftovers.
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
        // The input points at the controller's default values themselves, so whatever Set writes
        // there is seen by the next evaluation without another step.
        m_Input.m_Values = m_Constant->m_DefaultValues.Get();
        // Eight output slots and scratch for eight nodes. Some tests go past these sizes on
        // purpose, so changing them changes what those tests cover.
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
        // Only output and scratch came from m_Heap and are released by hand; trees and controller
        // records were made in m_Blob.
        DestroyBlendTreeWorkspace(m_Scratch, m_Heap);
        DestroyBlendTreeOutput(m_Output, m_Heap);
    }

    void Set(uint32_t id, float value)
    {
        // The identifier must be a registered one: FindValueIndex gives -1 for others, which as
        // uint32_t would be an index far outside the array. The slot is looked up through m_Input
        // but written in m_Constant, so both must belong to the same controller when this is
        // called.
        m_Constant->m_DefaultValues->m_FloatValues[uint32_t(FindValueIndex(m_Input.m_ValuesConstant, id))] = value;
    }

    std::vector<LeafSeen> Evaluate(const BlendTreeConstant& tree)
    {
        // Written slots are packed at the front and the first kBlendTreeNone ends them. A full
        // output has no such end mark, so the loop is bounded by the capacity as well.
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
        // Adds rather than assigns, so several leaves playing one clip are summed. Clip indices in
        // the tree must be below count, since they index the vector directly.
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
    // Clip index to clip. Only five exist, and a leaf with a higher index, such as 40, stands for
    // a clip past the list.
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
    // The slot carries the reciprocal of the node's duration with its sign, 1 / -2 = -0.5. The
    // blended duration takes only the size: 3 s x 2 = 6 s.
    EXPECT_EQ(m_Output->m_Leaves[0].m_TimeFactor, -0.5f);
    EXPECT_TRUE(m_Output->m_Leaves[0].m_Mirror);
    EXPECT_EQ(m_Output->m_Duration, 6.0f);
    EXPECT_EQ(m_Output->m_Leaves[1].m_ClipIndex, kBlendTreeNone);
}

TEST_F(BlendTreeEvaluation, OneDimensionalWeightsAndLeafNumbers)
{
    BlendTreeBuilder builder(m_Blob);
    // Children are given as node indices in the order of adding: the root is node 0, so the three
    // leaves are nodes 1 to 3 while their clips are 0 to 2.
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
    // Between two thresholds the weight is linear: at 1.25 the child at 1 gets (2 - 1.25) / (2 -
    // 1) = 0.75 and the child at 2 gets the rest. Below the first or above the last threshold the
    // end child gets everything. These values are exact in binary, so the vectors can be compared
    // with ==.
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
    // Clip 0 sits at the centre and clips 1 to 4 on the axes, counter-clockwise from +x.
    builder.Node2D(kBlendTreeSimpleDirectional2D, kX, kY, {1, 2, 3, 4, 5},
                   {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    for (uint32_t clip = 0; clip < 5; ++clip)
        builder.Leaf(clip);
    const BlendTreeConstant* tree = builder.Build();
    for (float at : {0.5f, 2.0f}) // inside the square, and beyond it (c < 0 rescales)
    {
        // At 0.5 the input is 0.5 x (1, 0) + 0.5 x (0, 1), which leaves nothing for the centre. At
        // 2 both factors are 2 and are scaled back to 0.5 each, so the two inputs share one
        // expected result.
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
    // With no leaf written there is no weight to divide by, and the duration falls back to 1
    // instead of 0 or NaN. Later tests check for the same value.
    EXPECT_EQ(m_Output->m_Duration, 1.0f);

    // Regression: opposite neighbours are collinear (zero determinant); the
    // pair counts as missing and the rest spreads evenly instead of NaN.
    BlendTreeBuilder collinear(m_Blob);
    collinear.Node2D(kBlendTreeSimpleDirectional2D, kX, kY, {1, 2}, {{1, 0}, {-1, 0}});
    collinear.Leaf(0);
    collinear.Leaf(1);
    // The input (0, 1) is at right angles to both children, so neither is favoured and each gets
    // 1/2.
    Set(kX, 0.0f);
    Set(kY, 1.0f);
    EXPECT_EQ(WeightsByClip(*collinear.Build(), 2), (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(BlendTreeEvaluation, DirectWeightsWithAndWithoutNormalisation)
{
    Set(kA, 0.7f);
    Set(kB, 0.6f);
    Set(kC, -0.5f);
    // Builds a direct node with one leaf per parameter, leaf i playing clip i, and returns the
    // weights by clip.
    auto direct = [&](std::initializer_list<uint32_t> parameters, bool normalized) {
        BlendTreeBuilder builder(m_Blob);
        std::vector<uint32_t> children;
        for (uint32_t i = 0; i < parameters.size(); ++i)
            children.push_back(i + 1);
        // The child list depends on the parameter count, so the root is made without children and
        // gets them after the leaves. This relies on the reference staying valid while the builder
        // adds nodes; other tests that edit the root afterwards do too.
        BlendTreeNodeConstant& root = builder.Direct({}, parameters, normalized);
        for (uint32_t i = 0; i < parameters.size(); ++i)
            builder.Leaf(i);
        AllocateBlobArray(root.m_ChildIndices.m_Count, root.m_ChildIndices.m_Data, children.size(), &m_Blob);
        for (size_t i = 0; i < children.size(); ++i)
            root.m_ChildIndices[i] = children[i];
        return WeightsByClip(*builder.Build(), uint32_t(parameters.size()));
    };
    // 0.7 + 0.6 = 1.3 is above 1, so the flag makes a difference here; without it the parameters
    // are the weights as they stand.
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
    // kB is still 0 from SetUp, so the second leaf gets no weight and is not written.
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
    // 0.7 + 1.2, about 1.9 s. Dividing by the written weight 1.3 would give about 1.46 s instead.
    // The comparison allows for rounding in the sum.
    EXPECT_FLOAT_EQ(m_Output->m_Duration, 0.7f * 1.0f + 0.6f * 2.0f);
}

TEST_F(BlendTreeEvaluation, FreeformTypesSumToOneAndSpreadEvenlyWhenAllWeightsVanish)
{
    // Includes an input exactly on the centre child, some among the children and some well outside
    // them, where the weights must still sum to 1.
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
            // The weights are rounded one by one, so their sum is only close to 1.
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
    // Halfway between the children. The sum to normalise by is 0 here, so dividing by it would
    // give NaN; each of the two gets 1/2 instead.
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
    // Overwrites the vectors in the finished node, after the builder has set it up, so the
    // positions stay valid and distinct and only the pair data is zero.
    for (Vector2f& pair : root.m_Blend2dData->m_ChildPairVectorArray)
        pair = Vector2f(0.0f, 0.0f);
    Set(kX, 1.0f);
    Set(kY, 0.0f);
    const std::vector<float> weights = WeightsByClip(*builder.Build(), 2);
    // Only the angular falloff is left: 1 for the child on the input, 1/2
    // for the one a quarter turn away, normalised.
    EXPECT_NEAR(weights[0], 2.0f / 3.0f, 1e-6f);
    // The raw weights 1 and 0.5 add up to 1.5, hence 1 / 1.5 and 0.5 / 1.5.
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
    // Makes sure both children really had a weight; without that, the empty results below would
    // not show that leftovers are ignored.
    ASSERT_EQ(Evaluate(*filled.Build()).size(), 2u);

    // Regression: these nodes used to hand their children the stale 0.5s.
    BlendTreeBuilder missing(m_Blob);
    missing.Node1D(999, {1, 2}, {0.0f, 1.0f});
    missing.Leaf(0);
    missing.Leaf(1);
    EXPECT_TRUE(Evaluate(*missing.Build()).empty());
    EXPECT_EQ(m_Output->m_Duration, 1.0f);

    BlendTreeBuilder missingY(m_Blob);
    // The x parameter exists and only y is missing: one absent parameter is enough to leave the
    // children without weight.
    missingY.Node2D(kBlendTreeFreeformCartesian2D, kX, 999, {1, 2}, {{0, 0}, {1, 0}});
    missingY.Leaf(0);
    missingY.Leaf(1);
    EXPECT_TRUE(Evaluate(*missingY.Build()).empty());

    BlendTreeBuilder unknown(m_Blob);
    // The type is replaced after the node was built as 1D, so parameter, thresholds and children
    // are all valid and only the type is unknown.
    unknown.Node1D(kX, {1, 2}, {0.0f, 1.0f}).m_BlendType = 7;
    unknown.Leaf(0);
    unknown.Leaf(1);
    EXPECT_TRUE(Evaluate(*unknown.Build()).empty());
}

TEST_F(BlendTreeEvaluation, LeavesBeyondTheOutputCapacityAreNotWritten)
{
    // One slot for a tree with two weighted leaves. EvaluateBlendTree is called directly below
    // because Evaluate writes to m_Output.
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
    // The leaf is still written with its clip index, so the duration is a real 0 and not the 1
    // used when no leaf is written.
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
    // Two slots are filled first, so the empty marks checked below must come from the call that
    // follows.
    ASSERT_EQ(Evaluate(*tree).size(), 2u);
    // Room for two nodes, while the tree has three: the root and two leaves.
    BlendTreeWorkspace* two = CreateBlendTreeWorkspace(2, m_Heap);
    EvaluateBlendTree(*tree, m_Input, *m_Output, *two, m_Clips);
    for (uint32_t i = 0; i < m_Output->m_Capacity; ++i)
        EXPECT_EQ(m_Output->m_Leaves[i].m_ClipIndex, kBlendTreeNone) << "slot " << i;
    EXPECT_EQ(m_Output->m_Duration, 1.0f);
    DestroyBlendTreeWorkspace(two, m_Heap);
}

// The planned evaluation beside the tree's own, and the checks it keeps.
class BlendTreePlanEvaluation : public BlendTreeEvaluation
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it builds the input that plans are made from.
        // TearDown goes the other way round.
        BlendTreeEvaluation::SetUp();
        m_TreeOutput = CreateBlendTreeOutput(8, m_Heap);
        m_TreeScratch = CreateBlendTreeWorkspace(8, m_Heap);
    }
    void TearDown() override
    {
        // Plans are released here and not in the tests, so a test that ends early on a failed
        // ASSERT does not leak them.
        for (BlendTreePlan* plan : m_Plans)
            DestroyBlendTreePlan(plan, m_Heap);
        DestroyBlendTreeWorkspace(m_TreeScratch, m_Heap);
        DestroyBlendTreeOutput(m_TreeOutput, m_Heap);
        BlendTreeEvaluation::TearDown();
    }

    // Makes a plan against the values constant m_Input has at this moment and keeps it until
    // TearDown. m_Plans holds pointers, so a returned reference stays valid when later calls make
    // the vector grow.
    const BlendTreePlan& Plan(const BlendTreeConstant& tree)
    {
        m_Plans.push_back(CreateBlendTreePlan(tree, m_Input.m_ValuesConstant, m_Heap));
        return *m_Plans.back();
    }

    // The counterpart of Evaluate: it uses the same output and scratch, so leftovers of either
    // kind of evaluation can reach the other.
    std::vector<LeafSeen> EvaluatePlan(const BlendTreePlan& plan)
    {
        EvaluateBlendTreePlan(plan, m_Input, *m_Output, *m_Scratch, m_Clips);
        std::vector<LeafSeen> seen;
        for (uint32_t i = 0; i < m_Output->m_Capacity && m_Output->m_Leaves[i].m_ClipIndex != kBlendTreeNone; ++i)
            seen.push_back({m_Output->m_Leaves[i].m_ClipIndex, m_Output->m_Leaves[i].m_Weight,
                            m_Output->m_Leaves[i].m_LeafIndex});
        return seen;
    }

    // Both evaluations of the tree at the current parameters, each into its
    // own output and scratch, slot by slot and bit for bit.
    void ExpectSameAsTheTree(const BlendTreeConstant& tree, const BlendTreePlan& plan, const std::string& where)
    {
        EvaluateBlendTree(tree, m_Input, *m_TreeOutput, *m_TreeScratch, m_Clips);
        EvaluateBlendTreePlan(plan, m_Input, *m_Output, *m_Scratch, m_Clips);
        // Bits are compared because == would reject two equal NaNs and accept 0 for -0.
        EXPECT_EQ(std::bit_cast<uint32_t>(m_Output->m_Duration), std::bit_cast<uint32_t>(m_TreeOutput->m_Duration))
            << where << ": duration " << m_Output->m_Duration << " against " << m_TreeOutput->m_Duration;
        for (uint32_t i = 0; i < m_Output->m_Capacity; ++i)
        {
            const BlendTreeLeafOutput& a = m_Output->m_Leaves[i];
            const BlendTreeLeafOutput& b = m_TreeOutput->m_Leaves[i];
            // A failed ASSERT leaves only this helper, so the caller goes on with its next input.
            ASSERT_EQ(a.m_ClipIndex, b.m_ClipIndex) << where << ", slot " << i;
            // From the first empty slot on, the other fields carry no result and may differ
            // between the two outputs.
            if (a.m_ClipIndex == kBlendTreeNone)
                break;
            EXPECT_EQ(std::bit_cast<uint32_t>(a.m_Weight), std::bit_cast<uint32_t>(b.m_Weight))
                << where << ", slot " << i << ": " << a.m_Weight << " against " << b.m_Weight;
            EXPECT_EQ(a.m_LeafIndex, b.m_LeafIndex) << where << ", slot " << i;
            EXPECT_EQ(a.m_TimeFactor, b.m_TimeFactor) << where << ", slot " << i;
            EXPECT_EQ(a.m_Mirror, b.m_Mirror) << where << ", slot " << i;
            EXPECT_EQ(a.m_CycleOffset, b.m_CycleOffset) << where << ", slot " << i;
        }
    }

    BlendTreeOutput* m_TreeOutput = nullptr;
    BlendTreeWorkspace* m_TreeScratch = nullptr;
    // Owned by the fixture: filled by Plan, released in TearDown.
    std::vector<BlendTreePlan*> m_Plans;
};

TEST_F(BlendTreePlanEvaluation, GivesTheTreesResultsForEveryKindAndInput)
{
    struct Tree
    {
        // Appears in the failure message, which is how a failing tree is told from the others.
        const char* m_Name;
        const BlendTreeConstant* m_Tree;
    };
    std::vector<Tree> trees;
    // Gives each leaf its own duration (1, 1.25, 1.5 and so on) and cycle offset (0, 0.1, 0.2 and
    // so on), so a slot filled from the wrong leaf is noticed even where the weights agree.
    auto leaves = [](BlendTreeBuilder& builder, uint32_t count) {
        for (uint32_t clip = 0; clip < count; ++clip)
            builder.Leaf(clip, 1.0f + 0.25f * float(clip)).m_CycleOffset = 0.1f * float(clip);
    };
    {
        BlendTreeBuilder b(m_Blob);
        b.Node1D(kX, {1, 2, 3, 4, 5}, {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f});
        leaves(b, 5);
        trees.push_back({"1D rising", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Node1D(kX, {1, 2, 3, 4}, {-0.9f, -0.3f, 0.2f, 1.1f});
        leaves(b, 4);
        trees.push_back({"1D rising unevenly", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        // The segment from 0.5 to 0.5 has no width, so interpolating in it would divide by 0. The
        // input 0.5 in xs hits it exactly.
        b.Node1D(kX, {1, 2, 3, 4}, {0.0f, 0.5f, 0.5f, 1.0f});
        leaves(b, 4);
        trees.push_back({"1D with a repeated threshold", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        // Unsorted thresholds: a plan that looks up segments by order must still give what the
        // tree gives.
        b.Node1D(kX, {1, 2, 3}, {1.0f, -1.0f, 0.5f});
        leaves(b, 3);
        trees.push_back({"1D out of order", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        // A single threshold forms no segment at all. The inputs include 0.3 itself and values on
        // both sides.
        b.Node1D(kX, {1}, {0.3f});
        leaves(b, 1);
        trees.push_back({"1D of one child", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        // The segment above 1 is infinitely wide; 1.5 and 100 fall into it.
        b.Node1D(kX, {1, 2, 3}, {0.0f, 1.0f, std::numeric_limits<float>::infinity()});
        leaves(b, 3);
        trees.push_back({"1D with an infinite threshold", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Node1D(kX, {1, 2}, {0.0f, 1.0f});
        b.Leaf(0);
        b.Leaf(40); // past the clip list: length 0
        trees.push_back({"1D over a missing clip", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Node2D(kBlendTreeSimpleDirectional2D, kX, kY, {1, 2, 3, 4, 5}, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
        leaves(b, 5);
        trees.push_back({"simple directional", b.Build()});
    }
    for (uint32_t type : {kBlendTreeFreeformDirectional2D, kBlendTreeFreeformCartesian2D})
    {
        BlendTreeBuilder b(m_Blob);
        std::vector<Vector2f> p;
        b.Node2D(type, kX, kY, {1, 2, 3, 4, 5, 6, 7, 8},
                 {{1, 0}, {1.4f, 1.4f}, {0, 1}, {-1.4f, 1.4f}, {-1, 0}, {-1.4f, -1.4f}, {0, -1}, {1.4f, -1.4f}});
        leaves(b, 8);
        trees.push_back({type == kBlendTreeFreeformCartesian2D ? "cartesian of 8" : "freeform directional of 8",
                         b.Build()});
    }
    {
        // A child at the centre, a zero pair vector and one whose x is 0.
        BlendTreeBuilder b(m_Blob);
        BlendTreeNodeConstant& root = b.Node2D(kBlendTreeFreeformDirectional2D, kX, kY, {1, 2, 3, 4},
                                               {{0, 0}, {1, 0}, {0, 2}, {-1, -1}});
        leaves(b, 4);
        // Pairs are stored at j x count + i, here with a count of 4: entry 6 is pair (2, 1) and
        // entry 13 is pair (1, 3).
        root.m_Blend2dData->m_ChildPairVectorArray[1 * 4 + 2] = Vector2f(0.0f, 0.0f);
        root.m_Blend2dData->m_ChildPairVectorArray[3 * 4 + 1].x = 0.0f;
        // A neighbour past the children never bounds.
        root.m_Blend2dData->m_ChildNeighborListArray[3].m_NeighborArray[0] = 9;
        trees.push_back({"freeform directional with a centre", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Direct({1, 2, 3}, {kA, kB, kC}, true);
        leaves(b, 3);
        trees.push_back({"direct", b.Build()});
    }
    {
        // Two levels: a 1D root over a freeform node and a leaf.
        BlendTreeBuilder b(m_Blob);
        // Children 1 and 5 are the freeform node and the last leaf; nodes 2 to 4 between them
        // belong to the freeform node. The root reads kA, which the loop sets to x, so both levels
        // change together.
        b.Node1D(kA, {1, 5}, {0.0f, 1.0f});
        b.Node2D(kBlendTreeFreeformDirectional2D, kX, kY, {2, 3, 4}, {{1, 0}, {0, 1}, {-1, -1}});
        leaves(b, 4);
        trees.push_back({"two levels", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Leaf(2, -2.0f).m_Mirror = true;
        trees.push_back({"a leaf root", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Node1D(999, {1, 2}, {0.0f, 1.0f});
        leaves(b, 2);
        trees.push_back({"a missing parameter", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Node2D(kBlendTreeFreeformCartesian2D, kX, 999, {1, 2}, {{0, 0}, {1, 0}});
        leaves(b, 2);
        trees.push_back({"a missing second parameter", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        b.Node1D(kX, {1, 2}, {0.0f, 1.0f}).m_BlendType = 7;
        leaves(b, 2);
        trees.push_back({"an unknown type", b.Build()});
    }
    {
        BlendTreeBuilder b(m_Blob);
        // Three children but only two thresholds; both evaluations must treat the third child
        // alike.
        b.Node1D(kX, {1, 2, 3}, {0.0f, 1.0f});
        leaves(b, 3);
        trees.push_back({"thresholds short of the children", b.Build()});
    }
    {
        // Nine child entries for a scratch of eight.
        BlendTreeBuilder b(m_Blob);
        // Nodes 1 and 2 are listed again and again, so the tree has just three nodes and only the
        // number of child entries goes past the scratch.
        b.Node1D(kX, {1, 2, 1, 2, 1, 2, 1, 2, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        leaves(b, 2);
        trees.push_back({"more children than scratch", b.Build()});
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers exact thresholds, points between them, values far outside and NaN. With the four
    // values in ys, each tree is compared at 48 inputs.
    const std::vector<float> xs = {-100.0f, -1.0f, -0.75f, -0.5f, 0.0f, 0.25f, 0.3f, 0.5f, 1.0f, 1.5f, 100.0f, nan};
    const std::vector<float> ys = {0.0f, 0.6f, -1.5f, nan};
    for (const Tree& tree : trees)
    {
        // One plan serves all inputs of its tree, so anything it wrongly kept from one input would
        // show at the next.
        const BlendTreePlan& plan = Plan(*tree.m_Tree);
        for (float x : xs)
        {
            for (float y : ys)
            {
                Set(kX, x);
                Set(kY, y);
                // The direct tree's weights, some summing to 0 or below.
                Set(kA, x);
                Set(kB, y);
                // The negative third weight moves the direct tree across its limits: x = 1 and y =
                // 0.6 total 1.1 and are normalised, while x = 0.5 and y = 0 total 0.
                Set(kC, -0.5f);
                ExpectSameAsTheTree(*tree.m_Tree, plan,
                                    std::string(tree.m_Name) + " at " + std::to_string(x) + ", " + std::to_string(y));
            }
        }
    }
}

TEST_F(BlendTreePlanEvaluation, AnEmptyTreeOrTooLittleScratchEvaluatesNothing)
{
    BlendTreeBuilder filled(m_Blob);
    filled.Direct({1, 2}, {kA, kB}, false);
    filled.Leaf(0);
    filled.Leaf(1);
    // Evaluated before each case to fill two slots that the case must then clear.
    const BlendTreePlan& two = Plan(*filled.Build());
    Set(kA, 0.5f);
    Set(kB, 0.5f);

    // A tree without a single node, so there is not even a root to give weight to.
    BlendTreeConstant* empty = NewBlobRecord<BlendTreeConstant>(m_Blob);
    BlendTreeBuilder wide(m_Blob);
    // Nine child entries for a scratch of eight.
    wide.Node1D(kX, {1, 2, 1, 2, 1, 2, 1, 2, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    wide.Leaf(0);
    wide.Leaf(1);
    BlendTreeBuilder three(m_Blob);
    three.Node1D(kX, {1, 2}, {0.0f, 1.0f});
    three.Leaf(0);
    three.Leaf(1);
    BlendTreeWorkspace* small = CreateBlendTreeWorkspace(2, m_Heap);
    struct Case
    {
        const char* m_Name;
        const BlendTreePlan* m_Plan;
        BlendTreeWorkspace* m_Scratch;
    };
    for (const Case& c : {Case{"an empty tree", &Plan(*empty), m_Scratch},
                          Case{"more children than scratch", &Plan(*wide.Build()), m_Scratch},
                          Case{"more nodes than scratch", &Plan(*three.Build()), small}})
    {
        // Refills the shared output and stops if it did not work, since an output that was already
        // empty would let the case pass for nothing.
        ASSERT_EQ(EvaluatePlan(two).size(), 2u);
        // Called directly and not through EvaluatePlan, because the last case brings its own,
        // smaller scratch.
        EvaluateBlendTreePlan(*c.m_Plan, m_Input, *m_Output, *c.m_Scratch, m_Clips);
        for (uint32_t i = 0; i < m_Output->m_Capacity; ++i)
            EXPECT_EQ(m_Output->m_Leaves[i].m_ClipIndex, kBlendTreeNone) << c.m_Name << ", slot " << i;
        EXPECT_EQ(m_Output->m_Duration, 1.0f) << c.m_Name;
    }
    DestroyBlendTreeWorkspace(small, m_Heap);
}

TEST_F(BlendTreePlanEvaluation, ANodeNoEarlierNodeWeightsGetsNothingFromTheScratch)
{
    // Node 3 is listed by no node, node 4 only by node 5 after it.
    BlendTreeBuilder builder(m_Blob);
    // At 1.5 the root gives 0.5 each to node 2, which plays clip 1, and to node 5. Node 5 hands
    // its share to node 4, but nodes are taken in order and node 4 has already had its turn.
    builder.Node1D(kX, {1, 2, 5}, {0.0f, 1.0f, 2.0f});
    builder.Leaf(0);
    builder.Leaf(1);
    builder.Leaf(2);
    builder.Leaf(3);
    builder.Node1D(kX, {4}, {0.0f});
    const BlendTreePlan& plan = Plan(*builder.Build());
    Set(kX, 1.5f);
    // What another tree's evaluation may have left.
    for (uint32_t i = 0; i < m_Scratch->m_NodeCount; ++i)
        m_Scratch->m_NodeWeights[i] = 1.0f;
    // Had nodes 3 and 4 used the 1.0 lying in the scratch, clips 2 and 3 would be among the
    // leaves.
    const std::vector<LeafSeen> seen = EvaluatePlan(plan);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_Clip, 1u);
    EXPECT_EQ(seen[0].m_Weight, 0.5f);
}

TEST_F(BlendTreePlanEvaluation, AnInputOfAnotherControllerIsReadByIdentifier)
{
    BlendTreeBuilder builder(m_Blob);
    builder.Node1D(kY, {1, 2}, {0.0f, 1.0f});
    builder.Leaf(0);
    builder.Leaf(1);
    const BlendTreeConstant* tree = builder.Build();
    const BlendTreePlan& plan = Plan(*tree);
    // Differs from the other controller's 0.2, so a plan still reading the old values would give
    // 0.1 and 0.9.
    Set(kY, 0.9f);

    // The same identifiers in other slots, with other values.
    ControllerBuilder other(m_Blob);
    // kY is registered third here but second in the fixture's controller, so a slot remembered
    // from there would not be the one for kY.
    other.Float(kC, 0.0f);
    other.Float(kB, 0.0f);
    other.Float(kY, 0.2f);
    // The plan's own controller does have kY, so the plan found a slot for it; the test is about
    // not using that slot with another controller.
    ASSERT_NE(FindValueIndex(m_Constant->m_Values.Get(), kY), -1);
    ControllerConstant* constant = other.Build();
    // Constant and values are exchanged together, since an index found in one is used in the
    // other. The plan is not rebuilt.
    m_Input.m_ValuesConstant = constant->m_Values.Get();
    m_Input.m_Values = constant->m_DefaultValues.Get();
    const std::vector<LeafSeen> seen = EvaluatePlan(plan);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].m_Weight, 0.8f);
    EXPECT_EQ(seen[1].m_Weight, 0.2f);
    ExpectSameAsTheTree(*tree, plan, "another controller");

    // Values shorter than the slot the plan found: the parameter is missing.
    ValueArray shorter = *m_Constant->m_DefaultValues;
    // Back to the controller the plan was made for, so that the slot it found applies again and
    // only the length of the values is wrong.
    m_Input.m_ValuesConstant = m_Constant->m_Values.Get();
    // Changes the count in the local copy only; the controller's own values keep theirs.
    shorter.m_FloatCount = 0;
    m_Input.m_Values = &shorter;
    EXPECT_TRUE(EvaluatePlan(plan).empty());
    EXPECT_EQ(m_Output->m_Duration, 1.0f);
}

TEST_F(BlendTreePlanEvaluation, SlotsALaterEvaluationLeavesAreMarkedEmpty)
{
    BlendTreeBuilder rising(m_Blob);
    rising.Node1D(kX, {1, 2, 3}, {0.0f, 1.0f, 2.0f});
    rising.Leaf(0);
    rising.Leaf(1);
    rising.Leaf(2);
    const BlendTreeConstant* tree = rising.Build();
    const BlendTreePlan& plan = Plan(*tree);
    // Gives 0.75 and 0.25 to the first two leaves, so slots 0 and 1 are both in use.
    Set(kX, 0.25f);
    ASSERT_EQ(EvaluatePlan(plan).size(), 2u);
    Set(kX, 2.0f);
    ASSERT_EQ(EvaluatePlan(plan).size(), 1u);
    // At 2 only the last leaf has weight and it goes to slot 0. Slot 1 still held a leaf from the
    // evaluation before and has to be marked empty.
    EXPECT_EQ(m_Output->m_Leaves[1].m_ClipIndex, kBlendTreeNone);

    // The tree's own evaluation and the plan's share an output.
    Set(kX, 0.5f);
    // This time slot 1 is filled by the tree's evaluation, so the plan cannot rely on knowing
    // which slots it wrote itself.
    EvaluateBlendTree(*tree, m_Input, *m_Output, *m_Scratch, m_Clips);
    ASSERT_EQ(m_Output->m_Leaves[1].m_ClipIndex, 1u);
    Set(kX, 0.0f);
    ASSERT_EQ(EvaluatePlan(plan).size(), 1u);
    EXPECT_EQ(m_Output->m_Leaves[1].m_ClipIndex, kBlendTreeNone);

    // An output of one slot takes the first weighted leaf only, on the
    // segment path and the general one.
    BlendTreeOutput* one = CreateBlendTreeOutput(1, m_Heap);
    // Chosen so that both plans in the loop give their first leaf 0.5 and the same checks fit
    // each.
    Set(kX, 0.5f);
    Set(kA, 0.5f);
    Set(kB, 0.5f);
    BlendTreeBuilder direct(m_Blob);
    direct.Direct({1, 2}, {kA, kB}, false);
    direct.Leaf(3);
    direct.Leaf(4);
    // The order matters: the checks after the loop look at what the direct tree, evaluated last,
    // left in the output.
    for (const BlendTreePlan* p : {&plan, &Plan(*direct.Build())})
    {
        EvaluateBlendTreePlan(*p, m_Input, *one, *m_Scratch, m_Clips);
        EXPECT_EQ(one->m_Leaves[0].m_Weight, 0.5f);
        EXPECT_EQ(one->m_Leaves[0].m_LeafIndex, 0u);
    }
    EXPECT_EQ(one->m_Leaves[0].m_ClipIndex, 3u);
    EXPECT_EQ(one->m_Duration, 4.0f); // 0.5 x 4 s over the written 0.5
    DestroyBlendTreeOutput(one, m_Heap);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
