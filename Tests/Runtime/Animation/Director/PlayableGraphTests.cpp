// Nodes, ports and the weighted walk of playable graphs, on engine-made
// nodes (no scripting runtime).

#include "Runtime/Animation/Director/PlayableTraversal.h"
#include "Tests/Runtime/Animation/Director/DirectorTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using Trace = std::vector<std::string>;

std::vector<std::string> ErrorMessages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

class PlayableGraphTest : public ::testing::Test
{
protected:
    PlayableGraphTest() { g_DirectorTrace.clear(); }

    RecordingPlayable* Node(const char* name)
    {
        m_Nodes.push_back(std::make_unique<RecordingPlayable>(name));
        return m_Nodes.back().get();
    }

    std::vector<std::unique_ptr<RecordingPlayable>> m_Nodes;
};

TEST_F(PlayableGraphTest, ANewNodeHasOneEmptyOutputAndPlays)
{
    RecordingPlayable* node = Node("A");
    EXPECT_EQ(node->GetInputCount(), 0);
    EXPECT_EQ(node->GetOutputCount(), 1);
    EXPECT_EQ(node->GetOutput(0), nullptr);
    EXPECT_EQ(node->GetVersion(), 1u);
    EXPECT_EQ(node->GetPlayState(), kPlayStatePlaying);
    EXPECT_EQ(node->GetCallbacksIndex(), -1);
    EXPECT_TRUE(node->Playable::IsThreadSafe());
}

TEST_F(PlayableGraphTest, ConnectInputAppendsReplacesOrRefuses)
{
    RecordingPlayable* parent = Node("P");
    RecordingPlayable* first = Node("1");
    RecordingPlayable* second = Node("2");
    ASSERT_TRUE(parent->ConnectInput(first, -1));
    EXPECT_EQ(parent->GetInput(0), first);
    EXPECT_EQ(parent->GetInputWeight(0), 1.0f);

    // An index at the count, or below -1, is refused; the version still moves.
    EXPECT_FALSE(parent->ConnectInput(second, 1));
    EXPECT_FALSE(parent->ConnectInput(second, -2));
    EXPECT_EQ(parent->GetInputCount(), 1);
    EXPECT_EQ(parent->GetVersion(), 4u);

    // An occupied index takes the new node and keeps its weight.
    parent->SetInputWeight(0, 0.25f);
    ASSERT_TRUE(parent->ConnectInput(second, 0));
    EXPECT_EQ(parent->GetInput(0), second);
    EXPECT_EQ(parent->GetInputWeight(0), 0.25f);
}

