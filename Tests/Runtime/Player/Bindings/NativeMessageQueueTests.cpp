// The native plug-ins' message queue: delivery order, the two console lines
// of a message nobody takes, messages queued during delivery, and the
// managed arguments the values become.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/NativeMessageQueue.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
using ScriptingTests::Record;

// A plug-in's receiver: records each message's text; "Forward" queues
// another message from inside delivery.
class PluginReceiver : public NuvraEngine::ScriptBehaviour
{
    // Registers the class with the managed runtime, so AddScript can attach it and messages can
    // find its methods by name.
    VORPEX_CLASS(PluginReceiver, NuvraEngine::ScriptBehaviour)
public:
    void OnPurchase(System::String* text) { Record("purchase [" + Utf8(text) + "]"); }
    void Forward(System::String* text)
    {
        Record("forward [" + Utf8(text) + "]");
        // Runs while DeliverQueuedMessages is still working through the queue, so this message
        // joins behind those already waiting.
        SendNativePluginMessage("Store", "OnPurchase", "forwarded");
    }
};

VORPEX_BEGIN_CLASS(PluginReceiver, "Tests", "PluginReceiver", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnPurchase)
    VORPEX_METHOD(Forward)
VORPEX_END_CLASS()

namespace
{
using Texts = std::vector<std::string>;

// Gives the fixture's game object the name the messages are addressed to and attaches the
// receiver, so "Store" with OnPurchase or Forward is a complete target.
class NativeMessages : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        m_GameObject->SetName("Store");
        AddScript(PluginReceiver::VorpexClass());
        ScriptingTests::Events().clear();
    }
    // Runs one delivery pass and returns what the receiver recorded during it, in order. Clearing
    // the events first keeps the results of an earlier pass out.
    static Texts Deliver()
    {
        ScriptingTests::Events().clear();
        DeliverQueuedMessages(GetNativeMessageQueue());
        Texts received;
        // Each event carries a prefix up to its first space, which is cut here: "<prefix> purchase
        // [first]" becomes "purchase [first]". An event without a space is kept whole, because
        // npos + 1 wraps round to 0.
        for (const std::string& event : ScriptingTests::Events())
            received.push_back(event.substr(event.find(' ') + 1));
        return received;
    }
};

TEST_F(NativeMessages, DeliveredInArrivalOrderAtTheNextDelivery)
{
    SendNativePluginMessage("Store", "OnPurchase", "first");
    // The path form with a leading slash reaches the same root object as the plain name.
    SendNativePluginMessage("/Store", "OnPurchase", "second");
    SendNativePluginMessage("Store", "OnPurchase", "");
    EXPECT_EQ(GetNativeMessageQueue().GetCount(), 3u);
    // The empty text arrives as an empty managed string: a null would be recorded as "purchase
    // [<null>]".
    EXPECT_EQ(Deliver(), (Texts{"purchase [first]", "purchase [second]", "purchase []"}));
    EXPECT_EQ(GetNativeMessageQueue().GetCount(), 0u);
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(NativeMessages, MessageQueuedDuringDeliveryArrivesInTheSamePass)
{
    SendNativePluginMessage("Store", "Forward", "a");
    SendNativePluginMessage("Store", "OnPurchase", "b");
    // "b" is already waiting when Forward queues its message, so "forwarded" comes third. The pass
    // goes on until the queue is empty and does not stop at the two messages it started with.
    EXPECT_EQ(Deliver(), (Texts{"forward [a]", "purchase [b]", "purchase [forwarded]"}));
    EXPECT_EQ(GetNativeMessageQueue().GetCount(), 0u);
}

TEST_F(NativeMessages, UnknownObjectAndMissingReceiverAreReportedOnceAndDropped)
{
    SendNativePluginMessage("Bank", "OnPurchase", "x");
    SendNativePluginMessage("Store", "OnRefund", "y");
    SendNativePluginMessage("", "OnPurchase", "z");
    // Capturing starts after the three sends, so the lines compared below come from the delivery
    // itself.
    ConsoleCapture console;
    EXPECT_TRUE(Deliver().empty());
    // One line for each message, in arrival order. The empty object name leaves two spaces in a
    // row in the third line.
    const Texts expected{"SendMessage: object Bank not found!",
                         "SendMessage: object Store does not have receiver for function OnRefund!",
                         "SendMessage: object  not found!"};
    EXPECT_EQ(console.Lines(), expected);
    // Forgets the three lines, so that a line printed by the second delivery would show up on its
    // own.
    console.Clear();
    Deliver();
    EXPECT_TRUE(console.Lines().empty()) << "dropped, not retried";

    // An inactive game object is found but receives nothing.
    m_GameObject->Deactivate(kNormalDeactivate);
    SendNativePluginMessage("Store", "OnPurchase", "w");
    EXPECT_TRUE(Deliver().empty());
    // The line names a missing receiver and not a missing object, which shows that the lookup by
    // name still finds the inactive object.
    EXPECT_EQ(console.Lines(), (Texts{"SendMessage: object Store does not have receiver for function OnPurchase!"}));
}

TEST_F(NativeMessages, ValuesBecomeManagedArgumentsWithNestingCutAtTenLevels)
{
    MessageValue integer;
    integer.m_Type = kMessageValueInt;
    integer.m_Int = 42;
    System::Object* boxed = MessageValueToScriptingObject(integer);
    ASSERT_NE(boxed, nullptr);
    // Unboxing gives a pointer to the value inside the box, so the cast holds only while integers
    // are boxed as 32-bit.
    EXPECT_EQ(*static_cast<int32_t*>(Vorpex::UnboxValue(boxed)), 42);

    System::Object* empty = MessageValueToScriptingObject(MessageValue::FromString(""));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Utf8(static_cast<System::String*>(empty)), "");
    // A default-constructed value carries nothing and becomes a null argument, unlike the empty
    // text above, which becomes a real string.
    EXPECT_EQ(MessageValueToScriptingObject(MessageValue{}), nullptr);

    // Eleven arrays, each holding the next; a float at the bottom.
    MessageValue nested;
    nested.m_Type = kMessageValueFloat;
    nested.m_Float = 1.5f;
    // Wraps from the inside out: push_back copies the value built so far before nested is replaced
    // by its new holder. After the first round nested is an array holding the float, after the
    // eleventh the outermost of eleven arrays.
    for (int level = 0; level < 11; ++level)
    {
        MessageValue outer;
        outer.m_Type = kMessageValueArray;
        outer.m_Array.push_back(nested);
        nested = outer;
    }
    System::Object* current = MessageValueToScriptingObject(nested);
    int levels = 0;
    // Walks inwards through element 0 until it meets null. The tenth array's only element is null,
    // so the loop ends with levels at 10. The cast relies on that cut: the float below the
    // eleventh array is never reached, and each object visited is an array.
    while (current != nullptr)
    {
        auto* array = static_cast<System::ArrayOf<System::Object*>*>(current);
        ASSERT_EQ(array->GetLength(), 1);
        current = (*array)[0];
        ++levels;
    }
    EXPECT_EQ(levels, 10) << "the eleventh array arrives as null";
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
