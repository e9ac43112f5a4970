// The renderer's custom bindings as clips reach them: material slots by
// object-reference curves, material properties by float curves written into
// the renderer's own property sheet and read back through it or, failing
// that, through its materials.

#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/RendererAnimationBindings.h"
#include "Runtime/Objects/GIModuleInterface.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Animation/PropertyBindings/PropertyBindingTestSupport.h"

#include <vector>

namespace Nuvra::Testing
{
namespace
{
class RendererAnimationBindings : public PropertyBindingHierarchy
{
protected:
    void TearDown() override
    {
        // Materials are tracked by instance ID rather than by pointer, so one that a test has
        // destroyed itself is skipped here. They go before the base class takes down the hierarchy
        // whose renderer refers to them.
        for (int32_t id : m_Materials)
        {
            if (Object* material = GetObjectIDMap().Find(id))
                DestroySingleObject(material);
        }
        PropertyBindingHierarchy::TearDown();
    }

    Material* MakeMaterial()
    {
        // The material is registered before its ID is read, since TearDown finds it again through
        // the ID map and the renderer's slots are also filled by ID.
        Material* material = static_cast<Material*>(Material::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(material);
        m_Materials.push_back(material->GetInstanceID());
        return material;
    }

    // Asks the cache for a binding on the child's MeshRenderer. A refused attribute is not
    // reported as an error here: the binding comes back with customType 0, and that is what the
    // tests look at.
    GenericBinding Make(const char* attribute, bool reference)
    {
        GenericBinding binding;
        PropertyBindingCache::Get()->CreateGenericBinding("Child", ClassIDs::MeshRenderer, 0, attribute, reference,
                                                          binding);
        return binding;
    }

    std::vector<int32_t> m_Materials;
};

TEST_F(RendererAnimationBindings, MaterialSlotsBindOnlyAsReferenceCurves)
{
    // The same slot name is refused as a float curve, and a reference curve is refused when its
    // index is negative or its bracket is not closed.
    const GenericBinding asFloat = Make("m_Materials.Array.data[2]", false);
    EXPECT_EQ(asFloat.customType, 0);
    const GenericBinding negative = Make("m_Materials.Array.data[-1]", true);
    EXPECT_EQ(negative.customType, 0);
    const GenericBinding unclosed = Make("m_Materials.Array.data[2", true);
    EXPECT_EQ(unclosed.customType, 0);

    const GenericBinding slot = Make("m_Materials.Array.data[2]", true);
    ASSERT_EQ(slot.customType, RendererAnimationBinding::kCustomType);
    // The slot index travels in the attribute itself, so "data[2]" gives 2 and not a hash of the
    // name.
    EXPECT_EQ(slot.attribute, 2u);
    BoundProperty bound;
    ASSERT_EQ(PropertyBindingCache::Get()->BindReferenceProperty(slot, Child(), bound), ClassIDs::Material);
    // For this binding the target pointer is no address. It carries the slot number, so it must be
    // read as an integer and not dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(bound.m_TargetPtr), 2);

    // Two slots: slot 2 is ignored on write and reads as none.
    Renderer& renderer = ChildRenderer();
    renderer.SetMaterialCount(2);
    Material* material = MakeMaterial();
    // With two slots the valid indices are 0 and 1. The write through index 2 must neither grow
    // the array nor fail, and the count below stays 2.
    SetBoundReferenceValue(bound, material->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialCount(), 2);
    EXPECT_EQ(GetBoundReferenceValue(bound), 0);

    // The binding made while there were two slots is used again without binding anew. The slot
    // count is therefore checked at each read or write, not fixed when the property is bound.
    renderer.SetMaterialCount(3);
    SetBoundReferenceValue(bound, material->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(2).GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(GetBoundReferenceValue(bound), material->GetInstanceID());
}

TEST_F(RendererAnimationBindings, MaterialPropertyNamesPackComponentAndKind)
{
    // One attribute name and what it should decode to. In rows that are not accepted the component
    // and kind are fillers, because the loop moves on before comparing them.
    struct Case
    {
        const char* m_Attribute;
        bool m_Accepted;
        int m_Component;
        MaterialPropertyKey::Kind m_Kind;
    };
    // The letter after the last dot picks both the component and the kind: "_Color.a" is component
    // 3 of a colour, "_MainTex_ST.w" component 3 of a vector, and a name with no suffix is a float
    // with component 0. Refused are an unknown letter, two letters, a dot with nothing after it,
    // and a prefix other than "material.".
    const Case cases[] = {
        {"material._Color.a", true, 3, MaterialPropertyKey::kColor},
        {"material._Color.g", true, 1, MaterialPropertyKey::kColor},
        {"material._MainTex_ST.x", true, 0, MaterialPropertyKey::kVector},
        {"material._MainTex_ST.w", true, 3, MaterialPropertyKey::kVector},
        {"material._Glossiness", true, 0, MaterialPropertyKey::kFloat},
        {"material._Color.q", false, 0, MaterialPropertyKey::kFloat},
        {"material._Color.ab", false, 0, MaterialPropertyKey::kFloat},
        {"material._Color.", false, 0, MaterialPropertyKey::kFloat},
        {"materials._Color.r", false, 0, MaterialPropertyKey::kFloat},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Attribute);
        const GenericBinding binding = Make(c.m_Attribute, false);
        if (!c.m_Accepted)
        {
            EXPECT_EQ(binding.customType, 0);
            continue;
        }
        // An assertion rather than an expectation, as the attribute can be unpacked as a material
        // key only if the binding has this custom type.
        ASSERT_EQ(binding.customType, RendererMaterialAnimationBinding::kCustomType);
        EXPECT_EQ(MaterialPropertyKey::Component(binding.attribute), c.m_Component);
        EXPECT_EQ(MaterialPropertyKey::GetKind(binding.attribute), c.m_Kind);
    }
    // Reference curves are never material properties.
    EXPECT_EQ(Make("material._Color.a", true).customType, 0);
}

TEST_F(RendererAnimationBindings, PropertyWritesGoToTheRenderersOwnSheetNeverToItsMaterials)
{
    Renderer& renderer = ChildRenderer();
    Material* material = MakeMaterial();
    const int32_t color = GetShaderPropertyId("_Color");
    material->SetColor(color, ColorRGBA{0.1f, 0.2f, 0.3f, 0.4f});
    renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(material->GetInstanceID(), 0);
    // The renderer starts with no sheet of its own; the first write below is what creates it. The
    // reads before that depend on this.
    ASSERT_EQ(renderer.GetCustomProperties(), nullptr);

    BoundProperty green;
    ASSERT_EQ(PropertyBindingCache::Get()->BindFloatProperty(Make("material._Color.g", false), Child(), green),
              kFloatValueTypeID);
    // The target pointer again holds a packed value: the key's ID part is the shader property's
    // ID, with the component and kind packed beside it.
    EXPECT_EQ(MaterialPropertyKey::ID(reinterpret_cast<uintptr_t>(green.m_TargetPtr)),
              static_cast<uint32_t>(color));
    // Without its own sheet the renderer reads through its material.
    EXPECT_FLOAT_EQ(GetBoundFloatValue(green), 0.2f);

    BoundProperty red;
    PropertyBindingCache::Get()->BindFloatProperty(Make("material._Color.r", false), Child(), red);
    SetBoundFloatValue(red, 0.75f);
    // The sheet is fetched only after the write, because before it there was none.
    const ShaderPropertySheet* sheet = renderer.GetCustomProperties();
    ASSERT_NE(sheet, nullptr);
    const int32_t entry = sheet->FindEntry(kShaderPropVector, color);
    ASSERT_GE(entry, 0);
    const Vector4f value = sheet->GetVectorAt(entry);
    // The new entry starts from zero and not from the material's colour. Writing 0.75 to red over
    // a material of (0.1, 0.2, 0.3, 0.4) gives (0.75, 0, 0, 0).
    EXPECT_EQ(value, Vector4f(0.75f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(material->GetColor(color), (ColorRGBA{0.1f, 0.2f, 0.3f, 0.4f}));
    // Now the sheet answers, for the component written and the others.
    EXPECT_FLOAT_EQ(GetBoundFloatValue(red), 0.75f);
    // Green read 0.2 from the material a moment ago and reads 0 now. Once the sheet has an entry
    // for the property it answers for all four components, so a clip that animates one component
    // also hides the material's other three.
    EXPECT_FLOAT_EQ(GetBoundFloatValue(green), 0.0f);

    // Float properties likewise, and a property nobody has reads 0.
    BoundProperty glossiness;
    // Neither the sheet nor the material has this property yet, so the read falls through both and
    // ends at 0.
    PropertyBindingCache::Get()->BindFloatProperty(Make("material._Glossiness", false), Child(), glossiness);
    EXPECT_FLOAT_EQ(GetBoundFloatValue(glossiness), 0.0f);
    SetBoundFloatValue(glossiness, 0.5f);
    EXPECT_FLOAT_EQ(GetBoundFloatValue(glossiness), 0.5f);
    // The write made an entry in the sheet alone; the shared material has not gained the property.
    EXPECT_FALSE(material->HasProperty(GetShaderPropertyId("_Glossiness")));
}

// The GI runtime as the binding sees it through its slot: every emissive
// colour it is handed.
class RecordingGIRuntime final : public IGIRuntimeHooks
{
public:
    bool UpdateEmissiveColor(int32_t rendererInstanceID, const ColorRGBA& color) override
    {
        // Calls are recorded in order and not merged, so a test can tell one notification from
        // two.
        m_Calls.push_back({rendererInstanceID, color});
        return true;
    }
    void DrawGIPreview() override {}
    struct Call
    {
        int32_t m_Renderer;
        ColorRGBA m_Color;
    };
    std::vector<Call> m_Calls;
};

TEST_F(RendererAnimationBindings, AnimatedEmissionOfARealtimeLightmappedRendererReachesTheGIRuntime)
{
    struct Case
    {
        const char* m_Attribute;
        int32_t m_RealtimeIndex;
        bool m_Reaches;
    };
    // The indices sit on both sides of the limit: 0xFFFD is the last value here that still reaches
    // the GI runtime, while 0xFFFE and 0xFFFF do not. The last two rows keep a valid index and
    // change the property instead, which shows that the name must match _EmissionColor exactly.
    const Case cases[] = {
        {"material._EmissionColor.g", 0, true},
        {"material._EmissionColor.g", 0xFFFD, true},
        {"material._EmissionColor.g", 0xFFFE, false}, // no atlas of its own
        {"material._EmissionColor.g", -1, false},     // stored as 0xFFFF: no realtime lightmap
        {"material._Color.g", 0, false},
        {"material._EmissionColorX", 0, false}, // a float of another name
    };
    Renderer& renderer = ChildRenderer();
    RecordingGIRuntime gi;
    SetGIRuntimeHooks(&gi);
    // Takes the hooks out on any way out of the test, including a failed assertion. It is declared
    // after the recorder and so destroyed before it, which means the global slot never points at a
    // recorder that is gone.
    struct Uninstall
    {
        ~Uninstall() { SetGIRuntimeHooks(nullptr); }
    } uninstall;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Attribute << " index " << c.m_RealtimeIndex);
        // Cleared for each row, so that the calls counted below come from this row's write alone.
        gi.m_Calls.clear();
        // The second argument selects the realtime index, the one this notification depends on.
        renderer.SetLightmapIndex(c.m_RealtimeIndex, true);
        BoundProperty bound;
        ASSERT_EQ(PropertyBindingCache::Get()->BindFloatProperty(Make(c.m_Attribute, false), Child(), bound),
                  kFloatValueTypeID);
        SetBoundFloatValue(bound, 0.25f);
        if (!c.m_Reaches)
        {
            EXPECT_TRUE(gi.m_Calls.empty());
            continue;
        }
        // One write gives exactly one call; the size is asserted first because the lines below
        // index the vector.
        ASSERT_EQ(gi.m_Calls.size(), 1u);
        EXPECT_EQ(gi.m_Calls[0].m_Renderer, renderer.GetInstanceID());
        EXPECT_FLOAT_EQ(gi.m_Calls[0].m_Color.g, 0.25f);
    }
    // The whole colour goes across, not just the component written.
    renderer.SetLightmapIndex(3, true);
    BoundProperty red;
    PropertyBindingCache::Get()->BindFloatProperty(Make("material._EmissionColor.r", false), Child(), red);
    gi.m_Calls.clear();
    SetBoundFloatValue(red, 0.5f);
    ASSERT_EQ(gi.m_Calls.size(), 1u);
    // Green is still 0.25 from the writes in the loop, which went into the same sheet entry. Red
    // adds 0.5, and blue and alpha were never written, hence (0.5, 0.25, 0, 0).
    EXPECT_EQ(gi.m_Calls[0].m_Color, (ColorRGBA{0.5f, 0.25f, 0.0f, 0.0f}));
    // Without a GI runtime the write still lands.
    SetGIRuntimeHooks(nullptr);
    // The lightmap index is still 3, so this write takes the notifying path with no hooks
    // installed.
    SetBoundFloatValue(red, 0.75f);
    EXPECT_FLOAT_EQ(GetBoundFloatValue(red), 0.75f);
}
} // namespace
} // namespace Nuvra::Testing
