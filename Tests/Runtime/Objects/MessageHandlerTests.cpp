#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::Testing
{
namespace
{
// Handlers that say which of them ran.
std::vector<std::string> s_Calls;
void HandlerOnCollider(Object&, int32_t, const MessageData&) { s_Calls.push_back("Collider"); }
void HandlerOnComponent(Object&, int32_t, const MessageData&) { s_Calls.push_back("Component"); }
void HandlerOnBoxCollider(Object&, int32_t, const MessageData&) { s_Calls.push_back("BoxCollider"); }
void GeneralHandler(Object&, int32_t, const MessageData&) { s_Calls.push_back("General"); }
bool AlwaysCan(Object&, int32_t, const MessageData&) { return true; }

// The fake of the scripting bridge's general handler: a disabled script
// component skips what the message's options say.
void ScriptGeneralHandler(Object& receiver, int32_t messageID, const MessageData& data)
{
    auto& script = static_cast<FakeScriptComponent&>(receiver);
    if (ShouldScriptComponentReceiveMessage(messageID, script.m_Enabled))
        RecordMessage(receiver, messageID, data);
}
bool ScriptCanHandle(Object&, int32_t, const MessageData&) { return true; }

bool Handles(int32_t classID, const MessageIdentifier& message)
{
    return GetMessageHandler().HasMessageCallback(classID, message.m_MessageID);
}

TEST(MessageIdentifiers, AreNumberedInByteOrderOfTheirNames)
{
    MessageTableScope table(nullptr);
    struct Case
    {
        const MessageIdentifier& m_Message;
        int32_t m_ID;
    };
    const Case cases[] = {
        {kForceRecreateCollider, 0}, {kOnAnimatorIK, 1}, {kOnAnimatorMove, 2}, {kOnCollisionEnter, 17},
        {kOnCollisionEnter2D, 18},   {kOnUpdateCollider2D, 68}, {kOnWillRenderObject, 69}, {kOnDestroyedComponent, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.m_Message.m_MessageID, c.m_ID) << c.m_Message.m_Name;

    const MessageHandler& handler = GetMessageHandler();
    ASSERT_EQ(handler.GetMessageCount(), 70);
    // Every numbered identifier's ID names it back, and the IDs run 0..69 in name order.
    for (int32_t id = 0; id < handler.GetMessageCount(); ++id)
    {
        EXPECT_EQ(handler.GetMessageIDFromName(handler.GetMessageName(id)), id);
        if (id > 0)
        {
            EXPECT_LT(std::string(handler.GetMessageName(id - 1)), std::string(handler.GetMessageName(id)));
        }
    }
    EXPECT_EQ(handler.GetMessageIDFromName("OnDestroyedComponent"), -1);
    EXPECT_EQ(handler.GetMessageParameterType(kOnTransformChanged.m_MessageID), kMessageParameterInt);
}

TEST(MessageTable, DerivedClassesInheritTheNearestAncestorsHandler)
{
    s_Calls.clear();
    MessageTableScope table([] {
        RegisterMessageHandler(ClassIDs::Component, kOnLayersChanged, &HandlerOnComponent, kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::Collider, kOnLayersChanged, &HandlerOnCollider, kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::Component, kOnDidModifyMesh, &HandlerOnComponent, kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::BoxCollider, kOnDidModifyMesh, &HandlerOnBoxCollider, kMessageParameterNone);
    });
    RecordingCollider* collider = MakeObject<RecordingCollider>();
    RecordingComponent* plain = MakeObject<RecordingComponent>();
    const MessageHandler& handler = GetMessageHandler();

    // Collider is nearer to BoxCollider than Component; BoxCollider's own wins over both.
    handler.InvokeMessageHandler(ClassIDs::BoxCollider, *collider, kOnLayersChanged.m_MessageID, MessageData{});
    handler.InvokeMessageHandler(ClassIDs::BoxCollider, *collider, kOnDidModifyMesh.m_MessageID, MessageData{});
    handler.InvokeMessageHandler(ClassIDs::MeshFilter, *plain, kOnLayersChanged.m_MessageID, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Collider", "BoxCollider", "Component"}));

    EXPECT_TRUE(Handles(ClassIDs::SphereCollider, kOnLayersChanged)); // registered nothing itself
    EXPECT_TRUE(Handles(ClassIDs::Transform, kOnDidModifyMesh));
    EXPECT_FALSE(Handles(ClassIDs::GameObject, kOnLayersChanged)); // not a component
    EXPECT_FALSE(Handles(ClassIDs::BoxCollider, kOnTransformChanged));
    // Class IDs from data may be anything: out of range handles nothing.
    EXPECT_FALSE(handler.HasMessageCallback(-1, kOnLayersChanged.m_MessageID));
    EXPECT_FALSE(handler.HasMessageCallback(100000, kOnLayersChanged.m_MessageID));
    for (int32_t classID = 0; classID < handler.GetClassCount(); ++classID)
        EXPECT_FALSE(handler.HasMessageCallback(classID, kOnDestroyedComponent.m_MessageID));

    DestroySingleObject(collider);
    DestroySingleObject(plain);
}

TEST(MessageTable, HandlerWithAnotherParameterTypeLosesTheMessage)
{
    LogCapture log;
    MessageTableScope table([] {
        RegisterMessageHandler(ClassIDs::MeshFilter, kOnTransformChanged, &HandlerOnComponent, kMessageParameterFloat);
        // Type 0 states nothing and accepts the message whatever it carries.
        RegisterMessageHandler(ClassIDs::MeshFilter, kOnDidRemoveComponent, &HandlerOnComponent, kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::MeshFilter, kOnJointBreak, &HandlerOnComponent, kMessageParameterFloat);
    });
    EXPECT_FALSE(Handles(ClassIDs::MeshFilter, kOnTransformChanged));
    EXPECT_TRUE(Handles(ClassIDs::MeshFilter, kOnDidRemoveComponent));
    EXPECT_TRUE(Handles(ClassIDs::MeshFilter, kOnJointBreak));

    std::vector<std::string> errors;
    for (const LogCapture::Entry& entry : log.Entries())
        errors.push_back(entry.m_Message);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "The message: OnTransformChanged in the class with classID: 33 uses a parameter type that is "
                          "different from the message's parameter type: 100002 != 100000."}));
}

TEST(MessageTable, GeneralHandlerIsInheritedButItsCanHandleCheckIsNot)
{
    MessageTableScope table([] { RegisterGeneralMessageHandler(ClassIDs::Behaviour, &GeneralHandler, &AlwaysCan); });
    FakeScriptComponent* script = MakeObject<FakeScriptComponent>();
    const MessageHandler& handler = GetMessageHandler();

    EXPECT_TRUE(Handles(ClassIDs::ScriptBehaviour, kOnBecameVisible));
    EXPECT_FALSE(Handles(ClassIDs::ScriptBehaviour, kOnLayersChanged)); // not meant for scripts
    EXPECT_TRUE(handler.CanHandleMessage(*script, ClassIDs::Behaviour, kOnBecameVisible.m_MessageID));
    EXPECT_FALSE(handler.CanHandleMessage(*script, ClassIDs::ScriptBehaviour, kOnBecameVisible.m_MessageID));
    DestroySingleObject(script);
}

TEST(MessageTable, ScriptComponentHandlesExactlyTheMessagesForScripts)
{
    MessageTableScope table([] {
        RegisterGeneralMessageHandler(ClassIDs::ScriptBehaviour, &ScriptGeneralHandler, &ScriptCanHandle);
        // A native handler on an ancestor adds a message that scripts do not get otherwise.
        RegisterMessageHandler(ClassIDs::Component, kOnLayersChanged, &RecordMessage, kMessageParameterNone);
    });
    for (size_t i = 0; i < GetMessageIdentifierCount(); ++i)
    {
        const MessageIdentifier& message = GetMessageIdentifierAt(i);
        const bool expected = (message.m_Options & kMessageSendToScripts) != 0 || &message == &kOnLayersChanged;
        EXPECT_EQ(Handles(ClassIDs::ScriptBehaviour, message), expected) << message.m_Name;
    }
}

TEST(MessageTable, DisabledScriptComponentSkipsMessagesMarkedSo)
{
    MessageTableScope table(
        [] { RegisterGeneralMessageHandler(ClassIDs::ScriptBehaviour, &ScriptGeneralHandler, &ScriptCanHandle); });
    FakeScriptComponent* script = MakeObject<FakeScriptComponent>();
    GameObject* gameObject = MakeGameObject("Scripted", {script}, false);
    script->m_Enabled = false;

    gameObject->SendMessageAny(kOnWillRenderObject, MessageData{});
    gameObject->SendMessageAny(kOnBecameVisible, MessageData{});
    script->m_Enabled = true;
    gameObject->SendMessageAny(kOnWillRenderObject, MessageData{});

    ASSERT_EQ(g_ComponentEvents.size(), 2u);
    EXPECT_EQ(g_ComponentEvents[0].m_What, "OnBecameVisible");
    EXPECT_EQ(g_ComponentEvents[1].m_What, "OnWillRenderObject");
    DestroyGameObject(gameObject);
}
// Removes the game object's second component from inside a send.
GameObject* s_Sender = nullptr;
void RemoveSecondComponent(Object&, int32_t, const MessageData&)
{
    s_Calls.push_back("Remover");
    if (s_Sender->GetComponentCount() > 1)
        s_Sender->RemoveComponentAtIndex(1);
}

TEST(MessageTable, ASendCallsWhatTheTableHoldsSinceItsLastBuild)
{
    s_Calls.clear();
    MessageTableScope table([] {
        RegisterMessageHandler(ClassIDs::Component, kOnLayersChanged, &HandlerOnComponent, kMessageParameterNone);
    });
    RecordingComponent* plain = MakeObject<RecordingComponent>();
    RecordingCollider* collider = MakeObject<RecordingCollider>();
    GameObject* gameObject = MakeGameObject("Receiver", {plain, collider}, false);
    gameObject->SendMessageAny(kOnLayersChanged, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Component", "Component"}));

    // A build takes the handlers registered since the last one: the
    // collider's class gains its own, the plain class is left with none.
    s_Calls.clear();
    RegisterMessageHandler(ClassIDs::BoxCollider, kOnLayersChanged, &HandlerOnBoxCollider, kMessageParameterNone);
    BuildMessageTable();
    gameObject->SendMessageAny(kOnLayersChanged, MessageData{});
    SendMessageToObject(*plain, kOnLayersChanged, MessageData{});
    SendMessageToObject(*collider, kOnLayersChanged, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"BoxCollider", "BoxCollider"}));
    // Class IDs from data may be anything, message IDs may be unnumbered.
    const MessageHandler& handler = GetMessageHandler();
    EXPECT_EQ(handler.GetMessageCall(-1, kOnLayersChanged.m_MessageID), nullptr);
    EXPECT_EQ(handler.GetMessageCall(handler.GetClassCount(), kOnLayersChanged.m_MessageID), nullptr);
    EXPECT_EQ(handler.GetMessageCall(ClassIDs::BoxCollider, kOnDestroyedComponent.m_MessageID), nullptr);

    // A handler that removes a later component: the send does not reach it.
    s_Calls.clear();
    RegisterMessageHandler(ClassIDs::MeshFilter, kOnLayersChanged, &RemoveSecondComponent, kMessageParameterNone);
    BuildMessageTable();
    s_Sender = gameObject;
    gameObject->SendMessageAny(kOnLayersChanged, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Remover"}));
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
    s_Sender = nullptr;
    DestroyGameObject(gameObject);
    DestroySingleObject(collider);
}

// From inside a send: build the table again with a handler for the
// collider's class, or destroy it.
void RebuildWithColliderHandler(Object&, int32_t, const MessageData&)
{
    s_Calls.push_back("Rebuilder");
    RegisterMessageHandler(ClassIDs::BoxCollider, kOnLayersChanged, &HandlerOnBoxCollider, kMessageParameterNone);
    BuildMessageTable();
}
void DestroyTable(Object&, int32_t, const MessageData&)
{
    s_Calls.push_back("Destroyer");
    DestroyMessageHandler();
}

TEST(MessageTable, ASendSkipsWhatTheTableCannotServeAndFollowsATableChangedByAHandler)
{
    s_Calls.clear();
    MessageTableScope table([] {
        RegisterMessageHandler(ClassIDs::Component, kOnLayersChanged, &HandlerOnComponent, kMessageParameterNone);
    });
    RecordingComponent* first = MakeObject<RecordingComponent>();
    RecordingCollider* collider = MakeObject<RecordingCollider>();
    RecordingComponent* spare = MakeObject<RecordingComponent>();
    GameObject* gameObject = MakeGameObject("Receiver", {first, collider}, false);

    // Entries the table cannot serve are skipped, the rest still reached:
    // an emptied entry (a destroyed component) and class IDs from data
    // outside the table, below it and past its last row.
    GameObject::Container& entries = gameObject->GetComponentContainerInternal();
    for (int32_t classID : {-1, kClassLimit, 1 << 20})
    {
        ComponentPair stray;
        stray.m_ClassID = classID;
        stray.m_Component.Set(spare);
        entries.push_back(stray);
    }
    ComponentPair emptied;
    emptied.m_ClassID = ClassIDs::MeshFilter;
    entries.push_back(emptied);
    gameObject->SendMessageAny(kOnLayersChanged, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Component", "Component"}));
    entries.resize(2);

    // An unnumbered message reaches nobody.
    s_Calls.clear();
    MessageIdentifier unnumbered = kOnLayersChanged;
    unnumbered.m_MessageID = -1;
    gameObject->SendMessageAny(unnumbered, MessageData{});
    SendMessageToObject(*first, unnumbered, MessageData{});
    EXPECT_TRUE(s_Calls.empty());

    // A handler that builds the table again: the later component gets the
    // new build's handler within the same send.
    RegisterMessageHandler(ClassIDs::MeshFilter, kOnLayersChanged, &RebuildWithColliderHandler, kMessageParameterNone);
    BuildMessageTable();
    gameObject->SendMessageAny(kOnLayersChanged, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Rebuilder", "BoxCollider"}));

    // A handler that destroys the table: the rest of the send, and sends
    // after it, call nothing.
    s_Calls.clear();
    RegisterMessageHandler(ClassIDs::MeshFilter, kOnLayersChanged, &DestroyTable, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::BoxCollider, kOnLayersChanged, &HandlerOnBoxCollider, kMessageParameterNone);
    BuildMessageTable();
    gameObject->SendMessageAny(kOnLayersChanged, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Destroyer"}));
    EXPECT_FALSE(HaveMessageHandler());
    gameObject->SendMessageAny(kOnLayersChanged, MessageData{});
    SendMessageToObject(*collider, kOnLayersChanged, MessageData{});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Destroyer"}));

    DestroyGameObject(gameObject);
    DestroySingleObject(spare);
}
} // namespace
} // namespace Nuvra::Testing
