// The legacy Animation component: queued plays and when they start,
// cross-fades, what IsPlaying sees, AddClip (copies, ranges, a queued
// clone replaced under its name), the automatic fade-out before the end
// with its final sample, culling by renderers, stored culling types, and
// the failure messages.

#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <algorithm>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// Drives one Animation component, attached to a small object hierarchy, by a hand-advanced clock
// and checks what each call leaves in its queue, states, child positions and log. Playback tests
// attach clips, start or queue them, then call Advance, since time, fades and waiting entries move
// on in an update rather than in the call. MoveClip makes straight-line motions, so an expected
// position can be worked out from the elapsed time. The serialization test writes the component,
// or an older layout of it, to memory and reads the bytes back into the same component.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The stored form of an older Animation: version 2 kept a visibility switch.
struct OldAnimationLayout
{
    static constexpr const char* kTypeName = "Animation";
    int32_t m_WrapMode = 2;
    bool m_AnimateIfVisible = true;
    bool m_PlayAutomatically = false;
    // One template serves both the type tree generator and the binary writer, so the described
    // fields and the written bytes have the same order. Changing the order or types here changes
    // both together.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version travels with the layout and lets the component's read tell this older form
        // from its current one.
        transfer.SetVersion(2);
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        transfer.Transfer(m_AnimateIfVisible, "m_AnimateIfVisible");
        transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically");
    }
};

class LegacyAnimationComponent : public LegacyAnimationHierarchy
{
protected:
    // "A" and "B" move the child, once, over their lengths; "Loop" loops.
    void AttachDefaultClips(float lengthA = 1.0f)
    {
        // A and B both move Child, so they compete for one position. Loop moves Leaf and leaves
        // Child alone.
        Attach({MoveClip("A", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), lengthA, AnimationState::kWrapOnce),
                MoveClip("B", "Child", Vector3f(0, 0, 0), Vector3f(0, 1, 0), 1.0f, AnimationState::kWrapOnce),
                MoveClip("Loop", "Leaf", Vector3f(0, 0, 0), Vector3f(0, 0, 1), 1.0f, AnimationState::kWrapLoop)});
    }
    // Gives the waiting clone only while the queue holds exactly one entry, otherwise null. The
    // pointer is borrowed from the component and must not be used once the clone has been
    // destroyed.
    const AnimationState* QueuedClone() const
    {
        const auto& queue = m_Root->QueryComponent<Animation>()->GetQueue();
        return queue.size() == 1 ? queue[0].m_State : nullptr;
    }
};

TEST_F(LegacyAnimationComponent, QueuedPlayStartsWhenTheLayerHasNoTimeLeft)
{
    AttachDefaultClips();
    Anim().Play("A", Animation::kPlayStopSameLayer);
    Anim().Play("B", Animation::kPlayQueued);
    ASSERT_EQ(Anim().GetQueue().size(), 1u);
    // kPlayQueued only asks for a later start. The entry itself holds the mode to start with, the
    // same layer, and a fade of 0, so it waits for the whole rest of A.
    EXPECT_EQ(Anim().GetQueue()[0].m_PlayMode, Animation::kPlayStopSameLayer);
    EXPECT_EQ(Anim().GetQueue()[0].m_FadeLength, 0.0f);
    // Fetched while the entry still waits, because QueuedClone returns null as soon as the queue
    // is empty. The state itself outlives its entry and is read through this pointer below.
    const AnimationState* clone = QueuedClone();
    EXPECT_EQ(clone->GetName(), "B - Queued Clone");
    // A waiting clone is not enabled yet, so it does not count as playing B.
    EXPECT_FALSE(Anim().IsPlaying("B"));

    // After 0.6 s A still has 0.4 s of its 1 s left, so the entry must stay. The next step reaches
    // 1.2 s.
    Advance(0.6);
    EXPECT_EQ(Anim().GetQueue().size(), 1u);
    // A passes its end in this update: it stops and the clone starts.
    Advance(0.6);
    EXPECT_TRUE(Anim().GetQueue().empty());
    EXPECT_FALSE(State("A").IsEnabled());
    // The queued play runs on the clone, and the attached state B stays untouched.
    EXPECT_FALSE(State("B").IsEnabled());
    EXPECT_TRUE(clone->IsEnabled());
    // Only the clone plays, and that counts as playing "B".
    EXPECT_TRUE(Anim().IsPlaying("B"));
    EXPECT_TRUE(Anim().get_isPlaying());

    // The clone plays out, stops and is destroyed in the following update.
    Advance(1.5);
    // The first update takes the 1 s clone past its end, and this one removes it. From here on the
    // clone pointer must not be followed.
    Advance(0.1);
    // Only the three attached states are left, which shows that the clone was removed and not
    // merely disabled.
    EXPECT_EQ(Anim().GetStates().size(), 3u);
    EXPECT_FALSE(Anim().IsPlaying("B"));
}

