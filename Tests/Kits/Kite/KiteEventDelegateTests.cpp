// Callback lists: no duplicate bindings, a failing entry logged while the
// rest run, one-shot entries, validity, bindings by method name that do not
// fit, and lists changed while they run.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/Events/EventDelegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Tests/Support/ConsoleCapture.h"

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::EventDelegate;
using ::Kite::EventDelegateParameter;
using ::KiteTests::CallbackReceiver;
using List = EventDelegate::List;
using Calls = std::vector<std::string>;

// Binds callbacks to recording receivers, runs the lists and compares the exact order of the
// calls. Receivers write "name.method" to a static list that SetUp empties, so each test sees only
// its own calls. Entries are made in two ways: by target and method name through Add, where equal
// bindings share one entry, or by Bind, which makes the entry first so a test can give it
// parameters or keep hold of it. Failures reach the tests through a log capture opened just before
// the run.
class KiteEventDelegateTest : public KiteTest
{
protected:
    void SetUp() override
    {
        KiteTest::SetUp();
        CallbackReceiver::s_Calls.clear();
    }

    CallbackReceiver* Receiver(const char* name) { return Add<CallbackReceiver>(MakeObject(name)); }
    static EventDelegate* Bind(CallbackReceiver* target, const char* method)
    {
        return EventDelegate::New(target, Vorpex::NewString(method));
    }
    // Looks at one kind of log entry only, so an unrelated message of another kind does not upset
    // a count. Exceptions and errors are separate kinds: a callback that throws is looked for
    // under the first, a binding that does not fit under the second.
    static size_t Count(const LogCapture& log, LogType type)
    {
        size_t count = 0;
        for (const LogCapture::Entry& entry : log.Entries())
            count += entry.m_LogType == type ? 1 : 0;
        return count;
    }
};

// SetUp does not reset this counter, so a test that checks it has to set it to 0 first.
int s_NativeCalls = 0;
void CountNative(System::Object*)
{
    ++s_NativeCalls;
}

TEST_F(KiteEventDelegateTest, AddKeepsOneEntryPerTargetAndMethod)
{
    CallbackReceiver* a = Receiver("A");
    List* list = EventDelegate::NewList();
    EventDelegate* first = EventDelegate::Add(list, a, Vorpex::NewString("Count"));
    // Same target and method (another string object): the entry already there.
    EXPECT_EQ(EventDelegate::Add(list, a, Vorpex::NewString("Count")), first);
    EventDelegate::Add(list, a, Vorpex::NewString("Fail"));
    EventDelegate::Add(list, Receiver("B"), Vorpex::NewString("Count"));
    // A native function has no method name to compare, so the same function with the same context
    // is the duplicate here. The list ends with four entries: A's Count, A's Fail, B's Count and
    // this one.
    EventDelegate::Add(list, &CountNative, a);
    EventDelegate::Add(list, &CountNative, a);
    EXPECT_EQ(list->GetCount(), 4);
}

