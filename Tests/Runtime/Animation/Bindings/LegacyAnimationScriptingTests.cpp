// The legacy Animation, its AnimationStates and AnimationClips driven
// through the managed API over the real component: state lookup and
// enumeration with their bounds, one managed object per live native state
// (replaced once collected, failing "GetRef" once the state is gone),
// play, cross-fade and clip defaults, and destroyed receivers.

#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "Tests/Platform/Vorpex/CleanCollection.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ManagedAnimation = NuvraEngine::Animation;
using ManagedState = NuvraEngine::AnimationState;
using ManagedClip = NuvraEngine::AnimationClip;
using NuvraEngine::PlayMode;
using ScriptingTests::CatchManaged;

System::String* Text(const char* text)
{
    return Vorpex::NewString(text);
}

// A null string becomes "(null)", so a missing name shows up as a failed comparison rather than a
// crash. The temporary behind c_str() lives until the returned std::string has been built from it.
std::string Utf8(System::String* text)
{
    return text != nullptr ? Vorpex::StringToUtf8(text).c_str() : "(null)";
}

class LegacyAnimationScripting : public LegacyAnimationHierarchy
{
protected:
    void SetUp() override
    {
        LegacyAnimationHierarchy::SetUp();
        BuildScriptingClassTables();
    }

    // Goes through Anim() on each call, so it can be used only while the component exists. A test
    // that destroys the component must fetch the managed object beforehand. The static_cast is
    // unchecked and relies on the wrapper of this component being a managed Animation.
    ManagedAnimation* Managed()
    {
        return static_cast<ManagedAnimation*>(GetOrCreateScriptingWrapper(&Anim()));
    }
    // Three 2-second clips on the root's animation, "A", "B", "C" in order.
    void AttachThree()
    {
        const Vector3f zero(0, 0, 0), one(1, 1, 1);
        // The length matters to the tests: at 2 seconds a normalized time of 0.5 is 1.0 second, so
        // the two units can't be confused. The order given here is the order the enumeration and
        // index tests expect.
        Attach({MoveClip("A", "Child", zero, one, 2.0f), MoveClip("B", "Child", zero, one, 2.0f),
                MoveClip("C", "Child", zero, one, 2.0f)});
    }
};

TEST_F(LegacyAnimationScripting, EnumeratingYieldsTheStatesInOrderAndIndicesOutsideRaise)
{
    AttachThree();
    ManagedAnimation* animation = Managed();
    ManagedAnimation::Enumerator* states = animation->GetEnumerator();
    // Before the first step the enumerator stands at -1: out of bounds.
    const ScriptingTests::RaisedException early = CatchManaged([&] { states->get_Current(); });
    EXPECT_EQ(early.m_ClassName, "NuvraException");
    EXPECT_EQ(early.m_Message, "Animation State out of bounds!");
    std::vector<std::string> names;
    // MoveNext has to run before each read: it steps from -1 to 0, 1 and 2, and its fourth call
    // returns false and ends the loop. Starting the loop after the failed early read also shows
    // that the exception left the enumerator usable.
    while (states->MoveNext())
        names.push_back(Utf8(static_cast<ManagedState*>(states->get_Current())->get_name()));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(animation->GetStateCount(), 3);

    // The two indices just outside the valid range: three states give 0 to 2. The index is
    // streamed into each check so that a failure tells which end broke.
    for (int32_t index : {-1, 3})
    {
        const ScriptingTests::RaisedException raised =
            CatchManaged([&] { animation->GetStateAtIndex(index); });
        EXPECT_EQ(raised.m_ClassName, "NuvraException") << index;
        EXPECT_EQ(raised.m_Message, "Animation State out of bounds!") << index;
    }
    EXPECT_EQ(Utf8(animation->GetStateAtIndex(2)->get_name()), "C");
}

