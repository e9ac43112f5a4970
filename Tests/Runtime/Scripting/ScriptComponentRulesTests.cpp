// The component rules with the bridge's services installed and real script
// components: a script's required components come from its attributes, a
// family of scripts marked one-per-game-object admits one member, and the
// added component runs its script class.

#include "Runtime/Objects/AddComponentScripting.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Platform/Vorpex/CustomAttributes.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::ScriptingTests
{
namespace
{
using namespace NuvraEngine;

// Adds script components to a game object through AddComponent and checks what the component rules
// add on their own, admit and refuse. The attributes under test sit on base classes, so the
// derived classes show whether the rules look up the inheritance chain. The fixture first obtains
// the script classes and then creates one game object, "Hero", which starts with its transform
// alone. The refusal tests compare the reason that AddComponent leaves in its error string.
class PhysicsBase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PhysicsBase, NuvraEngine::ScriptBehaviour)
};
class Mover : public PhysicsBase
{
    VORPEX_CLASS(Mover, PhysicsBase)
};
class Weapon : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Weapon, NuvraEngine::ScriptBehaviour)
};
class Sword : public Weapon
{
    VORPEX_CLASS(Sword, Weapon)
};
class Bow : public Weapon
{
    VORPEX_CLASS(Bow, Weapon)
};
class AbstractTool : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AbstractTool, NuvraEngine::ScriptBehaviour)
};
// What makes this class abstract is the flag in its type attributes; the C++ class itself has no
// pure virtual method. The validity code in the last test follows from this flag.
VORPEX_BEGIN_CLASS(AbstractTool, "Tests", "AbstractTool", kTestImage, kTypeAttributePublic | kTypeAttributeAbstract)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(PhysicsBase, "Tests", "PhysicsBase", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(RequiredComponentsAttribute, Vorpex::TypeOf<ManagedParticleSystem>())
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Mover, "Tests", "Mover", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Weapon, "Tests", "Weapon", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(OnePerGameObjectAttribute)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Sword, "Tests", "Sword", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Bow, "Tests", "Bow", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

class ScriptComponentRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (ScriptingClassPtr klass : {AbstractTool::VorpexClass(), PhysicsBase::VorpexClass(), Mover::VorpexClass(), Weapon::VorpexClass(),
                                        Sword::VorpexClass(), Bow::VorpexClass()})
            ASSERT_NE(klass, nullptr);
        m_GameObject = CreateGameObjectWithTransform("Hero");
    }
    void TearDown() override { DestroyGameObjectHierarchy(*m_GameObject); }

    // As a fixture member it is constructed before SetUp and destroyed after TearDown, so the game
    // object and its scripts live and die inside the manager's scope.
    ScriptManagerScope m_Manager;
    GameObject* m_GameObject = nullptr;
};

// Mover carries no attribute of its own: the requirement is declared on PhysicsBase. The expected
// count of 3 is the transform at index 0, the particle system at 1 and Mover at 2.
TEST_F(ScriptComponentRulesTest, AScriptWhoseBaseRequiresAnEngineComponentBringsItFirst)
{
    EngineString error;
    Component* mover = m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, Mover::VorpexClass(), &error);
    ASSERT_NE(mover, nullptr) << error;
    EXPECT_EQ(error, "");
    // The attribute names the managed class, while the lookup here goes by the native class ID.
    Component* rigidbody = m_GameObject->QueryComponentDerivedFrom(ClassIDs::ParticleSystem);
    ASSERT_NE(rigidbody, nullptr);
    // The requirement was added before the script.
    EXPECT_EQ(m_GameObject->GetComponentCount(), 3);
    EXPECT_EQ(&m_GameObject->GetComponentAtIndex(1), rigidbody);
    EXPECT_EQ(&m_GameObject->GetComponentAtIndex(2), mover);
    // A working script component: its class, its instance bound to it, awake.
    auto* script = static_cast<Nuvra::ScriptBehaviour*>(mover);
    EXPECT_EQ(script->GetScriptClass(), Mover::VorpexClass());
    ASSERT_NE(script->GetInstance(), nullptr);
    EXPECT_EQ(ScriptingObjectClass(script->GetInstance()), Mover::VorpexClass());
    // The link is checked in both directions: the component holds the instance, and the instance's
    // cached pointer leads back to the same component.
    EXPECT_EQ(GetCachedNativePointer(script->GetInstance()), script);
    EXPECT_TRUE(script->DidAwake());
}

// Neither Sword nor Bow is marked; they clash only because both derive from Weapon, which is. The
// message therefore names three classes: the refused one, the one already present and the marked
// base.
TEST_F(ScriptComponentRulesTest, ASecondMemberOfAOnePerGameObjectFamilyIsRefused)
{
    EngineString error;
    ASSERT_NE(m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, Sword::VorpexClass(), &error), nullptr) << error;
    LogCapture quiet;
    EXPECT_EQ(m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, Bow::VorpexClass(), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Bow' to Hero because a 'Sword' is already added to the game object!\n"
                     "A GameObject can only contain one 'Weapon' component.");
}
// The services are asked first, by class, by name and for the validity code, so a failure there
// can be told from one in AddComponent, which has to turn the same code into its text.
TEST_F(ScriptComponentRulesTest, AScriptThatCannotMakeInstancesIsRefusedWithItsReason)
{
    ScriptAsset* script = CreateScriptAssetForClass(AbstractTool::VorpexClass());
    ASSERT_NE(script, nullptr);
    ScriptComponentServices& services = GetScriptComponentServices();
    EXPECT_EQ(services.FindScriptForClass(AbstractTool::VorpexClass()), script);
    EXPECT_EQ(services.FindScriptClassByName("AbstractTool"), AbstractTool::VorpexClass());
    EXPECT_EQ(services.GetScriptValidityCode(*script), kScriptClassIsAbstract);

    EngineString error;
    LogCapture quiet;
    EXPECT_EQ(m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, AbstractTool::VorpexClass(), &error), nullptr);
    EXPECT_EQ(error, "Can't add script behaviour AbstractTool. The script class can't be abstract!");
    // The script asset is not part of the game object's hierarchy, so TearDown would not destroy
    // it.
    DestroySingleObject(script);
}
} // namespace
} // namespace Nuvra::ScriptingTests