TEST_F(PlayableGraphTest, AFullRecordMovesUpASizeClassKeepingEveryPort)
{
    RecordingPlayable* parent = Node("P");
    std::vector<RecordingPlayable*> children;
    // Class 0 holds 4, class 4 holds 64; the 70th input is past class 4.
    for (int i = 0; i < 70; ++i)
    {
        children.push_back(Node(("c" + std::to_string(i)).c_str()));
        ASSERT_TRUE(Playable::Connect(children.back(), parent, -1, -1));
        parent->SetInputWeight(i, static_cast<float>(i));
        const int count = i + 1;
        // The fourth input (3 + 1 reaches the capacity 4) moved the node up first.
        if (count == 3)
        {
            EXPECT_EQ(parent->GetConnections().m_SizeClass, 0);
        }
        if (count == 4)
        {
            EXPECT_EQ(parent->GetConnections().m_SizeClass, 1);
        }
    }
    const PlayableConnections& record = parent->GetConnections();
    EXPECT_EQ(record.m_SizeClass, PlayableConnectionPool::kLargestSizeClass);
    // At the largest class the arrays doubled in place instead.
    EXPECT_GE(record.m_Inputs.capacity(), 128u);
    ASSERT_EQ(parent->GetInputCount(), 70);
    for (int i = 0; i < 70; ++i)
    {
        EXPECT_EQ(parent->GetInput(i), children[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(parent->GetInputWeight(i), static_cast<float>(i)) << i;
        EXPECT_EQ(children[static_cast<size_t>(i)]->GetOutput(0), parent) << i;
    }
    EXPECT_EQ(parent->GetOutputCount(), 1);
}

TEST_F(PlayableGraphTest, SetOutputTakesPortZeroAndRefusesAnOccupiedOrMissingPort)
{
    RecordingPlayable* child = Node("C");
    RecordingPlayable* parent = Node("P");
    RecordingPlayable* other = Node("O");
    LogCapture log;

    // A port holding the player sentinel counts as free.
    ASSERT_TRUE(child->SetOutput(PlayablePlayerSentinel(), -1));
    ASSERT_TRUE(child->SetOutput(parent, -1));
    EXPECT_EQ(child->GetOutput(0), parent);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(child->SetOutput(other, -1));
    EXPECT_FALSE(child->SetOutput(other, 1));
    EXPECT_EQ(child->GetOutput(0), parent);
    EXPECT_EQ(ErrorMessages(log),
              (std::vector<std::string>{"Cannot connect output 0, it is already connected, the tree topology will be "
                                        "invalid. Disconnect it first",
                                        "attempting to explicitely set an output connection to a non-existing port"}));
    // Every call counted, refused ones included.
    EXPECT_EQ(child->GetVersion(), 5u);
}

TEST_F(PlayableGraphTest, DisconnectClearsBothEndsAndKeepsThePort)
{
    RecordingPlayable* parent = Node("P");
    RecordingPlayable* child = Node("C");
    ASSERT_TRUE(Playable::Connect(child, parent, -1, -1));
    parent->SetInputWeight(0, 0.5f);
    LogCapture log;

    Playable::Disconnect(parent, 0);
    EXPECT_EQ(parent->GetInputCount(), 1);
    EXPECT_EQ(parent->GetInput(0), nullptr);
    EXPECT_EQ(parent->GetInputWeight(0), 0.5f);
    EXPECT_EQ(child->GetOutput(0), nullptr);
    // The empty port disconnects again without a word; a null node is ignored.
    Playable::Disconnect(parent, 0);
    Playable::Disconnect(nullptr, 0);
    EXPECT_TRUE(log.Entries().empty());

    Playable::Disconnect(parent, 1);
    Playable::Disconnect(parent, -1);
    EXPECT_EQ(ErrorMessages(log), (std::vector<std::string>{"Attempt to disconnect invalid input (1)",
                                                            "Attempt to disconnect invalid input (-1)"}));
}

TEST_F(PlayableGraphTest, InputWeightsIgnoreNegativeValuesAndMissingIndices)
{
    RecordingPlayable* parent = Node("P");
    ASSERT_TRUE(parent->ConnectInput(Node("C"), -1));
    struct Case
    {
        int32_t m_Index;
        float m_Weight;
        float m_Expected; // input 0's weight afterwards
    };
    for (const Case& c : {Case{0, -0.5f, 1.0f}, Case{1, 0.3f, 1.0f}, Case{-1, 0.3f, 1.0f}, Case{0, 0.0f, 0.0f},
                          Case{0, 0.75f, 0.75f}})
    {
        parent->SetInputWeight(c.m_Index, c.m_Weight);
        EXPECT_EQ(parent->GetInputWeight(0), c.m_Expected) << c.m_Index << " " << c.m_Weight;
    }
    // NaN is not below 0: stored.
    parent->SetInputWeight(0, std::nanf(""));
    EXPECT_TRUE(std::isnan(parent->GetInputWeight(0)));
    EXPECT_EQ(parent->GetInputWeight(1), -1.0f);
    EXPECT_EQ(parent->GetInputWeight(-1), -1.0f);
}

TEST_F(PlayableGraphTest, ClearInputsLeavesNoPortsAndNoParentPointingHere)
{
    RecordingPlayable* grandparent = Node("G");
    RecordingPlayable* parent = Node("P");
    RecordingPlayable* child = Node("C");
    ASSERT_TRUE(Playable::Connect(parent, grandparent, -1, -1));
    ASSERT_TRUE(Playable::Connect(child, parent, -1, -1));

    parent->ClearInputs();
    EXPECT_EQ(parent->GetInputCount(), 0);
    EXPECT_EQ(parent->GetOutputCount(), 0);
    EXPECT_EQ(child->GetOutput(0), nullptr);
    EXPECT_EQ(grandparent->GetInput(0), nullptr);
}

// A destroyed node leaves no port naming it: neither its children's outputs
// nor its parents' inputs, so a later walk never reaches it.
TEST_F(PlayableGraphTest, DestroyingANodeClearsEveryPortNamingIt)
{
    RecordingPlayable* root = Node("R");
    auto middle = std::make_unique<RecordingPlayable>("M");
    RecordingPlayable* leaf = Node("L");
    ASSERT_TRUE(Playable::Connect(middle.get(), root, -1, -1));
    ASSERT_TRUE(root->ConnectInput(middle.get(), -1)); // a second path to the same node
    ASSERT_TRUE(Playable::Connect(leaf, middle.get(), -1, -1));

    middle.reset();
    EXPECT_EQ(root->GetInput(0), nullptr);
    EXPECT_EQ(root->GetInput(1), nullptr);
    EXPECT_EQ(leaf->GetOutput(0), nullptr);
    g_DirectorTrace.clear();
    WalkPlayables(root, true, [](Playable& node, Playable*, float) { node.PrepareFrame(PlayableFrameInfo{}); });
    EXPECT_EQ(g_DirectorTrace, (Trace{"visit R", "prepare R"}));
}

// Which inputs each walk enters, and which entered nodes get their callback.
TEST_F(PlayableGraphTest, TheWalksEnterZeroWeightInputsOnlyWhenPlayingAndPreparing)
{
    struct Case
    {
        float m_Weight;
        PlayState m_State;
        bool m_Preparing;
        Trace m_Expected;
    };
    const Case cases[] = {
        // Positive weight: entered by both walks, with the callback.
        {0.5f, kPlayStatePlaying, true, {"visit R", "cb R", "visit C", "cb C", "visit G", "cb G"}},
        {0.5f, 0, false, {"visit R", "cb R", "visit C", "cb C", "visit G", "cb G"}},
        // Zero weight, playing: the preparation enters it and its input, with no callbacks below.
        {0.0f, kPlayStatePlaying, true, {"visit R", "cb R", "visit C", "visit G"}},
        {0.0f, kPlayStatePlaying, false, {"visit R", "cb R"}},
        // Zero weight, not playing: neither walk enters it.
        {0.0f, 0, true, {"visit R", "cb R"}},
        // Negative zero is stored, and its sign bit makes it no weight.
        {-0.0f, 0, true, {"visit R", "cb R"}},
    };
    for (const Case& c : cases)
    {
        RecordingPlayable root("R");
        RecordingPlayable child("C");
        RecordingPlayable grandchild("G");
        ASSERT_TRUE(Playable::Connect(&child, &root, -1, -1));
        ASSERT_TRUE(Playable::Connect(&grandchild, &child, -1, -1));
        root.SetInputWeight(0, c.m_Weight);
        child.Playable::SetPlayState(c.m_State);
        g_DirectorTrace.clear();
        WalkPlayables(&root, c.m_Preparing, [](Playable& node, Playable*, float) {
            g_DirectorTrace.push_back("cb " + static_cast<RecordingPlayable&>(node).m_Name);
        });
        EXPECT_EQ(g_DirectorTrace, c.m_Expected) << c.m_Weight << " " << c.m_State << " " << c.m_Preparing;
    }
}

TEST_F(PlayableGraphTest, TheWalkIsPreOrderOncePerPathAndWeighsProducts)
{
    RecordingPlayable* root = Node("R");
    RecordingPlayable* left = Node("L");
    RecordingPlayable* right = Node("Rt");
    RecordingPlayable* shared = Node("S");
    ASSERT_TRUE(Playable::Connect(left, root, -1, -1));
    ASSERT_TRUE(Playable::Connect(right, root, -1, -1));
    ASSERT_TRUE(Playable::Connect(shared, left, -1, -1));
    ASSERT_TRUE(right->ConnectInput(shared, -1));
    root->SetInputWeight(0, 0.5f);
    left->SetInputWeight(0, 0.5f);

    std::vector<std::pair<std::string, float>> calls;
    const PlayableWalkResult result = WalkPlayables(root, false, [&](Playable& node, Playable* parent, float weight) {
        calls.emplace_back(static_cast<RecordingPlayable&>(node).m_Name +
                               (parent != nullptr ? "<" + static_cast<RecordingPlayable*>(parent)->m_Name : ""),
                           weight);
    });
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, float>>{
                         {"R", 1.0f}, {"L<R", 0.5f}, {"S<L", 0.25f}, {"Rt<R", 1.0f}, {"S<Rt", 1.0f}}));
    EXPECT_TRUE(result.m_AllThreadSafe);

    // A change of a node's version changes the hash; the hash is the same
    // for an untouched tree. (A node reached through two paths enters the
    // hash twice and cancels out.)
    EXPECT_EQ(WalkPlayables(root, false, [](Playable&, Playable*, float) {}).m_TopologyHash, result.m_TopologyHash);
    {
        LogCapture quiet;
        left->SetOutput(nullptr, 5); // refused, but counted
    }
    EXPECT_NE(WalkPlayables(root, false, [](Playable&, Playable*, float) {}).m_TopologyHash, result.m_TopologyHash);

    // One node that is not thread-safe makes the whole walk so.
    right->m_ThreadSafe = false;
    EXPECT_FALSE(WalkPlayables(root, false, [](Playable&, Playable*, float) {}).m_AllThreadSafe);
}

