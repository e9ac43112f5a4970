// Script components over real managers and delayed calls: which lists a
// script joins, the order of Awake, OnEnable, Start and the per-frame calls,
// activation and enabling, components destroyed from their own callbacks,
// messages, destruction, scriptable-object kinds, missing and unusable
// scripts, cloning and the property binding.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/StackTrace.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviourPropertyBinding.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace Nuvra::ScriptingTests
{
namespace
{
using NuvraEngine::ScriptBehaviour;
using Enumerator = System::Collections::IEnumerator*;
using Events_ = std::vector<std::string>;

// What the next callbacks of the life-cycle scripts do besides recording.
bool g_DestroyInAwake = false;
bool g_ThrowInAwake = false;
bool g_DestroyGameObjectInOnDestroy = false;

void DestroyOwnComponent(NuvraEngine::Object* script)
{
    DestroyObjectChecked(NativeOf(script), false);
}

// Every life-cycle callback, recording.
class LifeProbe : public ScriptBehaviour
{
    VORPEX_CLASS(LifeProbe, ScriptBehaviour)
    void Awake()
    {
        Record("Awake");
        if (g_ThrowInAwake)
            Vorpex::RaiseException(System::Exception::VorpexClass(), "awake failed");
        if (g_DestroyInAwake)
            DestroyOwnComponent(this);
    }
    void OnEnable() { Record("OnEnable"); }
    void Start() { Record("Start"); }
    void OnDisable() { Record("OnDisable"); }
    void OnDestroy()
    {
        Record("OnDestroy");
        if (g_DestroyGameObjectInOnDestroy)
            DestroyObjectChecked(NativeOf(this)->GetGameObjectPtr(), false);
    }
};
// Update alone, and a Start to show when the component starts.
class UpdateOnly : public ScriptBehaviour
{
    VORPEX_CLASS(UpdateOnly, ScriptBehaviour)
    void Start() { Record("Start"); }
    void Update() { Record("Update"); }
};
// A Main and a Start that runs as a coroutine.
class CoroutineStarter : public ScriptBehaviour
{
    VORPEX_CLASS(CoroutineStarter, ScriptBehaviour)
    void Main() { Record("Main"); }
    Enumerator Start() { return StartSteps(); }
    Vorpex::ManagedEnumerator StartSteps()
    {
        Record("Start 1");
        co_yield nullptr;
        Record("Start 2");
    }
};
// Messages: one without argument that skips disabled receivers, one with a managed object.
class MessageProbe : public ScriptBehaviour
{
    VORPEX_CLASS(MessageProbe, ScriptBehaviour)
    void OnWillRenderObject() { Record("OnWillRenderObject"); }
    void OnBecameVisible() { Record("OnBecameVisible"); }
    void OnControllerColliderHit(Turret* hit) { Record(hit != nullptr ? "hit turret" : "hit null"); }
};
// A data script (script kind 1).
class DataProbe : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(DataProbe, NuvraEngine::ScriptableObject)
    void Awake() { Record("Awake"); }
    void OnEnable() { Record("OnEnable"); }
    void OnDisable() { Record("OnDisable"); }
    void OnDisableINTERNAL() { Record("OnDisableINTERNAL"); }
    void OnDestroy() { Record("OnDestroy"); }
};
// Its constructor records how deep the engine's constructor calls are, then raises.
class ConstructorProbe : public ScriptBehaviour
{
    VORPEX_CLASS(ConstructorProbe, ScriptBehaviour)
    void ManagedConstructor() override
    {
        ScriptBehaviour::ManagedConstructor();
        Record("depth " + std::to_string(GetScriptConstructorDepth()));
        Vorpex::RaiseException(System::Exception::VorpexClass(), "constructor failed");
    }
};
// Records its Update under its game object's name and runs the walk's
// next planned action once: the actions change other members mid-walk.
std::function<void(const std::string&)> g_OnUpdate;
class WalkProbe : public ScriptBehaviour
{
    VORPEX_CLASS(WalkProbe, ScriptBehaviour)
    void Update()
    {
        const std::string name = NativeOf(this)->GetGameObjectPtr()->GetName();
        Record("Update " + name);
        if (g_OnUpdate)
            g_OnUpdate(name);
    }
};
class AbstractProbe : public ScriptBehaviour
{
    VORPEX_CLASS(AbstractProbe, ScriptBehaviour)
    void Update() {}
};

VORPEX_BEGIN_CLASS(LifeProbe, "Tests", "LifeProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(UpdateOnly, "Tests", "UpdateOnly", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(CoroutineStarter, "Tests", "CoroutineStarter", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Main)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(MessageProbe, "Tests", "MessageProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnWillRenderObject)
    VORPEX_METHOD(OnBecameVisible)
    VORPEX_METHOD(OnControllerColliderHit)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(DataProbe, "Tests", "DataProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDisableINTERNAL)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ConstructorProbe, "Tests", "ConstructorProbe", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(WalkProbe, "Tests", "WalkProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(AbstractProbe, "Tests", "AbstractProbe", kTestImage, kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

class ScriptComponentTest : public ScriptFrameTest
{
protected:
    void TearDown() override
    {
        g_DestroyInAwake = false;
        g_ThrowInAwake = false;
        g_DestroyGameObjectInOnDestroy = false;
        g_OnUpdate = nullptr;
        ScriptFrameTest::TearDown();
    }

    // A script component made and attached as loading makes it (not through
    // the rules), then awoken after load.
    Nuvra::ScriptBehaviour* LoadScript(ScriptingClassPtr klass, bool enabled)
    {
        auto* component = static_cast<Nuvra::ScriptBehaviour*>(
            ProduceObject(ClassIDs::ScriptBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        component->SetClass(klass);
        component->SetEnabled(enabled);
        m_GameObject->AddComponentInternal(component);
        component->AwakeAfterLoad(kAwakeLoadedFromFile);
        return component;
    }
};

TEST_F(ScriptComponentTest, UpdateAloneJoinsOnlyTheUpdateListAndStartsBeforeItsFirstUpdate)
{
    Nuvra::ScriptBehaviour* component = AddScript(UpdateOnly::VorpexClass());
    ASSERT_NE(component, nullptr);
    // The fixed and late lists do not hold it: walking them starts nothing.
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_EQ(Events(), Events_{});
    // Reached before the queued start ran: Start first, once.
    GetBehaviourManager().Update();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"setup Start", "setup Update", "f1 update Update"}));
}

TEST_F(ScriptComponentTest, AWalkSkipsScriptsLeftInactiveOrDestroyedByEarlierOnesAndGoesOnAfterARaise)
{
    // Joined in the order a, b, c, d, e, f; b and c are children of parent.
    GameObject* parent = CreateGameObjectWithTransform("parent");
    std::map<std::string, GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
    {
        objects[name] = CreateGameObjectWithTransform(name);
        if (std::string(name) == "b" || std::string(name) == "c")
            objects[name]->GetTransform().SetParent(&parent->GetTransform());
    }
    std::map<std::string, Nuvra::ScriptBehaviour*> scripts;
    for (auto& [name, object] : objects)
        scripts[name] = AddScript(WalkProbe::VorpexClass(), object);
    RunFrame(); // the Starts
    Events().clear();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"f2 update Update a", "f2 update Update b", "f2 update Update c",
                                 "f2 update Update d", "f2 update Update e", "f2 update Update f"}));

    // a deactivates the parent of b and c and then raises; d destroys e's
    // object and disables f, both after it in the walk.
    const int32_t raiser = scripts["a"]->GetInstanceID();
    g_OnUpdate = [&](const std::string& name)
    {
        if (name == "a")
        {
            parent->SetActive(false);
            Vorpex::RaiseException(System::Exception::VorpexClass(), "update failed");
        }
        if (name == "d")
        {
            DestroyObjectChecked(objects["e"], false);
            objects.erase("e");
            scripts["f"]->SetEnabled(false);
        }
    };
    Events().clear();
    {
        LogCapture log;
        RunFrame();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].m_Message.find("update failed"), std::string::npos);
        EXPECT_EQ(log.Entries()[0].m_InstanceID, raiser);
        // The raise unwound a's frame off the shadow stack.
        EXPECT_EQ(Vorpex::GetStackDepth(), 0);
    }
    EXPECT_EQ(Events(), (Events_{"f3 update Update a", "f3 update Update d"}));

    // Back in the walk after a, d and those that stayed, in the order they
    // joined again.
    g_OnUpdate = nullptr;
    scripts["f"]->SetEnabled(true);
    parent->SetActive(true);
    Events().clear();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"f4 update Update a", "f4 update Update d", "f4 update Update f",
                                 "f4 update Update b", "f4 update Update c"}));

    for (auto& [name, object] : objects)
        if (name != "b" && name != "c")
            DestroyGameObjectHierarchy(*object);
    DestroyGameObjectHierarchy(*parent);
}

