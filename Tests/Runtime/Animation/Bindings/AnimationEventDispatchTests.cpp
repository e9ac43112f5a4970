// Animation events dispatched to the script components of a game object:
// the one argument each parameter class receives, the signatures that are
// refused with an error, exceptions, the order of components, an inactive
// sender, a function that tries to destroy at once, a clip's walk
// between two times handing its events to the dispatch, and the managed
// event a function taking the event itself receives.

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimatorClipInfo.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Bindings/AnimationScriptingClasses.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Nuvra::ScriptingTests
{
// What the script fixture reopens after each test: the engine image.
void OpenDefaultScriptAssemblies()
{
    const char* names[] = {NuvraEngine::kEngineImageName};
    // The count must match the array above, which names the engine image alone.
    OpenScriptAssemblies(names, 1);
}

void RefreshEngineClassCache()
{
    // Both captures live until the function returns, so what the release and the new lookup write
    // does not reach the test output.
    LogCapture quietLog;
    ConsoleCapture quietConsole;
    // The release has to come first: the get below then looks the classes up again instead of
    // answering from what was cached. Its result is dropped, since only the refill matters.
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
}
} // namespace Nuvra::ScriptingTests

namespace Nuvra::Testing
{
namespace
{
// A null reference becomes the word "null", so a recorded line tells a missing string from an
// empty one: "s=null" against "s=".
std::string Text(System::String* text)
{
    return text != nullptr ? std::string(ScriptingStringToUtf8(text).c_str()) : std::string("null");
}

// Every field of a managed event, in declaration order.
std::string Describe(NuvraEngine::AnimationEvent* e)
{
    char line[512];
    // The temporaries behind each c_str() live until the end of this statement, so the pointers
    // hold for the whole call. The formats matter to the expected lines below: %g writes 0.5 as
    // "0.5" and zero as "0". The state is shown by its native handle, which a test can compare
    // with the address of the state it passed. snprintf cuts a line that would outgrow the buffer.
    std::snprintf(line, sizeof(line),
                  "t=%g fn=%s s=%s obj=%s f=%g i=%d opt=%d src=%d state=%p info=%d,%d,%d,%g,%g,%g,%g,%d,%d clip=%d,%g",
                  e->m_Time, Text(e->m_FunctionName).c_str(), Text(e->m_StringParameter).c_str(),
                  e->m_ObjectReferenceParameter != nullptr ? "set" : "null", e->m_FloatParameter, e->m_IntParameter,
                  e->m_MessageOptions, e->m_Source,
                  e->m_StateSender != nullptr ? e->m_StateSender->m_NativeHandle : nullptr,
                  e->m_AnimatorStateInfo.m_ShortNameHash, e->m_AnimatorStateInfo.m_PathHash,
                  e->m_AnimatorStateInfo.m_FullPathHash, e->m_AnimatorStateInfo.m_NormalizedTime,
                  e->m_AnimatorStateInfo.m_Length, e->m_AnimatorStateInfo.m_Speed,
                  e->m_AnimatorStateInfo.m_SpeedMultiplier, e->m_AnimatorStateInfo.m_TagHash,
                  e->m_AnimatorStateInfo.m_Loop, e->m_AnimatorClipInfo.m_ClipInstanceId,
                  e->m_AnimatorClipInfo.m_Weight);
    return line;
}
} // namespace

// One function per argument kind; each records what it received.
class EventProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EventProbe, NuvraEngine::ScriptBehaviour)
    void OnNone() { ScriptingTests::Record("first none"); }
    // std::to_string writes six decimals, so 0.5 is recorded as "0.500000" here but as "0.5" in
    // the lines built by Describe.
    void OnFloat(float value) { ScriptingTests::Record("first float " + std::to_string(value)); }
    void OnInt(int32_t value) { ScriptingTests::Record("first int " + std::to_string(value)); }
    void OnText(System::String* value) { ScriptingTests::Record("first text " + Text(value)); }
    void OnOption(NuvraEngine::SendMessageOptions value)
    {
        // The enum is recorded as its number, which shows that it is filled from the event's int
        // parameter: 2 arrives as "first option 2".
        ScriptingTests::Record("first option " + std::to_string(static_cast<int32_t>(value)));
    }
    void OnObject(NuvraEngine::Object* value)
    {
        ScriptingTests::Record(std::string("first object ") + (value != nullptr ? "set" : "null"));
    }
    // The parameter is narrower than Object. The test sends a text asset, which is no component,
    // so this line must not appear in its events.
    void OnComponent(NuvraEngine::Component*) { ScriptingTests::Record("first component"); }
    void OnEvent(NuvraEngine::AnimationEvent* event) { ScriptingTests::Record("first " + Describe(event)); }
    void OnTwo(int32_t, int32_t) { ScriptingTests::Record("first two"); }
    void OnThrow()
    {
        // Recorded before the raise, so the events show that the function was entered even though
        // it does not return normally.
        ScriptingTests::Record("first throw");
        Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "event failed");
    }
    void OnVanish()
    {
        // Recorded before the destroy is tried, so the line is there whatever becomes of the game
        // object.
        ScriptingTests::Record("first vanish");
        // What the scripting DestroyImmediate comes down to.
        DestroyObjectChecked(static_cast<::Nuvra::Object*>(get_gameObject()->m_NativeObject), false);
    }
};