TEST_F(LegacyAnimationScripting, AnEmptyComponentEnumeratesNothing)
{
    // No clip has been attached, so the very first step must already report the end.
    ManagedAnimation::Enumerator* states = Managed()->GetEnumerator();
    EXPECT_FALSE(states->MoveNext());
    EXPECT_EQ(Managed()->GetStateCount(), 0);
}

TEST_F(LegacyAnimationScripting, StateMembersReachTheNativeState)
{
    AttachThree();
    ManagedState* state = Managed()->get_Item(Text("B"));
    ASSERT_NE(state, nullptr);
    // The same state seen from the native side. Each setter below is called on the managed object
    // and checked here, so a value merely kept in the wrapper would not pass.
    AnimationState& native = *Anim().GetState("B");

    EXPECT_FLOAT_EQ(state->get_length(), 2.0f);
    // Normalized time is scaled by the clip's length: 0.5 * 2.0 s = 1.0 s. Both factors are exact
    // in binary, which is why the double can be compared closely.
    state->set_normalizedTime(0.5f);
    EXPECT_DOUBLE_EQ(native.GetTime(), 1.0);
    EXPECT_FLOAT_EQ(state->get_time(), 1.0f);
    state->set_time(1.5f);
    EXPECT_DOUBLE_EQ(native.GetTime(), 1.5);
    // A negative speed must arrive with its sign, neither clamped nor made positive.
    state->set_speed(-0.5f);
    EXPECT_FLOAT_EQ(native.GetSpeed(), -0.5f);
    EXPECT_FLOAT_EQ(state->get_speed(), -0.5f);
    state->set_weight(0.25f);
    EXPECT_FLOAT_EQ(native.GetWeight(), 0.25f);
    state->set_enabled(true);
    EXPECT_TRUE(native.IsEnabled());
    state->set_layer(3);
    EXPECT_EQ(native.GetLayer(), 3);
    // Changing the layer must also flag the states for sorting, not just store the number. Masking
    // with the one bit keeps the check independent of whatever else the earlier setters marked.
    EXPECT_NE(native.TakeDirtyMask() & AnimationState::kDirtySort, 0u);

    ManagedClip* clip = state->get_clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(GetCachedNativePointer(clip), native.GetClip());
    EXPECT_FLOAT_EQ(clip->get_length(), 2.0f);
    EXPECT_EQ(state->get_clip(), clip);
}

TEST_F(LegacyAnimationScripting, OneManagedObjectPerLiveState)
{
    AttachThree();
    // Text makes a new managed string on each call, so equal results below mean that the state is
    // found by the name's content. Lookup by name and lookup by index must also agree on the one
    // object.
    ManagedState* first = Managed()->GetState(Text("A"));
    EXPECT_EQ(Managed()->GetState(Text("A")), first);
    EXPECT_EQ(Managed()->GetStateAtIndex(0), first);
    EXPECT_NE(Managed()->GetState(Text("B")), first);
}