TEST_F(ScriptComponentTest, ALaterWalkStillSeesAChangedInstanceScriptOrGameObject)
{
    // After two frames each script's call runs straight from its slot; every
    // change below comes after that, between walks.
    std::map<std::string, GameObject*> objects;
    std::map<std::string, Nuvra::ScriptBehaviour*> scripts;
    for (const char* name : {"a", "b", "c", "d"})
    {
        objects[name] = CreateGameObjectWithTransform(name);
        scripts[name] = AddScript(WalkProbe::VorpexClass(), objects[name]);
    }
    RunFrame();
    RunFrame();
    Events().clear();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"f3 update Update a", "f3 update Update b", "f3 update Update c",
                                 "f3 update Update d"}));

    // One change a frame, so that each must be seen on its own. b is taken
    // off its game object while still in the list (its Update would read
    // the missing object).
    Nuvra::ScriptBehaviour* detached = scripts["b"];
    objects["b"]->RemoveComponentAtIndex(objects["b"]->GetComponentIndex(detached));
    Events().clear();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"f4 update Update a", "f4 update Update c", "f4 update Update d"}));
    // a loses its instance (a null reference).
    scripts["a"]->SetCachedScriptingObject(nullptr);
    Events().clear();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"f5 update Update c", "f5 update Update d"}));
    // c gets another script class: only its new script runs (it records no
    // name; the component had started, so no second Start).
    scripts["c"]->SetClass(UpdateOnly::VorpexClass());
    Events().clear();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"f6 update Update d", "f6 update Update"}));
    // d is destroyed.
    DestroyGameObjectHierarchy(*objects["d"]);
    objects.erase("d");
    Events().clear();
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"f7 update Update"}));

    DestroyObjectChecked(detached, false);
    for (auto& [name, object] : objects)
        DestroyGameObjectHierarchy(*object);
}