// A second receiver of the shared functions.
class SecondEventProbe : public NuvraEngine::ScriptBehaviour
{
    // Has only the three names that need a second receiver. The other functions exist in
    // EventProbe alone, so firing one of them gives a single line, or a single error when it is
    // refused.
    VORPEX_CLASS(SecondEventProbe, NuvraEngine::ScriptBehaviour)
    void OnNone() { ScriptingTests::Record("second none"); }
    void OnThrow() { ScriptingTests::Record("second throw"); }
    void OnVanish() { ScriptingTests::Record("second vanish"); }
};
} // namespace Nuvra::Testing

// An event names its function by text, so a function added to a probe needs its line in this table
// as well.
VORPEX_BEGIN_CLASS(Nuvra::Testing::EventProbe, "AnimationTests", "EventProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnNone)
    VORPEX_METHOD(OnFloat)
    VORPEX_METHOD(OnInt)
    VORPEX_METHOD(OnText)
    VORPEX_METHOD(OnOption)
    VORPEX_METHOD(OnObject)
    VORPEX_METHOD(OnComponent)
    VORPEX_METHOD(OnEvent)
    VORPEX_METHOD(OnTwo)
    VORPEX_METHOD(OnThrow)
    VORPEX_METHOD(OnVanish)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Nuvra::Testing::SecondEventProbe, "AnimationTests", "SecondEventProbe",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnNone)
    VORPEX_METHOD(OnThrow)
    VORPEX_METHOD(OnVanish)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::Events;

// Puts both probes on the fixture's game object and fires events at them. The lines they record
// come back with "setup " in front, so "first none" is expected as "setup first none".
class AnimationEventDispatch : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it provides the game object and AddScript used below.
        ScriptFrameTest::SetUp();
        // Engine objects get their managed wrappers through the tables.
        BuildScriptingClassTables();
        // The order of these two calls is the order in which the components are expected to run:
        // "first" lines stand before "second" lines.
        AddScript(EventProbe::VorpexClass());
        AddScript(SecondEventProbe::VorpexClass());
        // An inactive sender calls nothing, so without this line the tests that expect calls would
        // find no events.
        m_GameObject->SetActive(true);
        // Drops whatever was recorded while the scripts were added and the object woke, so each
        // test starts from an empty list.
        Events().clear();
    }
    void TearDown() override
    {
        // Objects made by a test go before the base takes its fixture down. A test that destroys
        // one of them itself must also take it out of the list, or it would be destroyed twice.
        for (Object* object : m_Made)
            DestroySingleObject(object);
        ScriptFrameTest::TearDown();
    }

    // Fires the event from the game object's transform.
    bool Fire(AnimationEvent& event)
    {
        // The three nulls are the legacy state, the animator's state record and its clip record;
        // without them the managed event reports source 0. The result is true for an active sender
        // even when no function is found or the one found is refused.
        return FireAnimationEvent(event, *m_GameObject->QueryTransform(), nullptr, nullptr, nullptr);
    }
    static AnimationEvent Event(const char* function)
    {
        // Each payload has its own value, so an argument taken from the wrong field shows up in
        // the recorded line. The time stays at its default.
        AnimationEvent event;
        event.functionName = function;
        event.floatParameter = 0.5f;
        event.intParameter = 2;
        event.data = "left";
        return event;
    }

    // Objects produced by a test, destroyed in TearDown. Tests add them right after making them,
    // so a failed assertion further on does not leave them behind.
    std::vector<Object*> m_Made;
};

// A format with one place, for the function's name. The class is fixed, since only EventProbe has
// the functions that are refused.
const char* const kRefused =
    "Failed to call AnimationEvent %s of class EventProbe.\nThe function must have either 0 or 1 parameters and the "
    "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

