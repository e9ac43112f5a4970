// Generic property binding: how a GenericBinding finds its value (game
// object activity, component fields through the class's type tree, custom
// bindings chosen by class derivation), the value rules of writes, and the
// faults a binding must survive (class IDs and custom types past the
// tables, a target destroyed after binding).

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Objects/AnimationBindingRegistry.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Runtime/Animation/PropertyBindings/PropertyBindingTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
constexpr int32_t kLightClassID = ClassIDs::Light;

class GenericPropertyBinding : public PropertyBindingHierarchy
{
protected:
    PropertyBindingCache& Cache() { return *PropertyBindingCache::Get(); }

    GenericBinding Make(const char* path, int32_t classID, const char* attribute, bool reference = false)
    {
        GenericBinding binding;
        Cache().CreateGenericBinding(path, classID, 0, attribute, reference, binding);
        return binding;
    }
    int32_t BindFloat(const char* path, int32_t classID, const char* attribute, BoundProperty& bound)
    {
        const GenericBinding binding = Make(path, classID, attribute);
        Transform* target = path[0] == '\0' ? &Root() : &Child();
        return Cache().BindFloatProperty(binding, *target, bound);
    }
};

TEST_F(GenericPropertyBinding, ActiveStateBindsOnChildrenButNeverOnTheRoot)
{
    BoundProperty onRoot;
    EXPECT_EQ(BindFloat("", ClassIDs::GameObject, "m_IsActive", onRoot), kUnboundValueTypeID);
    EXPECT_EQ(onRoot.m_BindType, BoundProperty::kBindUnbound);

    BoundProperty onChild;
    ASSERT_EQ(BindFloat("Child", ClassIDs::GameObject, "m_IsActive", onChild), kBoolValueTypeID);
    EXPECT_EQ(onChild.m_BindType, BoundProperty::kBindGameObjectActive);
    EXPECT_EQ(onChild.m_TargetObject, m_Child);

    // Other game-object attributes bind nothing.
    BoundProperty other;
    EXPECT_EQ(BindFloat("Child", ClassIDs::GameObject, "m_Layer", other), kUnboundValueTypeID);

    // Written values switch the game object's own flag by the 0.001 rule.
    m_Root->SetActive(true);
    EXPECT_FALSE(SetBoundFloatValue(onChild, 0.0005f));
    EXPECT_FALSE(m_Child->IsActive());
    EXPECT_EQ(GetBoundFloatValue(onChild), 0.0f);
    SetBoundFloatValue(onChild, -0.5f);
    EXPECT_TRUE(m_Child->IsActive());
}

TEST_F(GenericPropertyBinding, AnimatorFloatCurvesAnswerFloatWithoutATarget)
{
    BoundProperty bound;
    EXPECT_EQ(BindFloat("Child", ClassIDs::Animator, "Speed", bound), kFloatValueTypeID);
    EXPECT_EQ(bound.m_BindType, BoundProperty::kBindUnbound);
    EXPECT_EQ(bound.m_TargetObject, nullptr);
}

TEST_F(GenericPropertyBinding, ComponentFieldsBindByTypeAndMetaFlags)
{
    struct Case
    {
        const char* m_Attribute;
        int32_t m_ValueType;
        int32_t m_BindType;
    };
    const Case cases[] = {
        {"m_Intensity", kFloatValueTypeID, BoundProperty::kBindFloat},
        {"m_Flag", kBoolValueTypeID, BoundProperty::kBindBool},
        // A byte is a boolean only when its field says so.
        {"m_Byte", kUnboundValueTypeID, BoundProperty::kBindUnbound},
        {"m_ByteBool", kBoolValueTypeID, BoundProperty::kBindBool},
        // Not animatable, whatever its type.
        {"m_Locked", kUnboundValueTypeID, BoundProperty::kBindUnbound},
        // Nested fields by their dotted path.
        {"m_Shadows.m_Strength", kFloatValueTypeID, BoundProperty::kBindFloat},
        {"m_Shadows", kUnboundValueTypeID, BoundProperty::kBindUnbound},
        {"m_Missing", kUnboundValueTypeID, BoundProperty::kBindUnbound},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Attribute);
        BoundProperty bound;
        EXPECT_EQ(BindFloat("Child", kLightClassID, c.m_Attribute, bound), c.m_ValueType);
        EXPECT_EQ(bound.m_BindType, c.m_BindType);
    }

    // The bound address is the field itself.
    BoundProperty strength;
    BindFloat("Child", kLightClassID, "m_Shadows.m_Strength", strength);
    EXPECT_TRUE(SetBoundFloatValue(strength, 0.25f));
    EXPECT_EQ(Fields().m_Shadows.m_Strength, 0.25f);
    EXPECT_EQ(GetBoundFloatValue(strength), 0.25f);
    EXPECT_FALSE(SetBoundFloatValue(strength, 0.25f)); // unchanged
}

