// The legacy animation states as the network state synchronisation reads
// and writes them: states built on first use, records in the sorted state
// order, reading without a fade and without a time jump, records past the
// state list, and the provider's lifetime with the Animation class.

#include "Runtime/Animation/Legacy/AnimationStateNetworkProvider.h"
#include "Runtime/Network/NetworkObservedStates.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::Testing
{
namespace
{
class AnimationStateNetworkProviderTest : public LegacyAnimationHierarchy
{
protected:
    void SetUp() override
    {
        LegacyAnimationHierarchy::SetUp();
        ASSERT_NE(GetAnimationStateNetworkProvider(), nullptr);
        dynamic_array<PPtr<AnimationClip>> clips;
        clips.push_back(PPtr<AnimationClip>(MoveClip("Walk", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 2.0f)));
        clips.push_back(PPtr<AnimationClip>(MoveClip("Wave", "Leaf", Vector3f(0, 0, 0), Vector3f(0, 1, 0), 2.0f)));
        Anim().SetClips(clips);
    }
    IAnimationStateNetworkProvider& Provider() { return *GetAnimationStateNetworkProvider(); }
};

TEST_F(AnimationStateNetworkProviderTest, TheFirstCallBuildsTheStatesAndWritesThemInTheirSortedOrder)
{
    ASSERT_TRUE(Anim().GetStates().empty());
    EXPECT_EQ(Provider().GetStateCount(Anim()), 2);
    ASSERT_EQ(Anim().GetStates().size(), 2u);

    State("Walk").SetEnabled(true);
    State("Walk").SetWeight(0.25f);
    State("Walk").SetTime(0.5);
    State("Wave").SetWeight(0.75f);
    State("Wave").SetTime(1.25);
    // One record more than there are states: the peer holds a third clip.
    NetworkAnimationStateRecord records[3] = {{true, 9.0f, 9.0f}, {true, 9.0f, 9.0f}, {true, 9.0f, 9.0f}};
    Provider().WriteStates(Anim(), records, 3);
    for (size_t i = 0; i < 2; ++i)
    {
        const AnimationState& state = *Anim().GetStates()[i];
        const bool walk = std::string(state.GetName().c_str()) == "Walk";
        EXPECT_EQ(records[i].m_Enabled, walk);
        EXPECT_EQ(records[i].m_Weight, walk ? 0.25f : 0.75f);
        EXPECT_EQ(records[i].m_Time, walk ? 0.5f : 1.25f);
    }
    EXPECT_FALSE(records[2].m_Enabled);
    EXPECT_EQ(records[2].m_Weight, 0.0f);
    EXPECT_EQ(records[2].m_Time, 0.0f);
}

TEST_F(AnimationStateNetworkProviderTest, ReadingSetsWeightAndTimeAndAnEnabledStateCountsFromNow)
{
    Provider().GetStateCount(Anim());
    const dynamic_array<AnimationState*>& states = Anim().GetStates();
    AnimationState& first = *states[0];
    Tick(5.0);
    NetworkAnimationStateRecord records[3] = {{true, 0.4f, 0.3f}, {false, 0.6f, 1.5f}, {true, 1.0f, 1.0f}};
    Provider().ReadStates(Anim(), records, 3);

    EXPECT_TRUE(first.IsEnabled());
    EXPECT_FLOAT_EQ(first.GetWeight(), 0.4f);
    EXPECT_FLOAT_EQ(static_cast<float>(first.GetTime()), 0.3f);
    EXPECT_DOUBLE_EQ(first.GetLastGlobalTime(), AnimationState::CurrentGlobalTime());
    EXPECT_FALSE(states[1]->IsEnabled());
    EXPECT_FLOAT_EQ(states[1]->GetWeight(), 0.6f);
    EXPECT_FLOAT_EQ(static_cast<float>(states[1]->GetTime()), 1.5f);

    // The five seconds the state was off do not count on its next advance.
    Advance(0.1);
    EXPECT_NEAR(first.GetTime(), 0.4, 1e-5);
}

// The network layer's observed states go through the provider: a second
// component fed state by state from the first follows it.
TEST_F(AnimationStateNetworkProviderTest, TheNetworkLayersObservedStatesReachThemThroughTheProvider)
{
    NetworkObservedStates& observed = GetNetworkObservedStates();
    GameObject* peer = CreateGameObject("Peer", "Transform", "Animation", nullptr);
    Animation& copy = *peer->QueryComponent<Animation>();
    copy.SetClips(Anim().GetClips());
    ASSERT_EQ(observed.GetAnimationStateCount(Anim()), 2);
    Anim().GetStates()[0]->SetWeight(0.3f);
    Anim().GetStates()[1]->SetEnabled(true);
    Anim().GetStates()[1]->SetTime(1.75);

    ASSERT_EQ(observed.GetAnimationStateCount(copy), 2);
    for (int i = 0; i < 2; ++i)
        observed.SetAnimationState(copy, i, observed.GetAnimationState(Anim(), i));
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(copy.GetStates()[i]->IsEnabled(), Anim().GetStates()[i]->IsEnabled());
        EXPECT_EQ(copy.GetStates()[i]->GetWeight(), Anim().GetStates()[i]->GetWeight());
        EXPECT_EQ(copy.GetStates()[i]->GetTime(), Anim().GetStates()[i]->GetTime());
    }
    // Past the states there is nothing to read or write.
    const NetworkAnimationState none = observed.GetAnimationState(copy, 5);
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.weight, 0.0f);
    observed.SetAnimationState(copy, 5, NetworkAnimationState{true, 1.0f, 1.0f});
    DestroyObjectChecked(peer, true);
}

TEST(AnimationStateNetworkProvider, ItLivesFromTheClassInitialisationToItsCleanup)
{
    ASSERT_NE(dynamic_cast<AnimationStateNetworkProvider*>(GetAnimationStateNetworkProvider()), nullptr);
    Animation::CleanupClass();
    EXPECT_EQ(GetAnimationStateNetworkProvider(), nullptr);
    Animation::InitializeClass();
    EXPECT_NE(dynamic_cast<AnimationStateNetworkProvider*>(GetAnimationStateNetworkProvider()), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