TEST_F(ScriptComponentTest, AScriptWithoutPerFrameMethodsStillAwakesEnablesAndStarts)
{
    ASSERT_NE(AddScript(LifeProbe::VorpexClass()), nullptr);
    EXPECT_EQ(Events(), (Events_{"setup Awake", "setup OnEnable"}));
    RunFrames(2);
    // The queued start runs at the first delayed-call point of the next frame.
    EXPECT_EQ(Events(), (Events_{"setup Awake", "setup OnEnable", "f1 start Start"}));
}

TEST_F(ScriptComponentTest, ActivityAndTheSwitchDecideAwakeAndOnEnable)
{
    // Enabled on an inactive game object: nothing until it becomes active.
    m_GameObject->SetActive(false);
    Nuvra::ScriptBehaviour* component = AddScript(LifeProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(Events(), Events_{});
    m_GameObject->SetActive(true);
    EXPECT_EQ(Events(), (Events_{"setup Awake", "setup OnEnable"}));

    // Disabled on an active one: Awake at load, no OnEnable.
    Events().clear();
    Nuvra::ScriptBehaviour* disabled = LoadScript(LifeProbe::VorpexClass(), false);
    EXPECT_TRUE(disabled->DidAwake());
    EXPECT_EQ(Events(), Events_{"setup Awake"});
}

TEST_F(ScriptComponentTest, MainRunsBeforeAStartThatRunsAsACoroutine)
{
    Nuvra::ScriptBehaviour* component = AddScript(CoroutineStarter::VorpexClass());
    ASSERT_NE(component, nullptr);
    RunFrames(2);
    EXPECT_EQ(Events(), (Events_{"f1 start Main", "f1 start Start 1", "f2 after-update Start 2"}));
    EXPECT_EQ(CountCoroutines(*component), 0);
}

TEST_F(ScriptComponentTest, DestroyedInsideAwakeStopsTheSequenceWithoutOnEnable)
{
    g_DestroyInAwake = true;
    EngineString error;
    m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, LifeProbe::VorpexClass(), &error);
    EXPECT_EQ(m_GameObject->QueryComponentExactClass(ClassIDs::ScriptBehaviour), nullptr);
    EXPECT_EQ(Events(), (Events_{"setup Awake", "setup OnDisable", "setup OnDestroy"}));
    RunFrame();
    EXPECT_EQ(Events().size(), 3u);
}