TEST_F(GenericPropertyBinding, BoolWritesUseTheThousandthRuleAndReportChanges)
{
    BoundProperty flag;
    ASSERT_EQ(BindFloat("Child", kLightClassID, "m_ByteBool", flag), kBoolValueTypeID);
    struct Case
    {
        float m_Value;
        uint8_t m_Stored;
        bool m_Changed;
    };
    const Case cases[] = {
        {0.001f, 0, false}, {0.0011f, 1, true}, {-0.0011f, 1, false}, {-0.001f, 0, true}, {1.0f, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Value);
        EXPECT_EQ(SetBoundFloatValue(flag, c.m_Value), c.m_Changed);
        EXPECT_EQ(Fields().m_ByteBool, c.m_Stored);
        EXPECT_EQ(GetBoundFloatValue(flag), static_cast<float>(c.m_Stored));
    }
}

TEST_F(GenericPropertyBinding, NaNWrittenToAFloatIsAChangeEveryTime)
{
    BoundProperty intensity;
    ASSERT_EQ(BindFloat("Child", kLightClassID, "m_Intensity", intensity), kFloatValueTypeID);
    const float nan = std::nanf("");
    EXPECT_TRUE(SetBoundFloatValue(intensity, nan));
    EXPECT_TRUE(SetBoundFloatValue(intensity, nan));
    EXPECT_TRUE(std::isnan(Fields().m_Intensity));
}

TEST_F(GenericPropertyBinding, EngineReferenceCurvesAndMissingComponentsBindNothing)
{
    BoundProperty bound;
    const GenericBinding reference = Make("Child", kLightClassID, "m_Intensity", true);
    EXPECT_EQ(Cache().BindReferenceProperty(reference, Child(), bound), kUnboundValueTypeID);
    EXPECT_EQ(bound.m_BindType, BoundProperty::kBindUnbound);
    // The root has no such component.
    EXPECT_EQ(BindFloat("", kLightClassID, "m_Intensity", bound), kUnboundValueTypeID);
}

// Regression: a class ID past the 327-slot layout table indexed beyond it.
TEST_F(GenericPropertyBinding, ClassIDsPastTheLayoutTableAreRefused)
{
    GenericBinding binding = Make("Child", kLightClassID, "m_Intensity");
    binding.classID = PropertyBindingCache::kClassLayoutCount;
    BoundProperty bound;
    EXPECT_EQ(Cache().BindFloatProperty(binding, Child(), bound), kUnboundValueTypeID);
    binding.classID = 0xFFFF;
    EXPECT_EQ(Cache().BindFloatProperty(binding, Child(), bound), kUnboundValueTypeID);
    EXPECT_EQ(bound.m_BindType, BoundProperty::kBindUnbound);
}