TEST_F(LegacyAnimationComponent, AnotherWrapModeInTheLayerKeepsTheEntryWaiting)
{
    AttachDefaultClips();
    Anim().Play("Loop", Animation::kPlayStopSameLayer);
    Anim().Play("B", Animation::kPlayQueued);
    // Ten steps of 0.5 s cover five rounds of the 1 s loop. Passing the clip length is therefore
    // not enough to free the layer when the state there loops.
    for (int i = 0; i < 10; ++i)
        Advance(0.5);
    EXPECT_EQ(Anim().GetQueue().size(), 1u);
}

TEST_F(LegacyAnimationComponent, QueueFadeLengthAndAllLayerMode)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_PlayMode;
        double m_StartsAfter; // first update time at which the entry started
    };
    // A (layer 0) has 2 s, C (layer 1) 3 s; the entry fades in over 0.5 s.
    const Case cases[] = {
        {"its own layer", Animation::kPlayStopSameLayer, 1.5},
        {"all layers", Animation::kPlayStopAll, 2.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The framework calls these two only around the whole test, so each case repeats them by
        // hand to start with new objects and an empty queue.
        TearDown();
        SetUp();
        Attach({MoveClip("A", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 2.0f, AnimationState::kWrapOnce),
                MoveClip("B", "Child", Vector3f(0, 0, 0), Vector3f(0, 1, 0), 1.0f, AnimationState::kWrapOnce),
                MoveClip("C", "Leaf", Vector3f(0, 0, 0), Vector3f(0, 0, 1), 3.0f, AnimationState::kWrapOnce)});
        // C must leave layer 0 before it is played. In the same layer, its Play with
        // kPlayStopSameLayer would stop A, and the two cases could not differ.
        State("C").SetLayer(1);
        Anim().Play("A", Animation::kPlayStopSameLayer);
        Anim().Play("C", Animation::kPlayStopSameLayer);
        Anim().QueueState(State("B"), false, c.m_PlayMode, 0.5f);
        double startedAt = -1.0;
        // Thirty steps reach 3.75 s, beyond both expected starts. An entry that does not start
        // leaves startedAt at -1 and fails the comparison instead of looping forever.
        for (int i = 1; i <= 30 && startedAt < 0.0; ++i)
        {
            // 0.125 is exact in binary, so the step times add up without rounding and can be
            // compared exactly.
            Advance(0.125);
            if (Anim().GetQueue().empty())
                startedAt = 0.125 * i;
        }
        // The entry starts one fade length before the awaited states end. For its own layer that
        // is 2 - 0.5 = 1.5 s, at step 12; for all layers C decides, 3 - 0.5 = 2.5 s, at step 20.
        EXPECT_DOUBLE_EQ(startedAt, c.m_StartsAfter);
    }
}

TEST_F(LegacyAnimationComponent, EntryInAnEmptyLayerStartsInTheNextUpdate)
{
    AttachDefaultClips();
    Anim().Play("B", Animation::kPlayQueued);
    // This step is far shorter than any attached clip, so the start comes from the layer being
    // empty and not from time running out.
    Advance(0.01);
    EXPECT_TRUE(Anim().GetQueue().empty());
    EXPECT_TRUE(Anim().IsPlaying("B"));
}

TEST_F(LegacyAnimationComponent, ShortCrossFadeStopsTheOthersAtOnce)
{
    AttachDefaultClips();
    Anim().Play("A", Animation::kPlayStopSameLayer);
    Advance(0.3);
    // A fade this short is carried out inside the call: A is stopped and rewound, and B has full
    // weight without fading. The checks below therefore need no Advance.
    Anim().CrossFade("B", 0.001f, Animation::kPlayStopSameLayer);
    EXPECT_FALSE(State("A").IsEnabled());
    EXPECT_EQ(State("A").GetTime(), 0.0);
    EXPECT_EQ(State("A").GetWeight(), 0.0f);
    EXPECT_TRUE(State("B").IsEnabled());
    EXPECT_EQ(State("B").GetWeight(), 1.0f);
    EXPECT_FALSE(State("B").IsFading());

    // A longer one fades: the other stops once it has faded out.
    Anim().CrossFade("A", 0.25f, Animation::kPlayStopSameLayer);
    EXPECT_TRUE(State("B").IsFading());
    Advance(0.125);
    EXPECT_TRUE(State("B").IsEnabled());
    // Half of the 0.25 s fade has passed, so A has climbed from 0 to 0.5.
    EXPECT_NEAR(State("A").GetWeight(), 0.5f, kTolerance);
    // This brings the fade to 0.375 s, past its length. B has played only that much of its 1 s, so
    // it stops because it has faded out and not because it has ended.
    Advance(0.25);
    EXPECT_FALSE(State("B").IsEnabled());
    EXPECT_EQ(State("A").GetWeight(), 1.0f);
}