TEST_F(LegacyAnimationScripting, ACollectedStateObjectIsReplacedByANewBoundOne)
{
    AttachThree();
    ManagedAnimation* animation = Managed();
    // Made and dropped on a thread that ends before the collection, so no
    // stale copy of its address in this thread's stack or registers can keep
    // it; only the test's weak handle knows it.
    ScriptingGCHandle watched = 0;
    VorpexTests::MakeOnAnEndedThread(
        [&] { watched = ScriptingGCHandleNewWeak(animation->GetState(Vorpex::NewString("A"))); });
    // Still 0 would mean that the lambda never stored a handle, and the check for a collected
    // target would then say nothing.
    ASSERT_NE(watched, 0u);
    VorpexTests::CollectFromCleanStack();
    // A weak handle does not keep its target alive, so null here means the wrapper was collected.
    // The test stops otherwise, since the lookup below would just find the old object again.
    ASSERT_EQ(ScriptingGCHandleTarget(watched), nullptr) << "the collector kept the wrapper";
    ScriptingGCHandleFree(watched);

    ManagedState* fresh = Managed()->GetState(Text("A"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_NativeHandle, Anim().GetState("A"));
    EXPECT_EQ(Utf8(fresh->get_name()), "A");
    // The replacement is remembered in its turn: a second lookup returns it instead of making a
    // third object.
    EXPECT_EQ(Managed()->GetState(Text("A")), fresh);
}

TEST_F(LegacyAnimationScripting, AStateWhoseNativeStateIsGoneRaisesGetRef)
{
    AttachThree();
    ManagedState* state = Managed()->GetState(Text("A"));
    ManagedAnimation* animation = Managed();
    // Replacing the clip of the name recreates the state: the old record goes.
    Anim().AddClip(MoveClip("Other", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f), "A");
    // Brings the states up to date now, so that the handle is checked after the old state has
    // gone. That handle must be null rather than dangling, because the managed object outlives the
    // native state.
    Anim().BuildStatesIfNeeded();
    EXPECT_EQ(state->m_NativeHandle, nullptr);
    const ScriptingTests::RaisedException raised = CatchManaged([&] { state->get_name(); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "GetRef");
    // The name's new state has a new object, bound to it.
    ManagedState* replacement = animation->GetState(Text("A"));
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, state);
    // 1.0 is the length of "Other"; the replaced clip lasted 2.0, so this tells the new state from
    // the old.
    EXPECT_FLOAT_EQ(replacement->get_length(), 1.0f);

    // The component's destruction takes every state with it.
    ManagedState* b = animation->GetState(Text("B"));
    DestroyObjectChecked(m_Root, true);
    EXPECT_EQ(CatchManaged([&] { b->set_time(0.0f); }).m_Message, "GetRef");
    EXPECT_EQ(CatchManaged([&] { replacement->get_length(); }).m_Message, "GetRef");
    const ScriptingTests::RaisedException dead = CatchManaged([&] { animation->GetStateCount(); });
    EXPECT_EQ(dead.m_ClassName, "NullReferenceException");
    EXPECT_EQ(dead.m_Message, "");
    EXPECT_EQ(CatchManaged([&] { animation->Play(Text("B")); }).m_Message, "");
}

TEST_F(LegacyAnimationScripting, PlayingByNameStopsTheLayersOthersAndAnUnknownNameIsNotPlayed)
{
    AttachThree();
    ManagedAnimation* animation = Managed();
    EXPECT_TRUE(animation->Play(Text("A")));
    EXPECT_TRUE(animation->IsPlaying(Text("A")));
    EXPECT_TRUE(animation->get_isPlaying());
    // Moved before it is played, so that C and A are on different layers when Play decides what to
    // stop.
    Anim().GetState("C")->SetLayer(1);
    EXPECT_TRUE(animation->Play(Text("C")));
    // C sits on another layer: A plays on.
    EXPECT_TRUE(animation->IsPlaying(Text("A")));
    EXPECT_TRUE(animation->Play(Text("B")));
    EXPECT_FALSE(animation->IsPlaying(Text("A")));
    EXPECT_TRUE(animation->IsPlaying(Text("B")));
    EXPECT_TRUE(animation->IsPlaying(Text("C")));
    // Play mode 4 stops every layer.
    EXPECT_TRUE(animation->Play(Text("A"), PlayMode::StopAll));
    EXPECT_FALSE(animation->IsPlaying(Text("C")));

    // Capturing starts only here, after the successful plays. Of the four calls with the unknown
    // name only Play may log, so exactly one entry is expected; the lookups return null and
    // IsPlaying returns false silently.
    LogCapture log;
    EXPECT_FALSE(animation->Play(Text("Missing")));
    EXPECT_EQ(animation->GetState(Text("Missing")), nullptr);
    EXPECT_EQ(animation->get_Item(Text("Missing")), nullptr);
    EXPECT_FALSE(animation->IsPlaying(Text("Missing")));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message.find("The animation state Missing could not be played"), 0u);
}