// Regression: writes through a field address outlived the component.
TEST_F(GenericPropertyBinding, ATargetDestroyedAfterBindingIsSkipped)
{
    BoundProperty intensity;
    BoundProperty active;
    ASSERT_EQ(BindFloat("Child", kLightClassID, "m_Intensity", intensity), kFloatValueTypeID);
    ASSERT_EQ(BindFloat("Child", ClassIDs::GameObject, "m_IsActive", active), kBoolValueTypeID);
    // Written once while alive, so the record has seen its target.
    EXPECT_TRUE(SetBoundFloatValue(intensity, 2.0f));
    DestroyObjectChecked(&Fields(), true);

    EXPECT_FALSE(IsBoundTargetAlive(intensity));
    EXPECT_FALSE(SetBoundFloatValue(intensity, 3.0f));
    EXPECT_EQ(GetBoundFloatValue(intensity), 0.0f);
    // The game object itself still lives.
    EXPECT_TRUE(IsBoundTargetAlive(active));
}

// --- Custom bindings ----------------------------------------------------------

// Records which attributes it was offered; accepts names starting with "probe.".
class ProbeBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundProperty&) const override { return m_Value; }
    void SetFloatValue(const BoundProperty&, float value) const override { m_Value = value; }
    void SetReferenceValue(const BoundProperty&, int32_t) const override {}
    int32_t GetReferenceValue(const BoundProperty&) const override { return 0; }
    bool BuildBindingFromAttribute(const char* attribute, bool, GenericBinding& binding) const override
    {
        m_Offered.push_back(attribute);
        if (std::strncmp(attribute, "probe.", 6) != 0)
            return false;
        binding.attribute = 77;
        return true;
    }
    int32_t BindToTarget(Object&, const GenericBinding& binding, BoundProperty& bound) const override
    {
        bound.m_TargetPtr = reinterpret_cast<void*>(static_cast<uintptr_t>(binding.attribute));
        return kFloatValueTypeID;
    }

    mutable std::vector<std::string> m_Offered;
    mutable float m_Value = 0.0f;
};

class CustomBindingRegistry : public GenericPropertyBinding
{
protected:
    void TearDown() override
    {
        for (ProbeBinding* probe : {&m_OnRenderer, &m_OnSkinned})
            GetAnimationBindingRegistry().UnregisterCustomBinding(probe);
        GenericPropertyBinding::TearDown();
    }

    // Free custom types below the engine's 20-25: a probe in an engine
    // slot would replace the renderers' own binding (20 holds the skinned
    // mesh renderer's blend shapes) and its removal would leave the slot
    // empty for the tests after it.
    static constexpr int32_t kRendererProbeType = 18;
    static constexpr int32_t kSkinnedProbeType = 17;
    ProbeBinding m_OnRenderer;
    ProbeBinding m_OnSkinned;
};

TEST_F(CustomBindingRegistry, CurvesOfDerivedClassesAreOfferedToTheBaseClassBindingOnly)
{
    ASSERT_TRUE(GetAnimationBindingRegistry().HasAnimationModule());
    GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::Renderer, kRendererProbeType, &m_OnRenderer);
    GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::SkinnedMeshRenderer, kSkinnedProbeType,
                                                        &m_OnSkinned);

    // A mesh renderer curve (class 23, derived from 25, not from 137).
    const GenericBinding binding = Make("Child", ClassIDs::MeshRenderer, "probe.value");
    EXPECT_EQ(binding.customType, kRendererProbeType);
    EXPECT_EQ(binding.attribute, 77u);
    EXPECT_EQ(m_OnRenderer.m_Offered, std::vector<std::string>{"probe.value"});
    EXPECT_TRUE(m_OnSkinned.m_Offered.empty());

    // Bound to the child's renderer, values go through the binding.
    BoundProperty bound;
    ASSERT_EQ(Cache().BindFloatProperty(binding, Child(), bound), kFloatValueTypeID);
    EXPECT_EQ(bound.m_BindType, kRendererProbeType);
    EXPECT_EQ(bound.m_TargetObject, &ChildRenderer());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bound.m_TargetPtr), 77u);
    EXPECT_FALSE(SetBoundFloatValue(bound, 4.0f)); // custom writes report no change
    EXPECT_EQ(GetBoundFloatValue(bound), 4.0f);

    // Without such a component on the target's game object, nothing binds.
    EXPECT_EQ(Cache().BindFloatProperty(binding, Root(), bound), kUnboundValueTypeID);
}