// Disabling runs OnDisable for a component that has awoken, even one whose Awake raised.
TEST_F(ScriptComponentTest, AnAwakeThatRaisesLeavesTheComponentDisabled)
{
    g_ThrowInAwake = true;
    LogCapture log;
    Nuvra::ScriptBehaviour* component = AddScript(LifeProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->GetEnabled());
    EXPECT_FALSE(component->IsAddedToManager());
    EXPECT_EQ(Events(), (Events_{"setup Awake", "setup OnDisable"}));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(log.Entries()[0].m_Message.find("awake failed"), std::string::npos);
}

TEST_F(ScriptComponentTest, MessagesReachTheirMethodsWithTheirArguments)
{
    Nuvra::ScriptBehaviour* component = AddScript(MessageProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    // Option bit 4: enabled components only; other messages reach disabled ones too.
    component->SetEnabled(false);
    m_GameObject->SendMessageAny(kOnWillRenderObject, MessageData{});
    m_GameObject->SendMessageAny(kOnBecameVisible, MessageData{});
    component->SetEnabled(true);
    m_GameObject->SendMessageAny(kOnWillRenderObject, MessageData{});
    EXPECT_EQ(Events(), (Events_{"setup OnBecameVisible", "setup OnWillRenderObject"}));

    // A managed object of the parameter's class is delivered; another is refused.
    Events().clear();
    ScriptingObjectPtr turret = ScriptingObjectNew(Turret::VorpexClass());
    m_GameObject->SendMessageAny(kOnControllerColliderHit, MessageData::FromManagedObject(turret));
    LogCapture log;
    ScriptingObjectPtr other = ScriptingObjectNew(SharedInFirst::VorpexClass());
    m_GameObject->SendMessageAny(kOnControllerColliderHit, MessageData::FromManagedObject(other));
    EXPECT_EQ(Events(), Events_{"setup hit turret"});
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "OnControllerColliderHit couldn't be called because the expected parameter Turret doesn't match "
              "Shared.");
    EXPECT_EQ(log.Entries()[0].m_InstanceID, component->GetInstanceID());
}

