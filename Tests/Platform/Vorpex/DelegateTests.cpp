// The class library's callback objects: members run in the order they were
// added, combining and removing make new objects, and an exception raised
// by one member ends the chain.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/Disposable.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Tests/Platform/Vorpex/TestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::VorpexTests
{
// A callback type taking one int, and the objects whose methods it calls.
class NumberCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(NumberCallback, System::MulticastDelegate)
};
class OtherCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(OtherCallback, System::MulticastDelegate)
};

// Shared by the listeners and the tests. Invoke empties it before each call, so a test that reads
// it directly sees only the calls of the latest Invoke.
std::vector<std::string> s_Calls;

class Listener : public System::Object
{
    VORPEX_CLASS(Listener, System::Object)
    void Hear(int32_t value) { s_Calls.push_back(std::string(m_Name) + std::to_string(value)); }
    // Logs "!" before raising, so the log shows that the member was reached even though it never
    // returns normally.
    void Fail(int32_t value)
    {
        s_Calls.push_back(std::string(m_Name) + "!");
        Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "listener failed");
    }
    // Has no target to take a name from, so it logs the fixed word "static" instead.
    static void Static(int32_t value) { s_Calls.push_back("static" + std::to_string(value)); }

    // Read by Hear and Fail to build a std::string, so it must be set before either runs;
    // NewListener does that. Only the pointer is kept, so the text must outlive the listener; the
    // tests pass literals.
    const char* m_Name;
};