TEST_F(CustomBindingRegistry, TheModuleInterfaceRegistersIntoTheSameRegistry)
{
    AnimationModule::Initialize();
    GetMotivoAnimation()->RegisterCustomBinding(ClassIDs::Renderer, kRendererProbeType, &m_OnRenderer);
    GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::SkinnedMeshRenderer, kSkinnedProbeType, &m_OnSkinned);
    EXPECT_EQ(Cache().GetCustomBinding(kRendererProbeType), &m_OnRenderer);
    EXPECT_EQ(Cache().GetCustomBinding(kSkinnedProbeType), &m_OnSkinned);

    // A curve offered through the module's registration binds.
    const GenericBinding binding = Make("Child", ClassIDs::MeshRenderer, "probe.value");
    EXPECT_EQ(binding.customType, kRendererProbeType);
    BoundProperty bound;
    EXPECT_EQ(Cache().BindFloatProperty(binding, Child(), bound), kFloatValueTypeID);
    AnimationModule::Cleanup();
}

// Regression: custom types and class IDs indexed the fixed tables unchecked.
TEST_F(CustomBindingRegistry, RegistrationsOutsideTheTablesAreRefusedWithAnError)
{
    struct Case
    {
        int32_t m_ClassID;
        int32_t m_CustomType;
    };
    const Case cases[] = {{ClassIDs::Renderer, kCustomBindingTypeCount},
                          {ClassIDs::Renderer, -1},
                          {PropertyBindingCache::kClassLayoutCount, kRendererProbeType}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_ClassID * 100 + c.m_CustomType);
        LogCapture log;
        EXPECT_FALSE(GetAnimationBindingRegistry().RegisterCustomBinding(c.m_ClassID, c.m_CustomType, &m_OnRenderer));
        ASSERT_EQ(log.Entries().size(), 1u);
    }
    EXPECT_EQ(Make("Child", ClassIDs::MeshRenderer, "probe.value").customType, 0);
}

// Records what is registered with it.
class RecordingRegistry final : public AnimationBindingRegistry
{
public:
    bool HasAnimationModule() const override { return true; }
    bool RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override
    {
        m_Registered.push_back({classID, customType, binding});
        return true;
    }
    void UnregisterCustomBinding(IAnimationBinding*) override {}

    struct Entry
    {
        int32_t m_ClassID;
        int32_t m_CustomType;
        IAnimationBinding* m_Binding;
    };
    std::vector<Entry> m_Registered;
};

TEST(AnimationBindingRegistrySlot, RegistrationsBeforeTheModuleAreKeptAndHandedOver)
{
    // Back to the default slot, as before the animation module starts.
    AnimationBindingRegistry* module = SetAnimationBindingRegistry(nullptr);
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(GetAnimationBindingRegistry().HasAnimationModule());

    ProbeBinding early;
    ProbeBinding withdrawn;
    EXPECT_TRUE(GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::Renderer, 18, &early));
    EXPECT_TRUE(GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::Renderer, 19, &withdrawn));
    GetAnimationBindingRegistry().UnregisterCustomBinding(&withdrawn);
    {
        LogCapture log;
        EXPECT_FALSE(GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::Renderer, 26, &early));
        EXPECT_EQ(log.Entries().size(), 1u);
    }

    RecordingRegistry recording;
    SetAnimationBindingRegistry(&recording);
    ASSERT_EQ(recording.m_Registered.size(), 1u);
    EXPECT_EQ(recording.m_Registered[0].m_ClassID, ClassIDs::Renderer);
    EXPECT_EQ(recording.m_Registered[0].m_CustomType, 18);
    EXPECT_EQ(recording.m_Registered[0].m_Binding, &early);

    // Handed over once: a later installation receives nothing kept.
    RecordingRegistry later;
    SetAnimationBindingRegistry(&later);
    EXPECT_TRUE(later.m_Registered.empty());
    SetAnimationBindingRegistry(module);
}
} // namespace
} // namespace Nuvra::Testing