TEST_F(ScriptComponentTest, DestroyingTheGameObjectFromItsOwnOnDestroyIsRefused)
{
    Nuvra::ScriptBehaviour* component = AddScript(LifeProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    g_DestroyGameObjectInOnDestroy = true;
    LogCapture log;
    DestroyObjectChecked(component, false);
    bool reported = false;
    for (const LogCapture::Entry& entry : log.Entries())
        reported |= entry.m_Message == "DestroyImmediate should not be called on the same game object when "
                                       "destroying a ScriptBehaviour";
    EXPECT_TRUE(reported);
}

TEST_F(ScriptComponentTest, ADataScriptAwakesAndEnablesWhenLoadedAndDisablesWhenDestroyed)
{
    // Data scripts live outside game objects.
    auto* data = static_cast<Nuvra::ScriptBehaviour*>(
        ProduceObject(ClassIDs::ScriptBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    data->SetClass(DataProbe::VorpexClass());
    data->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(Events(), (Events_{"setup Awake", "setup OnEnable"}));
    Events().clear();
    DestroyObjectChecked(data, false);
    EXPECT_EQ(Events(), (Events_{"setup OnDisable", "setup OnDisableINTERNAL", "setup OnDestroy"}));
}

TEST_F(ScriptComponentTest, AnAbstractOrMissingScriptLeavesNoInstanceWithItsWarning)
{
    LogCapture log;
    auto* component = static_cast<Nuvra::ScriptBehaviour*>(
        ProduceObject(ClassIDs::ScriptBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    m_GameObject->AddComponentInternal(component);
    component->SetClass(AbstractProbe::VorpexClass());
    EXPECT_EQ(component->GetInstance(), nullptr);
    auto* missing = static_cast<Nuvra::ScriptBehaviour*>(
        ProduceObject(ClassIDs::ScriptBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    m_GameObject->AddComponentInternal(missing);
    missing->SetClass(nullptr);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "The class named 'Tests.AbstractProbe' is abstract. The script class can't be abstract!");
    EXPECT_EQ(entries[0].m_LogType, kLogTypeWarning);
    EXPECT_EQ(entries[1].m_Message, "The referenced script on this Behaviour (Game Object 'Hero') is missing!");
    EXPECT_EQ(entries[1].m_LogType, kLogTypeWarning);
}

TEST_F(ScriptComponentTest, AConstructorRunsBoundUnderTheCounterAndItsExceptionKeepsTheInstance)
{
    LogCapture log;
    Nuvra::ScriptBehaviour* component = AddScript(ConstructorProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(Events(), Events_{"setup depth 1"});
    EXPECT_EQ(GetScriptConstructorDepth(), 0);
    ASSERT_NE(component->GetInstance(), nullptr);
    EXPECT_EQ(GetCachedNativePointer(component->GetInstance()), component);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("constructor failed"), std::string::npos);
    EXPECT_EQ(log.Entries()[0].m_InstanceID, component->GetInstanceID());
}

TEST_F(ScriptComponentTest, ACloneRunsTheSameScriptClass)
{
    Nuvra::ScriptBehaviour* component = AddScript(LifeProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    Events().clear();
    Object* copy = CloneObject(*m_GameObject);
    ASSERT_NE(copy, nullptr);
    auto* clone = static_cast<GameObject*>(copy);
    auto* cloned = static_cast<Nuvra::ScriptBehaviour*>(clone->QueryComponentExactClass(ClassIDs::ScriptBehaviour));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, component);
    EXPECT_EQ(cloned->GetScriptClass(), LifeProbe::VorpexClass());
    ASSERT_NE(cloned->GetInstance(), nullptr);
    EXPECT_NE(cloned->GetInstance(), component->GetInstance());
    EXPECT_EQ(Events(), (Events_{"setup Awake", "setup OnEnable"}));
    DestroyGameObjectHierarchy(*clone);
}

TEST_F(ScriptComponentTest, ThePropertyBindingSwitchesTheComponentByTheCurveValue)
{
    Nuvra::ScriptBehaviour* component = AddScript(UpdateOnly::VorpexClass());
    ASSERT_NE(component, nullptr);
    const ScriptBehaviourPropertyBinding binding;
    const struct
    {
        float m_Value;
        bool m_Enabled;
    } cases[] = {{0.5f, true}, {0.0005f, false}, {-0.5f, true}, {0.0f, false}, {-0.0005f, false}};
    for (const auto& c : cases)
    {
        component->SetEnabled(!c.m_Enabled);
        binding.SetFloatValue(*component, c.m_Value);
        EXPECT_EQ(component->GetEnabled(), c.m_Enabled) << c.m_Value;
        EXPECT_EQ(binding.GetFloatValue(*component), c.m_Enabled ? 1.0f : 0.0f);
    }
    EXPECT_TRUE(binding.GenerateBinding("m_Enabled", false));
    EXPECT_FALSE(binding.GenerateBinding("m_Enabled", true));
    EXPECT_FALSE(binding.GenerateBinding("m_Speed", false));
    EXPECT_EQ(binding.GetBindingType(), 100001);
}
} // namespace
} // namespace Nuvra::ScriptingTests
