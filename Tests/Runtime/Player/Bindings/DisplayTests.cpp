// Display: the placeholder list scripts see before the engine reports its
// screens, the list rebuilt by name as the display manager does it, old
// display objects keeping their handles, the empty list, and the update
// callback's subscribers in order.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Platform/Display.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
using NuvraEngine::Display;

// A script's subscriber: records its name; "Fail" raises after recording.
class DisplayListener : public System::Object
{
    VORPEX_CLASS(DisplayListener, System::Object)
    void Heard();
    void Fail();

    const char* m_Name;
};

namespace
{
std::vector<std::string> s_Heard;
}

void DisplayListener::Heard()
{
    s_Heard.push_back(m_Name);
}

void DisplayListener::Fail()
{
    s_Heard.push_back(std::string(m_Name) + " fails");
    Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "subscriber failed");
}

VORPEX_BEGIN_CLASS(DisplayListener, "Tests", "DisplayListener", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Heard)
    VORPEX_METHOD(Fail)
VORPEX_END_CLASS()

namespace
{
System::ArrayOf<void*>* Handles(std::initializer_list<uintptr_t> values)
{
    System::ArrayOf<void*>* handles = Vorpex::NewArray<void*>(static_cast<int32_t>(values.size()));
    int32_t index = 0;
    for (uintptr_t value : values)
        (*handles)[index++] = reinterpret_cast<void*>(value);
    return handles;
}

// What the engine does: the static method found by name in the engine image.
std::string CallByName(const char* method, System::ArrayOf<void*>* handles = nullptr)
{
    ScriptingInvocation invocation("NuvraEngine.dll", "NuvraEngine", "Display", method);
    EXPECT_TRUE(invocation.HasMethod()) << method;
    if (handles != nullptr)
        invocation.m_Arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(handles));
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
    return exception != nullptr ? ScriptingClassName(ScriptingObjectClass(exception)) : std::string();
}

Display::DisplaysUpdatedHandler* Subscriber(const char* name, const char* method = "Heard")
{
    DisplayListener* listener = Vorpex::New<DisplayListener>();
    listener->m_Name = name;
    return static_cast<Display::DisplaysUpdatedHandler*>(
        Vorpex::NewDelegate(Display::DisplaysUpdatedHandler::VorpexClass(), listener,
                            DisplayListener::VorpexClass()->FindMethod(method, 0, 0)));
}

TEST(Display, StartsWithAPlaceholderAndIsRebuiltByNameWithNewObjects)
{
    // Before the engine reports anything: one display of handle 0, the main one.
    System::ArrayOf<Display*>* initial = Display::GetDisplayList();
    ASSERT_NE(initial, nullptr);
    ASSERT_EQ(initial->GetLength(), 1);
    Display* placeholder = (*initial)[0];
    EXPECT_EQ(placeholder->nativeHandle, nullptr);
    EXPECT_EQ(Display::GetMainDisplay(), placeholder);

    EXPECT_EQ(CallByName("RecreateDisplayList", Handles({0x1000, 0x2000})), "");
    System::ArrayOf<Display*>* two = Display::GetDisplayList();
    ASSERT_EQ(two->GetLength(), 2);
    EXPECT_EQ((*two)[0]->nativeHandle, reinterpret_cast<void*>(0x1000));
    EXPECT_EQ((*two)[1]->nativeHandle, reinterpret_cast<void*>(0x2000));
    EXPECT_EQ(Display::GetMainDisplay(), (*two)[0]);
    EXPECT_NE((*two)[0], placeholder);
    EXPECT_EQ(placeholder->nativeHandle, nullptr) << "an old display keeps its handle";

    // The same handles again still make new objects.
    Display* oldMain = Display::GetMainDisplay();
    EXPECT_EQ(CallByName("RecreateDisplayList", Handles({0x1000})), "");
    EXPECT_NE(Display::GetMainDisplay(), oldMain);
    EXPECT_EQ(oldMain->nativeHandle, reinterpret_cast<void*>(0x1000));
    EXPECT_EQ(Display::GetDisplayList()->GetLength(), 1);

    // An empty list is stored, then reading its first element fails; the
    // main display stays.
    Display* main = Display::GetMainDisplay();
    EXPECT_EQ(CallByName("RecreateDisplayList", Handles({})), "IndexOutOfRangeException");
    EXPECT_EQ(Display::GetDisplayList()->GetLength(), 0);
    EXPECT_EQ(Display::GetMainDisplay(), main);

    // No array at all is refused the same way, changing nothing.
    EXPECT_EQ(CallByName("RecreateDisplayList", Handles({0x3000})), "");
    Display* kept = Display::GetMainDisplay();
    ScriptingInvocation invocation("NuvraEngine.dll", "NuvraEngine", "Display", "RecreateDisplayList");
    invocation.m_Arguments.AddObject(nullptr);
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ScriptingClassName(ScriptingObjectClass(exception)), std::string("NullReferenceException"));
    EXPECT_EQ(Display::GetMainDisplay(), kept);
    EXPECT_EQ(Display::GetDisplayList()->GetLength(), 1);
}

TEST(Display, FireDisplaysUpdatedCallsEverySubscriberInOrderUntilOneFails)
{
    s_Heard.clear();
    Display::displaysUpdated = nullptr;
    EXPECT_EQ(CallByName("FireDisplaysUpdated"), "");
    EXPECT_TRUE(s_Heard.empty());

    Display::displaysUpdated = static_cast<Display::DisplaysUpdatedHandler*>(
        System::Delegate::Combine(Subscriber("first"), Subscriber("second")));
    EXPECT_EQ(CallByName("FireDisplaysUpdated"), "");
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"first", "second"}));

    s_Heard.clear();
    Display::displaysUpdated = static_cast<Display::DisplaysUpdatedHandler*>(System::Delegate::Combine(
        System::Delegate::Combine(Subscriber("first"), Subscriber("broken", "Fail")), Subscriber("third")));
    EXPECT_EQ(CallByName("FireDisplaysUpdated"), "InvalidOperationException");
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"first", "broken fails"}));
    Display::displaysUpdated = nullptr;
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