VORPEX_BEGIN_CLASS(NumberCallback, "Tests", "NumberCallback", kTestImage, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(OtherCallback, "Tests", "OtherCallback", kTestImage, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Listener, "Tests", "Listener", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Hear)
    VORPEX_METHOD(Fail)
    VORPEX_METHOD_EX("Static", &Self::Static, kMethodPublic)
VORPEX_END_CLASS()

namespace
{
Listener* NewListener(const char* name)
{
    Listener* listener = Vorpex::New<Listener>();
    listener->m_Name = name;
    return listener;
}

// Makes a callback with one member. The method is looked up by name among those registered for
// Listener, with one parameter. Pass a null target for "Static"; leave type out to get a
// NumberCallback.
System::Delegate* Bind(Listener* target, const char* method, Vorpex::ScriptingClass* type = nullptr)
{
    return Vorpex::NewDelegate(type != nullptr ? type : NumberCallback::VorpexClass(), target,
                               Listener::VorpexClass()->FindMethod(method, 1, 0));
}

// Runs the callback and answers what its members logged, in call order. The result is a copy, so a
// later Invoke does not change it. If a member raises, the exception passes through and nothing is
// returned.
std::vector<std::string> Invoke(System::Delegate* callback, int32_t value)
{
    s_Calls.clear();
    // Arguments are passed by address: each slot points at the value, here the local parameter,
    // which lives until the call is over.
    void* arguments[] = {&value};
    callback->DynamicInvoke(arguments);
    return s_Calls;
}

TEST(MulticastDelegate, MembersRunInTheOrderTheyWereAdded)
{
    Listener* a = NewListener("a");
    Listener* b = NewListener("b");
    System::Delegate* first = Bind(a, "Hear");
    System::Delegate* both = System::Delegate::Combine(first, Bind(b, "Hear"));
    System::Delegate* three = System::Delegate::Combine(both, Bind(nullptr, "Static"));
    EXPECT_EQ(Invoke(three, 1), (std::vector<std::string>{"a1", "b1", "static1"}));
    // Combining made new objects: the earlier ones still hold their members.
    EXPECT_EQ(Invoke(first, 2), (std::vector<std::string>{"a2"}));
    // The combined object keeps the callback type of its parts.
    EXPECT_EQ(three->GetScriptingClass(), NumberCallback::VorpexClass());
    // The list is flat: combining a chain of two with one more gives 3 entries, not 2 with a chain
    // nested inside.
    EXPECT_EQ(static_cast<System::MulticastDelegate*>(three)->GetInvocationList()->GetLength(), 3);
    // With null on either side no new object is made: the other operand itself comes back, hence
    // the pointer comparison.
    EXPECT_EQ(System::Delegate::Combine(nullptr, first), first);
    EXPECT_EQ(System::Delegate::Combine(first, nullptr), first);
}

TEST(MulticastDelegate, RemovingOneLeavesTheOthersInOrder)
{
    Listener* a = NewListener("a");
    Listener* b = NewListener("b");
    Listener* c = NewListener("c");
    System::Delegate* chain = System::Delegate::Combine(
        System::Delegate::Combine(System::Delegate::Combine(Bind(a, "Hear"), Bind(b, "Hear")), Bind(c, "Hear")),
        Bind(a, "Hear"));
    // An equal delegate (same target and method) removes the last occurrence.
    System::Delegate* withoutLastA = System::Delegate::Remove(chain, Bind(a, "Hear"));
    // The order tells which "a" went: removing the first one instead would have logged b3, c3, a3.
    EXPECT_EQ(Invoke(withoutLastA, 3), (std::vector<std::string>{"a3", "b3", "c3"}));
    System::Delegate* withoutB = System::Delegate::Remove(withoutLastA, Bind(b, "Hear"));
    EXPECT_EQ(Invoke(withoutB, 4), (std::vector<std::string>{"a4", "c4"}));
    // Both removals left the original chain alone, so it still runs all four members.
    EXPECT_EQ(Invoke(chain, 5), (std::vector<std::string>{"a5", "b5", "c5", "a5"}));

    // Not a member: unchanged; the last member: nothing left.
    EXPECT_EQ(System::Delegate::Remove(withoutB, Bind(b, "Hear")), withoutB);
    System::Delegate* single = Bind(c, "Hear");
    // The two callbacks are separate objects, so the match rests on target and method, not on
    // identity.
    EXPECT_EQ(System::Delegate::Remove(single, Bind(c, "Hear")), nullptr);
    EXPECT_TRUE(Bind(a, "Hear")->Equals(Bind(a, "Hear")));
    EXPECT_FALSE(Bind(a, "Hear")->Equals(Bind(b, "Hear")));
}

TEST(MulticastDelegate, AnExceptionFromOneMemberSkipsTheRest)
{
    Listener* a = NewListener("a");
    Listener* b = NewListener("b");
    Listener* c = NewListener("c");
    System::Delegate* chain =
        System::Delegate::Combine(System::Delegate::Combine(Bind(a, "Hear"), Bind(b, "Fail")), Bind(c, "Hear"));
    bool raised = false;
    try
    {
        Invoke(chain, 6);
    }
    catch (const Vorpex::ManagedException&)
    {
        raised = true;
    }
    EXPECT_TRUE(raised);
    // Read directly because Invoke returned nothing. The missing "c6" shows that the chain stopped
    // at b.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"a6", "b!"}));
}

TEST(MulticastDelegate, CombiningDifferentCallbackTypesRaises)
{
    Listener* a = NewListener("a");
    bool raised = false;
    try
    {
        // Both sides share the listener and the method, so only the callback type can cause the
        // exception.
        System::Delegate::Combine(Bind(a, "Hear"), Bind(a, "Hear", OtherCallback::VorpexClass()));
    }
    catch (const Vorpex::ManagedException& exception)
    {
        // Compares the exact class, so an exception of a derived class would not pass.
        raised = exception.GetException()->GetScriptingClass() == System::ArgumentException::VorpexClass();
    }
    EXPECT_TRUE(raised);
}

TEST(CoreLibraryCallbacks, AreFoundByNameWithDispose)
{
    Vorpex::ScriptingClass* multicast = ScriptingClassFromName(
        ScriptingCoreLibraryImage(), "System", "MulticastDelegate");
    ASSERT_NE(multicast, nullptr);
    EXPECT_TRUE(multicast->DerivesFrom(System::Delegate::VorpexClass()));
    // Ties the class found by name to the one NumberCallback was declared with.
    EXPECT_TRUE(NumberCallback::VorpexClass()->DerivesFrom(multicast));
    Vorpex::ScriptingClass* disposable =
        ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", "IDisposable");
    ASSERT_NE(disposable, nullptr);
    EXPECT_NE(disposable->FindMethod("Dispose", 0, 0), nullptr);
}
} // namespace
} // namespace Nuvra::VorpexTests
