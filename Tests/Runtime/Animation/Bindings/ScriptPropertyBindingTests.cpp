// Property bindings of script components: float and bool fields found in
// the script's type tree inside its managed object, top-level references
// to engine objects, the kinds of curve each accepts, the script-enabled
// binding reached through the registry, and the legacy binder's look-up of
// a script field.

#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/LegacyCurveBinding.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
class AnimatedScript : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimatedScript, NuvraEngine::ScriptBehaviour)
    float speed;
    bool armed;
    NuvraEngine::Material* look;
    NuvraEngine::TextAsset* notes;
    AnimatedScript* partner;
};
} // namespace Nuvra::Testing

// In the one image the fixture opens, so its script asset resolves the class.
VORPEX_BEGIN_CLASS(Nuvra::Testing::AnimatedScript, "AnimationTests", "AnimatedScript", NuvraEngine::kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(armed, kFieldPublic)
    VORPEX_FIELD(look, kFieldPublic)
    VORPEX_FIELD(notes, kFieldPublic)
    VORPEX_FIELD(partner, kFieldPublic)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
class ScriptPropertyBinding : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        BuildScriptingClassTables();
        // Curves name the script by its asset, as stored components do.
        ASSERT_NE(CreateScriptAssetForClass(AnimatedScript::VorpexClass()), nullptr);
        m_Component = AddScript(AnimatedScript::VorpexClass());
        ASSERT_NE(m_Component->GetScriptInstanceID(), 0);
        m_GameObject->SetActive(true);
    }

    GenericBinding Make(const char* attribute, bool reference)
    {
        GenericBinding binding;
        PropertyBindingCache::Get()->CreateGenericBinding("", ClassIDs::ScriptBehaviour,
                                                          m_Component->GetScriptInstanceID(), attribute, reference,
                                                          binding);
        return binding;
    }
    int32_t BindFloat(const char* attribute, BoundProperty& bound)
    {
        return PropertyBindingCache::Get()->BindFloatProperty(Make(attribute, false), *m_GameObject->QueryTransform(),
                                                              bound);
    }
    int32_t BindReference(const char* attribute, BoundProperty& bound)
    {
        return PropertyBindingCache::Get()->BindReferenceProperty(Make(attribute, true),
                                                                  *m_GameObject->QueryTransform(), bound);
    }
    AnimatedScript& Instance() { return *InstanceOf<AnimatedScript>(m_Component); }

    ScriptBehaviour* m_Component = nullptr;
};

TEST_F(ScriptPropertyBinding, FloatAndBoolFieldsAreWrittenInsideTheManagedObject)
{
    BoundProperty speed;
    ASSERT_EQ(BindFloat("speed", speed), kFloatValueTypeID);
    EXPECT_EQ(speed.m_TargetObject, m_Component);
    EXPECT_EQ(speed.m_TargetPtr, &Instance().speed);
    EXPECT_TRUE(SetBoundFloatValue(speed, 2.5f));
    EXPECT_EQ(Instance().speed, 2.5f);

    BoundProperty armed;
    ASSERT_EQ(BindFloat("armed", armed), kBoolValueTypeID);
    SetBoundFloatValue(armed, 0.0011f);
    EXPECT_TRUE(Instance().armed);

    // A reference curve on a float field binds nothing and leaves the record cleared.
    BoundProperty wrongKind;
    EXPECT_EQ(BindReference("speed", wrongKind), kUnboundValueTypeID);
    EXPECT_EQ(wrongKind.m_BindType, BoundProperty::kBindUnbound);
    EXPECT_EQ(wrongKind.m_TargetPtr, nullptr);
    EXPECT_EQ(wrongKind.m_TargetObject, nullptr);
    // And a float curve on a reference field.
    EXPECT_EQ(BindFloat("notes", wrongKind), kUnboundValueTypeID);

    // One layout per script class, dropped by the scripts' reload hook.
    EXPECT_EQ(PropertyBindingCache::Get()->GetScriptLayoutCount(), 1u);
    GetGlobalCallbacks().m_ModuleHook1.Invoke();
    EXPECT_EQ(PropertyBindingCache::Get()->GetScriptLayoutCount(), 0u);
}

TEST_F(ScriptPropertyBinding, TopLevelEngineReferencesBindButScriptComponentsDoNot)
{
    BoundProperty look;
    EXPECT_EQ(BindReference("look", look), ClassIDs::Material);
    BoundProperty partner;
    EXPECT_EQ(BindReference("partner", partner), kUnboundValueTypeID);

    BoundProperty notes;
    ASSERT_EQ(BindReference("notes", notes), ClassIDs::TextAsset);
    auto* text = static_cast<TextAsset*>(
        RegisterRuntimeObject(ProduceObject(ClassIDs::TextAsset, 0, kMemBaseObject, kCreateObjectDefault)));
    EXPECT_TRUE(SetBoundReferenceValue(notes, text->GetInstanceID()));
    EXPECT_NE(Instance().notes, nullptr);
    EXPECT_EQ(GetBoundReferenceValue(notes), text->GetInstanceID());
    EXPECT_FALSE(SetBoundReferenceValue(notes, text->GetInstanceID()));
    // Regression: an object of another class was stored into the typed field.
    EXPECT_FALSE(SetBoundReferenceValue(notes, m_GameObject->GetInstanceID()));
    EXPECT_EQ(GetBoundReferenceValue(notes), text->GetInstanceID());
    EXPECT_TRUE(SetBoundReferenceValue(notes, 0));
    EXPECT_EQ(Instance().notes, nullptr);
    DestroySingleObject(text);
}

TEST_F(ScriptPropertyBinding, TheEnabledStateGoesThroughTheScriptBinding)
{
    const GenericBinding enabled = Make("m_Enabled", false);
    ASSERT_EQ(enabled.customType, 24);
    BoundProperty bound;
    ASSERT_EQ(PropertyBindingCache::Get()->BindFloatProperty(enabled, *m_GameObject->QueryTransform(), bound),
              kBoolValueTypeID);
    SetBoundFloatValue(bound, 0.0f);
    EXPECT_FALSE(m_Component->GetEnabled());
    EXPECT_EQ(GetBoundFloatValue(bound), 0.0f);
    SetBoundFloatValue(bound, 1.0f);
    EXPECT_TRUE(m_Component->GetEnabled());
    // Reference curves of that name are not the binding's.
    EXPECT_EQ(Make("m_Enabled", true).customType, 0);
}

TEST_F(ScriptPropertyBinding, TheLegacyBinderFindsAScriptFloatInsideTheManagedObject)
{
    LegacyBindingMap map;
    LegacyBindingKey key;
    key.path = "";
    key.classID = ClassIDs::ScriptBehaviour;
    key.attribute = "speed";
    key.script = ResolveInstanceId(m_Component->GetScriptInstanceID());
    ComputeLegacyKeyHash(key);
    InsertLegacyKey(map, key);

    dynamic_array<LegacyBoundCurve> curves(kMemAnimation);
    dynamic_array<Transform*> animated(kMemAnimation);
    uint32_t parts = 0;
    BindLegacyCurves(*TypeTreeCache::Get(), map, *m_GameObject->QueryTransform(), curves, animated, parts);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].m_TargetType, kLegacyFloat);
    EXPECT_EQ(curves[0].m_TargetPtr, &Instance().speed);
    EXPECT_TRUE(SetLegacyFloatValue(curves[0], 4.0f));
    EXPECT_EQ(Instance().speed, 4.0f);
    // Script trees depend on the script and are never cached.
    EXPECT_EQ(TypeTreeCache::Get()->Find(ClassIDs::ScriptBehaviour), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