TEST_F(AnimationEventDispatch, EachParameterClassGetsItsArgument)
{
    auto* text = static_cast<TextAsset*>(
        ProduceObject(ClassIDs::TextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(text);
    struct Case
    {
        const char* m_Function;
        bool m_WithObject;
        std::vector<std::string> m_Calls;
    };
    // Event() sets the int to 2, so both OnInt and OnOption expect 2. An event without an object
    // still calls OnObject, with null. A name that no component has gives neither a call nor an
    // error.
    const Case cases[] = {
        {"OnNone", false, {"setup first none", "setup second none"}},
        {"OnFloat", false, {"setup first float 0.500000"}},
        {"OnInt", false, {"setup first int 2"}},
        {"OnText", false, {"setup first text left"}},
        {"OnOption", false, {"setup first option 2"}},
        {"OnObject", false, {"setup first object null"}},
        {"OnObject", true, {"setup first object set"}},
        {"Missing", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Function);
        // The event list is shared by all cases, so it has to be emptied before each one; the log
        // capture below is new for each pass.
        Events().clear();
        LogCapture log;
        AnimationEvent event = Event(c.m_Function);
        if (c.m_WithObject)
            event.objectReferenceParameter = PPtr<Object>(text);
        // True for "Missing" too: the result does not tell whether a function ran.
        EXPECT_TRUE(Fire(event));
        EXPECT_EQ(Events(), c.m_Calls);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST_F(AnimationEventDispatch, SignaturesThatTakeNothingOfTheEventAreRefused)
{
    auto* text = static_cast<TextAsset*>(
        ProduceObject(ClassIDs::TextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(text);
    // Two reasons for the same refusal: a parameter whose class the sent object does not have, and
    // one parameter too many.
    for (const char* function : {"OnComponent", "OnTwo"})
    {
        SCOPED_TRACE(function);
        Events().clear();
        LogCapture log;
        AnimationEvent event = Event(function);
        // An object that is not of the parameter's class is not passed.
        event.objectReferenceParameter = PPtr<Object>(text);
        EXPECT_TRUE(Fire(event));
        EXPECT_TRUE(Events().empty());
        // One entry, because SecondEventProbe has neither function and adds no error of its own.
        // The assertion stops the test before entry 0 of an empty log is read.
        ASSERT_EQ(log.Entries().size(), 1u);
        char expected[512];
        std::snprintf(expected, sizeof(expected), kRefused, function);
        EXPECT_EQ(log.Entries()[0].m_Message, expected);
    }
}

TEST_F(AnimationEventDispatch, AnExceptionIsLoggedAndTheNextComponentStillRuns)
{
    LogCapture log;
    AnimationEvent event = Event("OnThrow");
    EXPECT_TRUE(Fire(event));
    // The second line is the point: the exception raised in the first component has not ended the
    // walk over the others.
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup first throw", "setup second throw"}));
    // Only the first probe raises; the second one's OnThrow just records.
    ASSERT_EQ(log.Entries().size(), 1u);
    // Searched for rather than compared, so the text logged around the exception's message is left
    // open.
    EXPECT_NE(log.Entries()[0].m_Message.find("event failed"), std::string::npos);
}

TEST_F(AnimationEventDispatch, AFunctionCannotDestroyAtOnceAndTheOthersStillRun)
{
    LogCapture log;
    AnimationEvent event = Event("OnVanish");
    EXPECT_TRUE(Fire(event));
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup first vanish", "setup second vanish"}));
    // Asked by ID and not through m_GameObject, which would be a dangling pointer if the destroy
    // had gone through.
    EXPECT_NE(FindInObjectIDMap(m_GameObjectID), nullptr);
    // Checks only that the refused destroy was reported, not its wording.
    EXPECT_FALSE(log.Entries().empty());
    // The setting of the caller comes back.
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

TEST_F(AnimationEventDispatch, AnInactiveSenderCallsNothing)
{
    // Undoes the activation of SetUp, so here Fire answers false.
    m_GameObject->SetActive(false);
    AnimationEvent event = Event("OnNone");
    EXPECT_FALSE(Fire(event));
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnimationEventDispatch, AClipHandsTheEventsOfAStepToTheDispatch)
{
    auto* clip = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(clip);
    for (const auto& [time, function] : {std::pair{0.2f, "OnInt"}, std::pair{0.5f, "OnFloat"}})
    {
        // The reference is used only within this pass; the next emplace_back may move the events
        // and leave it dangling.
        AnimationEvent& event = clip->GetEvents().emplace_back(Event(function));
        event.time = time;
    }
    // The step runs from 0.2 to 0.5. Its start is left out and its end included: OnInt at 0.2
    // stays silent and OnFloat at 0.5 fires. Steps that share a border therefore do not fire the
    // event on it twice.
    clip->FireAnimationEvents(*m_GameObject->QueryTransform(), nullptr, nullptr, false, 0.2f, 0.5f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup first float 0.500000"}));
    EXPECT_EQ(clip->GetEvents()[1].stateSender, nullptr);
}

TEST_F(AnimationEventDispatch, AnEventParameterGetsTheEventAndWhoFiredIt)
{
    auto* text = static_cast<TextAsset*>(
        ProduceObject(ClassIDs::TextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(text);
    AnimationState state;
    AnimatorStateInfo stateInfo;
    // The values differ from field to field, so two swapped fields change the line. The floats are
    // exact in binary and print short with %g. m_NameHash arrives as the managed record's
    // m_ShortNameHash, the first number after "info=".
    stateInfo.m_NameHash = 11;
    stateInfo.m_PathHash = 12;
    stateInfo.m_FullPathHash = 13;
    stateInfo.m_NormalizedTime = 0.25f;
    stateInfo.m_Length = 2.0f;
    stateInfo.m_Speed = 1.5f;
    stateInfo.m_SpeedMultiplier = 0.5f;
    stateInfo.m_TagHash = 14;
    stateInfo.m_Loop = 1;
    // The text stands in for the clip: any live object keeps its ID.
    const AnimatorClipInfo liveClip{text->GetInstanceID(), 0.75f};
    // An ID expected to belong to no live object. The managed record then holds clip 0 but keeps
    // the weight, which gives "clip=0,0.75".
    const AnimatorClipInfo goneClip{123456789, 0.75f};

    char legacy[64];
    // Printed with the same %p as in Describe, so the two texts agree for whatever address the
    // state has.
    std::snprintf(legacy, sizeof(legacy), "src=1 state=%p ", static_cast<void*>(&state));
    struct Case
    {
        const char* m_Name;
        AnimationState* m_State;
        const AnimatorStateInfo* m_Info;
        const AnimatorClipInfo* m_Clip;
        std::string m_Sender;
    };
    const std::string fields = "setup first t=0.5 fn=OnEvent s=left obj=set f=0.5 i=2 opt=1 ";
    // The sender decides the source: 0 with none, 1 with a legacy state, 2 with an animator's
    // records. Records that were not passed arrive as zeros. "(nil)" is the way glibc prints a
    // null pointer, so these texts depend on the C library.
    const Case cases[] = {
        {"not fired by a player", nullptr, nullptr, nullptr, "src=0 state=(nil) info=0,0,0,0,0,0,0,0,0 clip=0,0"},
        {"legacy state", &state, nullptr, nullptr, std::string(legacy) + "info=0,0,0,0,0,0,0,0,0 clip=0,0"},
        {"animator", nullptr, &stateInfo, &liveClip,
         "src=2 state=(nil) info=11,12,13,0.25,2,1.5,0.5,14,1 clip=" + std::to_string(text->GetInstanceID()) +
             ",0.75"},
        {"animator, clip gone", nullptr, &stateInfo, &goneClip,
         "src=2 state=(nil) info=11,12,13,0.25,2,1.5,0.5,14,1 clip=0,0.75"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Events().clear();
        LogCapture log;
        AnimationEvent event = Event("OnEvent");
        event.time = 0.5f;
        event.messageOptions = 1;
        event.objectReferenceParameter = PPtr<Object>(text);
        // Called directly because Fire always passes null for the three senders.
        EXPECT_TRUE(FireAnimationEvent(event, *m_GameObject->QueryTransform(), c.m_State, c.m_Info, c.m_Clip));
        EXPECT_EQ(Events(), (std::vector<std::string>{fields + c.m_Sender}));
        EXPECT_TRUE(log.Entries().empty());
        // The sender is not kept past the dispatch.
        EXPECT_EQ(event.stateSender, nullptr);
    }
}

TEST_F(AnimationEventDispatch, ALegacyStateKeepsOneManagedObjectUntilReleased)
{
    AnimationState state;
    auto* face = static_cast<NuvraEngine::AnimationState*>(state.GetOrCreateManagedWrapper());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->m_NativeHandle, &state);
    // Asked again, the state answers with the same object, so a script can compare references.
    EXPECT_EQ(state.GetOrCreateManagedWrapper(), face);
    // Released with the state: the object no longer reaches it.
    state.ReleaseManagedWrapper();
    // A script may still hold the old object. Its handle is cleared, so it does not point at a
    // state that has gone.
    EXPECT_EQ(face->m_NativeHandle, nullptr);
    auto* next = static_cast<NuvraEngine::AnimationState*>(state.GetOrCreateManagedWrapper());
    ASSERT_NE(next, nullptr);
    // The old object is not bound again; the state gets a new one.
    EXPECT_NE(next, face);
    EXPECT_EQ(next->m_NativeHandle, &state);
}

// The managed event's own members, as a script that makes one uses them.
TEST_F(AnimationEventDispatch, AManagedEventKeepsItsDefaultsAndGuardsItsSenderGetters)
{
    ConsoleCapture quietConsole;
    auto* event = Vorpex::New<NuvraEngine::AnimationEvent>();
    // Text gives "null" for a null reference, so "" shows that a new event starts with empty
    // strings and not with missing ones.
    EXPECT_EQ(Text(event->get_functionName()), "");
    EXPECT_EQ(Text(event->get_data()), "");
    EXPECT_FALSE(event->get_firedByLegacyAnimation());
    EXPECT_FALSE(event->get_firedByAnimator());
    event->set_stringParameter(Vorpex::NewString("right"));
    // Compares references, not texts: both getters answer the very same string.
    EXPECT_EQ(event->get_data(), event->get_stringParameter());

    // Getters for another player log and still answer the stored value.
    {
        LogCapture log;
        EXPECT_EQ(event->get_animationState(), nullptr);
        EXPECT_EQ(event->get_animatorClipInfo().m_ClipInstanceId, 0);
        EXPECT_EQ(event->get_animatorStateInfo().m_FullPathHash, 0);
        // The source is still 0, so the legacy getter and both animator getters each log once.
        EXPECT_EQ(log.Entries().size(), 3u);
    }
    event->m_Source = NuvraEngine::AnimationEvent::kFiredByAnimator;
    {
        LogCapture log;
        // The results do not matter here, only that the getters matching the source stay silent.
        event->get_animatorClipInfo();
        event->get_animatorStateInfo();
        EXPECT_TRUE(log.Entries().empty());
        event->get_animationState();
        EXPECT_EQ(log.Entries().size(), 1u);
    }

    // The hash: the name's hash times 33 plus the time's bits.
    event->set_functionName(Vorpex::NewString("OnStep"));
    // 1.0f has the bits 0x3F800000, the constant added in the expected hash.
    event->set_time(1.0f);
    // Unsigned, so that the multiplication by 33 wraps around instead of overflowing a signed
    // integer.
    const uint32_t h = static_cast<uint32_t>(Vorpex::StringHashCode(event->get_functionName()));
    EXPECT_EQ(static_cast<uint32_t>(event->GetHash()), h * 33u + 0x3F800000u);
    event->set_functionName(nullptr);
    // A null name raises; it is not hashed as an empty one.
    EXPECT_THROW(event->GetHash(), Vorpex::ManagedException);
}

TEST_F(AnimationEventDispatch, TheClassCacheComesBackAfterTheScriptClassesReload)
{
    const AnimationScriptingClasses& classes = GetAnimationScriptingClasses();
    EXPECT_EQ(classes.m_AnimationEvent, NuvraEngine::AnimationEvent::VorpexClass());
    EXPECT_EQ(classes.m_AnimationState, NuvraEngine::AnimationState::VorpexClass());
    EXPECT_EQ(classes.m_AnimatorClipInfo, NuvraEngine::AnimatorClipInfo::VorpexClass());
    EXPECT_EQ(classes.m_AnimatorStateInfo, NuvraEngine::AnimatorStateInfo::VorpexClass());
    // Released with the script classes, found again on the next use: an
    // event function still gets its event.
    ReleaseScriptingClassCaches();
    // Asks for the cache again instead of reading the reference taken before the release.
    EXPECT_EQ(GetAnimationScriptingClasses().m_AnimationEvent, NuvraEngine::AnimationEvent::VorpexClass());
    AnimationEvent event = Event("OnEvent");
    EXPECT_TRUE(Fire(event));
    ASSERT_EQ(Events().size(), 1u);
    // rfind with position 0 matches only at the start, so this tests a prefix. The time is 0
    // because Event() sets none.
    EXPECT_EQ(Events()[0].rfind("setup first t=0 fn=OnEvent", 0), 0u) << Events()[0];
}
} // namespace
} // namespace Nuvra::Testing
