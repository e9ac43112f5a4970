// State machine behaviours as the engine sees them: the class derives from
// ScriptableObject and declares the fourteen hooks the animator finds by
// name and parameter list; a script class deriving from it is known to the
// script component as one (shared between animators with the attribute),
// and a behaviour asset of a controller that is not shared stays an inert
// template, while its per-animator clones and shared assets run.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
// Overrides none of the animator hooks. It registers ordinary script callbacks instead, so the
// events show whether the script component treats a behaviour as running or as inert.
class StepCounter : public NuvraEngine::StateMachineBehaviour
{
    VORPEX_CLASS(StepCounter, NuvraEngine::StateMachineBehaviour)
public:
    void Awake() { ScriptingTests::Record("Awake " + Name()); }
    void OnEnable() { ScriptingTests::Record("OnEnable " + Name()); }
    void Update() { ScriptingTests::Record("Update " + Name()); }
    std::string Name() const { return std::string(1, static_cast<char>(name)); }

    // Add() sets the letter after the component exists, so a callback that runs during AddScript
    // would record "?".
    int32_t name = '?';
};

// Inherits the callbacks and differs from its base by the attribute in its registration, so a
// difference in how the two run comes from that attribute.
class SharedStepCounter : public StepCounter
{
    VORPEX_CLASS(SharedStepCounter, StepCounter)
};
} // namespace Nuvra::Testing

// The callbacks have one overload each and are registered under their C++ names, so they need no
// cast to a member pointer type.
VORPEX_BEGIN_CLASS(Nuvra::Testing::StepCounter, "AnimationTests", "StepCounter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::SharedStepCounter, "AnimationTests", "SharedStepCounter",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::SharedBetweenAnimatorsAttribute)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
using NuvraEngine::StateMachineBehaviour;
using ScriptingTests::Events;
using Lines = std::vector<std::string>;

// Gives "Namespace.Class" for one parameter, or "?" when the type or its class cannot be found. A
// missing parameter then fails the comparison with a readable text instead of passing null to the
// name functions.
std::string ParameterClass(ScriptingMethodPtr method, int index)
{
    ScriptingTypePtr type = ScriptingMethodParameterType(method, index);
    ScriptingClassPtr klass = type != nullptr ? ScriptingTypeClass(type) : nullptr;
    return klass != nullptr ? std::string(ScriptingClassNamespace(klass)) + "." + ScriptingClassName(klass) : "?";
}

TEST(StateMachineBehaviourClass, DerivesFromScriptableObjectAndDeclaresBothFormsOfTheSevenHooks)
{
    ScriptingClassPtr klass = StateMachineBehaviour::VorpexClass();
    EXPECT_TRUE(ScriptingClassDerivesFrom(klass, NuvraEngine::ScriptableObject::VorpexClass()));
    const char* stateHooks[] = {"OnStateEnter", "OnStateUpdate", "OnStateExit", "OnStateMove", "OnStateIK"};
    for (const char* hook : stateHooks)
    {
        // For the state hooks three parameters are the plain form and four the one with the
        // playable, which comes last, at index 3.
        ScriptingMethodPtr plain = FindMethodInClass(klass, hook, 3, 1);
        ScriptingMethodPtr withPlayable = FindMethodInClass(klass, hook, 4, 1);
        ASSERT_NE(plain, nullptr) << hook;
        ASSERT_NE(withPlayable, nullptr) << hook;
        EXPECT_EQ(ParameterClass(plain, 0), "NuvraEngine.Animator") << hook;
        EXPECT_EQ(ParameterClass(plain, 1), "NuvraEngine.AnimatorStateInfo") << hook;
        EXPECT_EQ(ParameterClass(withPlayable, 3), "NuvraEngine.Experimental.Director.AnimatorControllerPlayable")
            << hook;
    }
    for (const char* hook : {"OnStateMachineEnter", "OnStateMachineExit"})
    {
        // The machine hooks take one parameter less, so here a count of three already means the
        // form with the playable, at index 2.
        ScriptingMethodPtr plain = FindMethodInClass(klass, hook, 2, 1);
        ScriptingMethodPtr withPlayable = FindMethodInClass(klass, hook, 3, 1);
        ASSERT_NE(plain, nullptr) << hook;
        ASSERT_NE(withPlayable, nullptr) << hook;
        EXPECT_EQ(ParameterClass(plain, 0), "NuvraEngine.Animator") << hook;
        EXPECT_EQ(ParameterClass(withPlayable, 2), "NuvraEngine.Experimental.Director.AnimatorControllerPlayable")
            << hook;
    }
    std::vector<ScriptingMethodPtr> methods;
    ScriptingClassGetMethods(klass, methods);
    int hooks = 0;
    // The prefix also matches the "OnStateMachine" names, so both groups are counted together.
    for (ScriptingMethodPtr method : methods)
        hooks += std::string(ScriptingMethodName(method)).rfind("OnState", 0) == 0 ? 1 : 0;
    // Five state hooks and two machine hooks in two forms each make (5 + 2) * 2 = 14. An
    // additional overload would pass the lookups above and be caught here.
    EXPECT_EQ(hooks, 14);
}

class StateMachineBehaviourComponents : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        BuildScriptingClassTables();
        m_GameObject->SetActive(true);
        Events().clear();
    }
    // AddScript gives an ordinary, non-persistent component. A test that needs a controller asset
    // passes it to MakePersistent afterwards.
    ScriptBehaviour* Add(ScriptingClassPtr klass, char name)
    {
        ScriptBehaviour* component = AddScript(klass);
        InstanceOf<StepCounter>(component)->name = name;
        return component;
    }
    // Turns the component into an asset of a controller, as loading one
    // makes it, and lets it join the managers again.
    static void MakePersistent(ScriptBehaviour& component)
    {
        // The flag is changed between disabling and enabling, because enabling is where the
        // component joins the managers. Setting it on an enabled component would leave the earlier
        // registration in place.
        component.SetEnabled(false);
        component.SetIsPersistent(true);
        component.SetEnabled(true);
    }
};