TEST_F(LegacyAnimationComponent, OnceFadesOutBeforeItsEndAndIsSampledWhereItStopped)
{
    // The clip covers 2 units in 2 s, so the child's x equals the play time and can be compared
    // with it directly.
    Attach({MoveClip("Once", "Child", Vector3f(0, 0, 0), Vector3f(2, 0, 0), 2.0f, AnimationState::kWrapOnce)});
    // The cross-fade length is also used for the automatic fade-out, which therefore begins at 2.0
    // - 0.3 = 1.7 s.
    Anim().CrossFade("Once", 0.3f, Animation::kPlayStopSameLayer);
    AnimationState& state = State("Once");
    double t = 0.0;
    bool stopped = false;
    // The limit of 60 steps is 3.75 s, so a state that does not stop fails the check after the
    // loop instead of hanging the test.
    for (int i = 0; i < 60 && !stopped; ++i)
    {
        t += 0.0625;
        Advance(0.0625);
        const float wrapped = static_cast<float>(std::min(t, 2.0));
        if (!state.IsEnabled())
        {
            stopped = true;
            // The time is already back at 0 here while the child still stands near the end. The
            // final sample must therefore be taken before the rewind, or the child would jump to
            // its start.
            EXPECT_EQ(state.GetTime(), 0.0);
            // The last write came from the final sample at the stopped time.
            ExpectNear(Child().GetLocalPosition(), Vector3f(wrapped, 0, 0));
            // The bound is 1.9375 s, which is step 31 itself, and the comparison is strict. The
            // earliest stop accepted is step 32, at 2.0 s.
            EXPECT_GT(t, 1.7 + 0.3 - 0.0625);
        }
        else
        {
            // The one state is applied whole, whatever its weight (while it counts).
            if (state.GetWeight() > AnimationState::kMinBlendWeight)
                ExpectNear(Child().GetLocalPosition(), Vector3f(wrapped, 0, 0));
            // The fade speed is negative only during the fade-out. Step 27, at 1.6875 s, must not
            // show it yet, and step 28, at 1.75 s, must.
            EXPECT_EQ(state.GetFadeSpeed() < 0.0f, t > 1.7) << t;
        }
    }
    EXPECT_TRUE(stopped);
}

TEST_F(LegacyAnimationComponent, AddClipListsTheClipOrACopyUnderAnotherName)
{
    AnimationClip* walk = MoveClip("Walk", "Child", Vector3f(0, 0, 0), Vector3f(2, 0, 0), 2.0f);
    Anim().AddClip(walk, "Walk");
    ASSERT_EQ(Anim().GetClips().size(), 1u);
    // Under the clip's own name the list refers to the very same object, so no copy is made.
    EXPECT_EQ(Anim().GetClips()[0].Dereference(), walk);

    Anim().AddClip(walk, "Stroll");
    ASSERT_EQ(Anim().GetClips().size(), 2u);
    AnimationClip* copy = Anim().GetClips()[1].Dereference();
    // AddClip made this copy, not MoveClip, so its ID is added to the fixture's clip list by hand.
    m_Clips.push_back(copy->GetInstanceID());
    EXPECT_NE(copy, walk);
    EXPECT_STREQ(copy->GetName(), "Stroll");
    EXPECT_EQ(copy->GetPositionCurves().size(), 1u);

    // A range in frames (60 per second) with a loop frame: keys cut at both
    // ends, moved to start at 0, and the first value repeated one frame on.
    Anim().AddClip(walk, "Middle", 30, 90, true);
    AnimationClip* middle = Anim().GetClips()[2].Dereference();
    m_Clips.push_back(middle->GetInstanceID());
    const AnimationCurveVec3& keys = middle->GetPositionCurves()[0].curve;
    // The checks below read keys 0 to 2 by index, so a wrong count has to end the test here.
    ASSERT_EQ(keys.GetKeyCount(), 3);
    EXPECT_NEAR(keys.GetKey(0).time, 0.0f, kTolerance);
    EXPECT_NEAR(keys.GetKey(0).value.x, 0.5f, kTolerance);
    EXPECT_NEAR(keys.GetKey(1).time, 1.0f, kTolerance);
    EXPECT_NEAR(keys.GetKey(1).value.x, 1.5f, kTolerance);
    EXPECT_NEAR(keys.GetKey(2).time, 1.0f + 1.0f / 60.0f, kTolerance);
    EXPECT_NEAR(keys.GetKey(2).value.x, 0.5f, kTolerance);
}