TEST_F(PlayableGraphTest, TimeAndPlayStatePassToEveryConnectedInput)
{
    RecordingPlayable* root = Node("R");
    RecordingPlayable* child = Node("C");
    RecordingPlayable* grandchild = Node("G");
    ASSERT_TRUE(Playable::Connect(child, root, -1, -1));
    ASSERT_TRUE(Playable::Connect(grandchild, child, -1, -1));
    root->SetInputWeight(0, 0.0f); // weights do not matter here

    root->SetTime(2.0);
    root->SetPlayState(0);
    EXPECT_EQ(g_DirectorTrace, (Trace{"time R", "time C", "time G", "state R", "state C", "state G"}));
    EXPECT_EQ(grandchild->GetPlayState(), 0);
}

TEST_F(PlayableGraphTest, ThePoolRefillsAClassThatRanDry)
{
    PlayableConnectionPool pool;
    PlayableConnections* first = pool.Acquire(2);
    EXPECT_EQ(first->m_Inputs.capacity(), 16u);
    EXPECT_TRUE(pool.IsPrefillNeeded());
    pool.Prefill();
    // One record allocated, the list was empty: one more (factor 1.0) waits idle.
    EXPECT_EQ(pool.GetAllocatedCount(2), 2);
    EXPECT_FALSE(pool.IsPrefillNeeded());
    PlayableConnections* second = pool.Acquire(2);
    EXPECT_FALSE(pool.IsPrefillNeeded());
    EXPECT_EQ(pool.GetHandedOutCount(2), 2);
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(pool.GetHandedOutCount(2), 0);
    pool.FreeIdleRecords();
    EXPECT_EQ(pool.GetAllocatedCount(2), 0);
}
} // namespace
} // namespace Nuvra::Testing