TEST_F(StateMachineBehaviourComponents, TheScriptCacheKnowsBehavioursAndTheSharedOnes)
{
    ScriptClassCache* plain = FindOrBuildScriptClassCache(StepCounter::VorpexClass(), nullptr);
    ScriptClassCache* shared = FindOrBuildScriptClassCache(SharedStepCounter::VorpexClass(), nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(shared, nullptr);
    // Holds a reference to each cache while it is examined; the releases at the end balance these
    // calls.
    plain->Retain();
    shared->Retain();
    EXPECT_TRUE(plain->IsStateMachineBehaviour());
    // The attribute sits on the derived class alone, so the base must not be reported as shared.
    EXPECT_FALSE(plain->IsSharedBetweenAnimators());
    EXPECT_TRUE(shared->IsStateMachineBehaviour());
    EXPECT_TRUE(shared->IsSharedBetweenAnimators());
    plain->Release();
    shared->Release();
}

TEST_F(StateMachineBehaviourComponents, ATemplateAssetStaysInertWhileClonesAndSharedAssetsRun)
{
    // Three cases side by side: "c" is not persistent, as a clone is, "t" is a persistent asset
    // without the attribute, and "s" is a persistent asset with it.
    Add(StepCounter::VorpexClass(), 'c');
    ScriptBehaviour* asset = Add(StepCounter::VorpexClass(), 't');
    ScriptBehaviour* shared = Add(SharedStepCounter::VorpexClass(), 's');
    MakePersistent(*asset);
    MakePersistent(*shared);
    // Adding the components and enabling them again may have recorded events, and the test is
    // about the frame that follows.
    Events().clear();
    RunFrame();
    // "t" is missing although it was enabled like "s", so being persistent and not shared is what
    // keeps it from updating.
    EXPECT_EQ(Events(), (Lines{"f1 update Update c", "f1 update Update s"}));
    // Takes the asset state back before the fixture tears down, so the components are again as
    // AddScript made them.
    asset->SetIsPersistent(false);
    shared->SetIsPersistent(false);
}
} // namespace
} // namespace Nuvra::Testing