TEST_F(LegacyAnimationScripting, CrossFadeWithANameFadesOverThreeTenthsOfASecond)
{
    AttachThree();
    ManagedAnimation* animation = Managed();
    animation->Play(Text("A"));
    // Gives A its full weight at once, so the cross-fade has something to fade out from.
    Anim().GetState("A")->SetWeightImmediate(1.0f, false);
    animation->CrossFade(Text("B"));
    const AnimationState& b = *Anim().GetState("B");
    EXPECT_TRUE(b.IsEnabled());
    EXPECT_TRUE(b.IsFading());
    EXPECT_FLOAT_EQ(b.GetTargetWeight(), 1.0f);
    // Fade speed is weight per second: B going from 0 to 1 in 0.3 s needs 1 / 0.3, about 3.33. A
    // goes from 1 to 0 in the same time, hence the negative value below.
    EXPECT_NEAR(b.GetFadeSpeed(), 1.0f / 0.3f, 1e-4f);
    // Play mode 0: A, on B's layer, fades out at the same pace.
    EXPECT_NEAR(Anim().GetState("A")->GetFadeSpeed(), -1.0f / 0.3f, 1e-4f);
}

TEST_F(LegacyAnimationScripting, AddClipWithTheClipsOwnNameAddsNoCopyAndANewNameAddsAState)
{
    AnimationClip* clip = MoveClip("Walk", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f);
    ManagedAnimation* animation = Managed();
    auto* managedClip = static_cast<ManagedClip*>(GetOrCreateScriptingWrapper(clip));
    animation->AddClip(managedClip, Text("Walk"));
    ASSERT_EQ(animation->GetStateCount(), 1);
    // Pointer equality is the point here: under its own name the clip itself is used. Under
    // "Stroll" the state must hold a different clip object, and adding it must leave "Walk" on the
    // original.
    EXPECT_EQ(Anim().GetState("Walk")->GetClip(), clip);
    animation->AddClip(managedClip, Text("Stroll"));
    ASSERT_EQ(animation->GetStateCount(), 2);
    EXPECT_NE(Anim().GetState("Stroll")->GetClip(), clip);
    EXPECT_EQ(Anim().GetState("Walk")->GetClip(), clip);

    const ScriptingTests::RaisedException raised =
        CatchManaged([&] { animation->AddClip(nullptr, Text("None")); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    // The failed call must leave no half-added state behind.
    EXPECT_EQ(animation->GetStateCount(), 2);
}

TEST_F(LegacyAnimationScripting, PlayWithoutANameStartsTheDefaultClip)
{
    AttachThree();
    ManagedAnimation* animation = Managed();
    // Attaching clips does not choose a default, so there is nothing to start even though three
    // states exist.
    EXPECT_FALSE(animation->Play());
    Anim().SetClip(Anim().GetState("B")->GetClip());
    EXPECT_TRUE(animation->Play());
    EXPECT_TRUE(animation->IsPlaying(Text("B")));
}

TEST(LegacyAnimationBindingsCompleteness, EveryCallOfTheLegacyClassesIsRegistered)
{
    const std::map<std::string, std::vector<std::string>> listed =
        ScriptingTests::ReadListedInternalCallNames();
    // The expected number of listed calls for each class. Exact counts keep a shortened or empty
    // list from passing the loop below unnoticed, so they must change together with the list.
    const std::pair<const char*, size_t> classes[] = {{"NuvraEngine.Animation", 10u},
                                                      {"NuvraEngine.AnimationClip", 1u},
                                                      {"NuvraEngine.AnimationState", 11u}};
    for (const auto& [name, count] : classes)
    {
        const auto found = listed.find(name);
        // Stops the test before the end iterator would be dereferenced.
        ASSERT_NE(found, listed.end()) << name;
        EXPECT_EQ(found->second.size(), count) << name;
        for (const std::string& call : found->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(call.c_str())) << "not registered: " << call;
    }
}
} // namespace
} // namespace Nuvra::Testing