// A queued clone replaced through AddClip under its own name took its
// queue entry with it; the entry used to point at the deleted clone.
TEST_F(LegacyAnimationComponent, AddClipOverAQueuedCloneDropsItsEntry)
{
    AttachDefaultClips();
    Anim().Play("A", Animation::kPlayStopSameLayer);
    Anim().Play("B", Animation::kPlayQueued);
    ASSERT_EQ(Anim().GetQueue().size(), 1u);
    AnimationClip* other = MoveClip("Other", "Child", Vector3f(0, 0, 0), Vector3f(0, 0, 5), 1.0f);
    // The name has to match the one the component gave the clone, as that is how the new clip
    // comes to replace it.
    Anim().AddClip(other, "B - Queued Clone");
    m_Clips.push_back(Anim().GetClips().back().Dereference()->GetInstanceID());
    EXPECT_TRUE(Anim().GetQueue().empty());
    // Two seconds run past the end of A at 1 s, the moment at which a leftover entry would have
    // started its clone.
    for (int i = 0; i < 4; ++i)
        Advance(0.5);
    EXPECT_FALSE(Anim().IsPlaying("B"));
}

TEST_F(LegacyAnimationComponent, SampleWithOnlyDisabledStatesWritesNothing)
{
    AttachDefaultClips();
    // This position lies off the paths of A and B, so a write by either of them would be noticed.
    Child().SetLocalPosition(Vector3f(7, 8, 9));
    State("A").SetTime(0.5);
    Anim().Sample();
    ExpectNear(Child().GetLocalPosition(), Vector3f(7, 8, 9));
    // Enabled, it writes at its time without advancing.
    State("A").SetEnabled(true);
    State("A").SetWeight(1.0f);
    Anim().Sample();
    ExpectNear(Child().GetLocalPosition(), Vector3f(0.5f, 0, 0));
    EXPECT_EQ(State("A").GetTime(), 0.5);
}

TEST_F(LegacyAnimationComponent, CullingByRenderersLeavesTheListsUntilARendererShows)
{
    GameObject* body = CreateGameObject("Body", "Transform", "MeshRenderer", nullptr);
    // The renderer sits below the object that the clip moves, and its visibility decides whether
    // the component is updated.
    body->GetTransform().SetParent(&Child());
    Anim().SetCullingType(Animation::kCullBasedOnRenderers);
    // The clip starts at x = 1, so its first sample differs both from the origin and from the
    // position set below.
    Attach({MoveClip("A", "Child", Vector3f(1, 0, 0), Vector3f(3, 0, 0), 1.0f, AnimationState::kWrapLoop)});
    Anim().Play("A", Animation::kPlayStopSameLayer);
    EXPECT_FALSE(Anim().IsVisible());
    // Play has enabled the state, but with no renderer showing the component stays out of the
    // manager's list and gets no updates.
    EXPECT_FALSE(Anim().IsInManagerList());

    // Becoming visible links it and advances it at once at the current time.
    Child().SetLocalPosition(Vector3f(9, 9, 9));
    body->QueryComponent<Renderer>()->RendererBecameVisible();
    EXPECT_TRUE(Anim().IsVisible());
    EXPECT_TRUE(Anim().IsInManagerList());
    ExpectNear(Child().GetLocalPosition(), Vector3f(1, 0, 0));

    body->QueryComponent<Renderer>()->RendererBecameInvisible();
    EXPECT_FALSE(Anim().IsInManagerList());
    // A destroyed renderer leaves the followed list.
    DestroyObjectChecked(body, true);
    EXPECT_FALSE(Anim().IsVisible());
}