TEST_F(KiteEventDelegateTest, AFailingEntryIsLoggedOnceAndTheRestStillRun)
{
    List* list = EventDelegate::NewList();
    // The last argument says whether the entry is one-shot; false keeps it in the list after it
    // has run.
    EventDelegate::Add(list, Bind(Receiver("A"), "Count"), false);
    EventDelegate::Add(list, Bind(Receiver("B"), "Fail"), false);
    EventDelegate::Add(list, Bind(Receiver("C"), "Count"), false);
    LogCapture log;
    EventDelegate::ExecuteList(list);
    // "B.Fail" is in the list because the receiver notes the call before it fails. "C.Count" after
    // it shows that the exception did not leave ExecuteList, and the count of 3 below that a
    // failure does not remove the entry.
    EXPECT_EQ(CallbackReceiver::s_Calls, (Calls{"A.Count", "B.Fail", "C.Count"}));
    EXPECT_EQ(Count(log, kLogTypeException), 1u);
    EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(KiteEventDelegateTest, OneShotEntriesRunOnceAndLeaveTheList)
{
    List* list = EventDelegate::NewList();
    // Placed first on purpose: when it leaves the list, the entries behind it move up, and
    // "Always" must still run in that same pass. The native one-shot at the end checks the same
    // for the last place.
    EventDelegate::Add(list, Receiver("Once"), Vorpex::NewString("Count"), true);
    EventDelegate::Add(list, Receiver("Always"), Vorpex::NewString("Count"));
    s_NativeCalls = 0;
    EventDelegate::Add(list, &CountNative, nullptr, true);
    EventDelegate::ExecuteList(list);
    EventDelegate::ExecuteList(list);
    EXPECT_EQ(CallbackReceiver::s_Calls, (Calls{"Once.Count", "Always.Count", "Always.Count"}));
    EXPECT_EQ(s_NativeCalls, 1);
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(KiteEventDelegateTest, AListIsValidWhileOneTargetLives)
{
    CallbackReceiver* a = Receiver("A");
    CallbackReceiver* b = Receiver("B");
    List* list = EventDelegate::NewList();
    // An empty list has no live target and therefore counts as not valid.
    EXPECT_FALSE(EventDelegate::IsValidList(list));
    EventDelegate::Add(list, a, Vorpex::NewString("Count"));
    EventDelegate::Add(list, b, Vorpex::NewString("Count"));
    EXPECT_TRUE(EventDelegate::IsValidList(list));
    // Destroys the object at once and not at the end of the frame, so the next line already sees
    // the target gone. B still lives, which is enough to keep the whole list valid.
    NuvraEngine::Object::DestroyImmediate(a->get_gameObject());
    EXPECT_TRUE(EventDelegate::IsValidList(list));
    NuvraEngine::Object::DestroyImmediate(b->get_gameObject());
    EXPECT_FALSE(EventDelegate::IsValidList(list));
    // Entries of destroyed targets call nothing.
    EventDelegate::ExecuteList(list);
    EXPECT_TRUE(CallbackReceiver::s_Calls.empty());
}

TEST_F(KiteEventDelegateTest, BoundParametersReachTheMethod)
{
    CallbackReceiver* a = Receiver("A");
    CallbackReceiver* source = Receiver("Source");
    source->number = 7;
    source->text = Vorpex::NewString("seven");
    EventDelegate* number = Bind(a, "TakeNumber");
    // A parameter names an object and one of its fields, and the field's value becomes the
    // argument. The array's length is the number of arguments the method is called with.
    number->parameters = Vorpex::NewArray<EventDelegateParameter*>(1);
    (*number->parameters)[0] = EventDelegateParameter::New(source, Vorpex::NewString("number"));
    EventDelegate* text = Bind(a, "TakeText");
    text->parameters = Vorpex::NewArray<EventDelegateParameter*>(1);
    (*text->parameters)[0] = EventDelegateParameter::New(source, Vorpex::NewString("text"));
    List* list = EventDelegate::NewList();
    EventDelegate::Add(list, number, false);
    EventDelegate::Add(list, text, false);
    EventDelegate::ExecuteList(list);
    // Fields are read at each call.
    source->number = 8;
    EventDelegate::ExecuteList(list);
    EXPECT_EQ(CallbackReceiver::s_Calls,
              (Calls{"A.TakeNumber 7", "A.TakeText seven", "A.TakeNumber 8", "A.TakeText seven"}));
}

// A binding whose name is missing or whose parameters do not fit is logged
// once and left inert: a method is never called with a wrong argument list.
TEST_F(KiteEventDelegateTest, BindingsThatDoNotFitLogOneErrorAndCallNothing)
{
    struct Case
    {
        const char* method;
        const char* field; // null: no parameters
    };
    // The number of bound parameters takes part in finding the method, so "Count" with one
    // parameter fails although a Count without any exists. In the cases in the middle the method
    // is found by name and count, and it is the field's type that does not match.
    const Case cases[] = {
        {"NoSuchMethod", nullptr},
        {"TakeNumber", nullptr},     // takes one parameter, none bound
        {"TakeNumber", "text"},      // a string for an int
        {"TakeText", "number"},      // an int for a string
        {"TakeNumber", "noSuchField"},
        {"Count", "number"},         // no Count taking one parameter
    };
    for (const Case& c : cases)
    {
        CallbackReceiver::s_Calls.clear();
        CallbackReceiver* a = Receiver("A");
        // Gives the text field a real string, so that binding it to an int fails because of its
        // type and not because it is null.
        a->text = Vorpex::NewString("text");
        EventDelegate* entry = Bind(a, c.method);
        if (c.field != nullptr)
        {
            entry->parameters = Vorpex::NewArray<EventDelegateParameter*>(1);
            (*entry->parameters)[0] = EventDelegateParameter::New(a, Vorpex::NewString(c.field));
        }
        List* list = EventDelegate::NewList();
        EventDelegate::Add(list, entry, false);
        LogCapture log;
        EventDelegate::ExecuteList(list);
        // The second run must add neither a call nor another error, so an entry has to remember
        // that it could not be bound. Without that, a callback run every frame would fill the log.
        EventDelegate::ExecuteList(list);
        EXPECT_TRUE(CallbackReceiver::s_Calls.empty()) << c.method;
        EXPECT_EQ(Count(log, kLogTypeError), 1u) << c.method;
        EXPECT_FALSE(EventDelegate::IsValidList(list)) << c.method;
    }
}

// Regression: an entry that changes its own list made the run skip or
// repeat entries; the run now goes over the list as it stood.
TEST_F(KiteEventDelegateTest, AListChangedWhileItRunsRunsAsItStood)
{
    CallbackReceiver* changer = Receiver("Changer");
    List* list = EventDelegate::NewList();
    // The receiver gets the list it sits in, the entry to add and, further down, the entry to take
    // out. Its ChangeList then alters the list from inside the run.
    changer->list = list;
    changer->extra = Bind(Receiver("Extra"), "Count");
    EventDelegate::Add(list, Bind(Receiver("First"), "Count"), false);
    EventDelegate::Add(list, Bind(changer, "ChangeList"), false);
    // Add returns the stored entry, which is what the changer needs to remove it. It stands
    // directly behind the changer, where removing it during the run would make "Last" slip into
    // its place and be skipped.
    changer->removed = EventDelegate::Add(list, Bind(Receiver("Removed"), "Count"), false);
    EventDelegate::Add(list, Bind(Receiver("Last"), "Count"), false);

    EventDelegate::ExecuteList(list);
    EXPECT_EQ(CallbackReceiver::s_Calls, (Calls{"First.Count", "Changer.ChangeList", "Removed.Count", "Last.Count"}));

    CallbackReceiver::s_Calls.clear();
    // Nothing is left to remove in the second run. That run shows what the first one did to the
    // list: "Removed" is gone and "Extra" has joined at the end, running one pass after it was
    // added.
    changer->removed = nullptr;
    EventDelegate::ExecuteList(list);
    EXPECT_EQ(CallbackReceiver::s_Calls, (Calls{"First.Count", "Changer.ChangeList", "Last.Count", "Extra.Count"}));
}
} // namespace
} // namespace Nuvra::KiteTests
