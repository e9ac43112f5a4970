// The component rules with the bridge's services installed: a script's
// required components come from its attributes, and a family of scripts
// marked one-per-game-object admits one member.

#include "Runtime/Objects/AddComponentScripting.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptAsset.h"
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

class PhysicsBase : public ScriptBehaviour
{
    VORPEX_CLASS(PhysicsBase, ScriptBehaviour)
};
class Mover : public PhysicsBase
{
    VORPEX_CLASS(Mover, PhysicsBase)
};
class Weapon : public ScriptBehaviour
{
    VORPEX_CLASS(Weapon, ScriptBehaviour)
};
class Sword : public Weapon
{
    VORPEX_CLASS(Sword, Weapon)
};
class Bow : public Weapon
{
    VORPEX_CLASS(Bow, Weapon)
};
class AbstractTool : public ScriptBehaviour
{
    VORPEX_CLASS(AbstractTool, ScriptBehaviour)
};
VORPEX_BEGIN_CLASS(AbstractTool, "Tests", "AbstractTool", kTestImage, kTypeAttributePublic | kTypeAttributeAbstract)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(PhysicsBase, "Tests", "PhysicsBase", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(RequiredComponentsAttribute, Vorpex::TypeOf<ManagedRigidbody>())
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

// Script components come later: these services keep a stand-in script
// component's class and hand every other question to the bridge's services.
class StandInScriptComponents final : public ScriptComponentServices
{
public:
    StandInScriptComponents() : m_Bridge(&GetScriptComponentServices()) { SetScriptComponentServices(this); }
    ~StandInScriptComponents() override { SetScriptComponentServices(m_Bridge); }

    Object* FindScriptForClass(ScriptingClassPtr klass) override { return m_Bridge->FindScriptForClass(klass); }
    ScriptingClassPtr FindScriptClassByName(const char* name) override { return m_Bridge->FindScriptClassByName(name); }
    int32_t GetScriptValidityCode(Object& script) override { return m_Bridge->GetScriptValidityCode(script); }
    bool IsEditorScript(Object& script) override { return m_Bridge->IsEditorScript(script); }
    const char* GetScriptName(Object& script) override { return m_Bridge->GetScriptName(script); }
    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override
    {
        return m_Bridge->GetParentTypeDisallowingMultipleInclusion(klass);
    }
    void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& types) override
    {
        m_Bridge->GetRequiredComponents(klass, types);
    }
    bool IsSubclassOrSame(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        return m_Bridge->IsSubclassOrSame(klass, base);
    }
    const char* GetClassName(ScriptingClassPtr klass) override { return m_Bridge->GetClassName(klass); }
    const char* GetClassNamespace(ScriptingClassPtr klass) override { return m_Bridge->GetClassNamespace(klass); }
    ScriptingClassPtr GetManagedClassForClassID(int32_t classID) override
    {
        return m_Bridge->GetManagedClassForClassID(classID);
    }
    ScriptingClassPtr GetScriptClass(const Component& component) override
    {
        const auto* script = dynamic_cast<const StandInScriptBehaviour*>(&component);
        return script != nullptr ? script->m_ScriptClass : nullptr;
    }
    void SetScript(Component& component, Object& script) override
    {
        if (auto* asset = dynamic_cast<ScriptAsset*>(&script))
            SetScriptClass(component, asset->GetClass());
    }
    void SetScriptClass(Component& component, ScriptingClassPtr klass) override
    {
        if (auto* script = dynamic_cast<StandInScriptBehaviour*>(&component))
            script->m_ScriptClass = klass;
    }
    bool IsInDestruction(const Component&) override { return false; }

private:
    ScriptComponentServices* m_Bridge;
};

class ScriptComponentRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (ScriptingClassPtr klass : {AbstractTool::VorpexClass(), PhysicsBase::VorpexClass(), Mover::VorpexClass(), Weapon::VorpexClass(),
                                        Sword::VorpexClass(), Bow::VorpexClass()})
            ASSERT_NE(klass, nullptr);
        BuildMessageTable();
        m_GameObject = CreateGameObjectWithTransform("Hero");
    }
    void TearDown() override { DestroyGameObjectHierarchy(*m_GameObject); }

    ScriptManagerScope m_Manager;
    StandInScriptComponents m_Services;
    GameObject* m_GameObject = nullptr;
};

TEST_F(ScriptComponentRulesTest, AScriptWhoseBaseRequiresARigidbodyBringsItFirst)
{
    EngineString error;
    Component* mover = m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, Mover::VorpexClass(), &error);
    ASSERT_NE(mover, nullptr) << error;
    EXPECT_EQ(error, "");
    Component* rigidbody = m_GameObject->QueryComponentDerivedFrom(ClassIDs::Rigidbody);
    ASSERT_NE(rigidbody, nullptr);
    // The requirement was added before the script.
    EXPECT_EQ(m_GameObject->GetComponentCount(), 3);
    EXPECT_EQ(&m_GameObject->GetComponentAtIndex(1), rigidbody);
    EXPECT_EQ(&m_GameObject->GetComponentAtIndex(2), mover);
}

TEST_F(ScriptComponentRulesTest, ASecondMemberOfAOnePerGameObjectFamilyIsRefused)
{
    EngineString error;
    ASSERT_NE(m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, Sword::VorpexClass(), &error), nullptr) << error;
    LogCapture quiet;
    EXPECT_EQ(m_GameObject->AddComponent(ClassIDs::ScriptBehaviour, Bow::VorpexClass(), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Bow' to Hero because a 'Sword' is already added to the game object!\n"
                     "A GameObject can only contain one 'Weapon' component.");
}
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
    DestroySingleObject(script);
}
} // namespace
} // namespace Nuvra::ScriptingTests