TEST_F(LegacyAnimationComponent, StoredCullingTypes)
{
    // A stored culling type of 3 reads back as 1.
    Anim().SetCullingType(3);
    dynamic_array<uint8_t> bytes(kMemSerialization);
    {
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        Anim().TransferWrite(writer);
        // The writer is finished before the bytes are read back, so nothing is left in its cache.
        writer.GetCachedWriter().Finish();
    }
    // Changed to a value other than the expected one, so that the 1 below can only come from the
    // read.
    Anim().SetCullingType(0);
    {
        MemoryCacheReader provider(bytes);
        BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
        reader.GetCachedReader().Open(&provider, 0, bytes.size());
        Anim().TransferRead(reader);
        reader.GetCachedReader().Close();
    }
    EXPECT_EQ(Anim().GetCullingType(), 1);

    // Version-2 data: the old visibility switch, under its older name, sets the culling type.
    const bool visibilities[] = {true, false};
    for (bool visible : visibilities)
    {
        OldAnimationLayout old;
        old.m_AnimateIfVisible = visible;
        TypeTree tree;
        TypeTreeGenerator generator(tree, kTransferNoFlags);
        // The tree describes the old layout, and the guided reader needs it to find fields by name
        // in data that differs from the component's current form.
        generator.BeginNode("Base", "Animation", &old, kMetaNoFlags);
        old.Transfer(generator);
        generator.EndNode();
        dynamic_array<uint8_t> oldBytes(kMemSerialization);
        MemoryCacheWriter provider(oldBytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        old.Transfer(writer);
        writer.GetCachedWriter().Finish();

        // Neither case expects 5, so a read that left the culling type alone would fail in both.
        Anim().SetCullingType(5);
        MemoryCacheReader input(oldBytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, tree.Root(), 0, oldBytes.size());
        reader.GetCachedReader().Open(&input, 0, oldBytes.size());
        // The root node has to be entered before the component reads its fields, and EndTransfer
        // closes it again afterwards.
        ASSERT_NE(reader.BeginTransfer("Base", "Animation", nullptr, 0), TypeTreeGuidedReader::kFieldAbsent);
        Anim().TransferGuidedRead(reader);
        reader.EndTransfer();
        reader.GetCachedReader().Close();
        EXPECT_EQ(Anim().GetCullingType(), visible ? 1 : 0);
        // These two come from the defaults of OldAnimationLayout and show that the fields around
        // the old switch are read as well.
        EXPECT_EQ(Anim().GetWrapMode(), 2);
        EXPECT_FALSE(Anim().GetPlayAutomatically());
    }
}

TEST_F(LegacyAnimationComponent, FailureMessages)
{
    AttachDefaultClips();
    AnimationClip* animator = NewClip("Mecanim");
    animator->SetLegacy(false);
    AnimationClip* stray = MoveClip("Stray", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f);
    // This state is initialised but belongs to no component, which is what CrossFadeState has to
    // refuse.
    AnimationState foreign;
    foreign.Init("Foreign", stray, 0, false, 0.0);

    // Capturing starts after the set-up, so only messages from the calls below are counted. Their
    // order must match the expected list.
    LogCapture log;
    // Play returns true even when the name is unknown, so the result does not tell a caller that
    // nothing was started.
    EXPECT_TRUE(Anim().Play("Missing", Animation::kPlayStopSameLayer));
    EXPECT_TRUE(Anim().Play("Missing", Animation::kPlayQueued));
    Anim().CrossFadeState(foreign, Animation::kPlayStopSameLayer, true, 0.0f);
    // The two default-clip attempts, one with an unlisted clip and one with none, both return
    // false but leave a single message between them.
    Anim().SetClip(stray);
    EXPECT_FALSE(Anim().PlayDefaultAnimation(Animation::kPlayStopSameLayer));
    Anim().SetClip(nullptr);
    EXPECT_FALSE(Anim().PlayDefaultAnimation(Animation::kPlayStopSameLayer));
    Anim().AddClip(animator, "Mecanim");

    const std::string missing =
        "The animation state Missing could not be played because it couldn't be found!\nPlease attach an animation "
        "clip with the name 'Missing' or call this function only for existing animations.";
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {missing, kLogModeError},
        {missing, kLogModeError},
        {"The animation state Foreign could not be played because it is not attached to the animation component!\nYou "
         "have to provide an animation state that is attached to the same animation component.",
         kLogModeError},
        {"Default clip could not be found in attached animations list.", kLogModeLog},
        {"The AnimationClip 'Mecanim' used by the Animation component 'Root' must be marked as Legacy.",
         kLogModeWarning},
    };
    const auto entries = log.Entries();
    // The loop indexes the entries by the expected count, so a different number has to end the
    // test first.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].m_Message, expected[i].first);
        EXPECT_EQ(entries[i].m_Mode, expected[i].second);
        // The last message, at index 4 of 5, concerns the clip and carries the clip's ID. The
        // others carry the component's.
        const int32_t context = i + 1 == expected.size() ? animator->GetInstanceID() : Anim().GetInstanceID();
        EXPECT_EQ(entries[i].m_InstanceID, context);
    }
    // The refused clip got no entry in the list.
    EXPECT_EQ(Anim().GetClips().size(), 3u);
}
} // namespace
} // namespace Nuvra::Testing
