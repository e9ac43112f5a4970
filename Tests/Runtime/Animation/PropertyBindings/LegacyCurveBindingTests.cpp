// Legacy curve binding: the text-keyed map (hashes, indices that never
// move), resolution of keys against a hierarchy (transforms, game objects,
// fields, lights through the generic binding, renderer material
// properties) with the animated-transform list it derives, and writes that
// skip what no longer exists.

#include "Runtime/Animation/PropertyBindings/LegacyCurveBinding.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Tests/Runtime/Animation/PropertyBindings/PropertyBindingTestSupport.h"

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
LegacyBindingKey Key(const char* path, int32_t classID, const char* attribute)
{
    LegacyBindingKey key;
    key.path = path;
    key.classID = classID;
    key.attribute = attribute;
    ComputeLegacyKeyHash(key);
    return key;
}

TEST(LegacyBindingMap, KeyHashesAvoidTheEmptyAndDeletedMarks)
{
    struct Case
    {
        const char* m_Path;
        const char* m_Attribute;
        uint32_t m_Hash;
    };
    // The ELF hash of a one-byte text is the byte, so "\x04" cancels the 4.
    const Case cases[] = {
        {"", "\x04", 2u},
        {"", "\x05", 2u},
        {"", "\x06", 2u},
        {"", "\x07", 3u},
        {"A", "", 0x41u ^ 4u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Key(c.m_Path, 4, c.m_Attribute).hash, c.m_Hash) << c.m_Attribute;
    // Bytes above 127 count as negative.
    EXPECT_EQ(LegacyElfHash("\xFF"), 0x0FFFFF0Fu);
}

TEST(LegacyBindingMap, EqualKeysShareAnIndexAndIndicesSurviveGrowth)
{
    LegacyBindingMap map;
    EXPECT_EQ(map.GetBucketCount(), 4096u);
    std::vector<std::string> paths;
    for (int i = 0; i < 2100; ++i)
        paths.push_back("Node" + std::to_string(i));
    for (int i = 0; i < 2100; ++i)
        ASSERT_EQ(InsertLegacyKey(map, Key(paths[i].c_str(), 4, "m_LocalPosition")), i);
    EXPECT_EQ(map.GetBucketCount(), 8192u);

    // Same texts at other addresses, same class: the same key.
    const std::string again = "Node7";
    EXPECT_EQ(InsertLegacyKey(map, Key(again.c_str(), 4, "m_LocalPosition")), 7);
    // A different class or attribute is a new key.
    EXPECT_EQ(InsertLegacyKey(map, Key("Node7", 21, "m_LocalPosition")), 2100);
    EXPECT_EQ(InsertLegacyKey(map, Key("Node7", 4, "m_LocalScale")), 2101);
    for (int i = 0; i < 2100; i += 97)
        EXPECT_EQ(map.Find(Key(paths[i].c_str(), 4, "m_LocalPosition"))->index, i);
    EXPECT_EQ(map.GetKeyCount(), 2102u);
}

class LegacyCurveBinding : public PropertyBindingHierarchy
{
protected:
    // Inserts keys, binds, and answers the record of each key in order.
    void Bind(const std::vector<LegacyBindingKey>& keys)
    {
        for (const LegacyBindingKey& key : keys)
            InsertLegacyKey(m_Map, key);
        BindLegacyCurves(*TypeTreeCache::Get(), m_Map, Root(), m_Curves, m_Animated, m_Parts);
    }

    LegacyBindingMap m_Map;
    dynamic_array<LegacyBoundCurve> m_Curves{kMemAnimation};
    dynamic_array<Transform*> m_Animated{kMemAnimation};
    uint32_t m_Parts = 0;
};

TEST_F(LegacyCurveBinding, TransformKeysBindTheirFieldsAndTheTopmostAnimatedTransforms)
{
    Bind({Key("Child", 4, "m_LocalRotation"), Key("Child", 4, "m_LocalEuler"), Key("Child", 4, "m_LocalScale"),
          Key("", 4, "m_LocalPosition"), Key("Missing", 4, "m_LocalPosition")});
    ASSERT_EQ(m_Curves.size(), 5u);
    // Rotation and Euler rotation: two records writing one field.
    EXPECT_EQ(m_Curves[0].m_TargetType, kLegacyLocalRotation);
    EXPECT_EQ(m_Curves[1].m_TargetType, kLegacyLocalEuler);
    EXPECT_EQ(m_Curves[0].m_TargetPtr, &Child().GetLocalRotation());
    EXPECT_EQ(m_Curves[1].m_TargetPtr, m_Curves[0].m_TargetPtr);
    EXPECT_EQ(m_Curves[2].m_TargetType, kLegacyLocalScale);
    EXPECT_EQ(m_Curves[3].m_TargetPtr, &Root().GetLocalPosition());
    // An unresolved key keeps its cleared record at its index.
    EXPECT_EQ(m_Curves[4].m_TargetType, kLegacyUnresolved);
    EXPECT_EQ(m_Curves[4].m_TargetObject, nullptr);

    // The child's parent is animated: only the root is listed, but every
    // animated part counts.
    ASSERT_EQ(m_Animated.size(), 1u);
    EXPECT_EQ(m_Animated[0], &Root());
    EXPECT_EQ(m_Parts, kLegacyAnimatesPosition | kLegacyAnimatesRotation | kLegacyAnimatesScale);
    // Transform kinds are the legacy animation's to write.
    EXPECT_FALSE(SetLegacyFloatValue(m_Curves[3], 1.0f));
}

TEST_F(LegacyCurveBinding, ActiveStateAndComponentFieldsResolveByName)
{
    // Fields of the mesh renderer, found by name in its class's type tree.
    Bind({Key("", 1, "m_IsActive"), Key("Child", 1, "m_IsActive"), Key("Child", 23, "m_ReceiveShadows"),
          Key("Child", 23, "m_CastShadows"), Key("Child", 23, "m_Nothing"), Key("Child", 33, "m_Mesh")});
    // Unlike the generic binding, the root's own activity binds too.
    EXPECT_EQ(m_Curves[0].m_TargetType, kLegacyGameObjectActive);
    EXPECT_EQ(m_Curves[0].m_TargetObject, m_Root);
    EXPECT_EQ(m_Curves[1].m_TargetObject, m_Child);
    EXPECT_EQ(m_Curves[2].m_TargetType, kLegacyBool);
    EXPECT_EQ(m_Curves[2].m_TargetObject, &ChildRenderer());
    // A byte without the treat-as-bool flag is no boolean.
    EXPECT_EQ(m_Curves[3].m_TargetType, kLegacyUnresolved);
    EXPECT_EQ(m_Curves[4].m_TargetType, kLegacyUnresolved);
    EXPECT_EQ(m_Curves[5].m_TargetType, kLegacyUnresolved); // no such component
    EXPECT_NE(TypeTreeCache::Get()->Find(23), nullptr);

    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[2], 0.001f));
    EXPECT_FALSE(ChildRenderer().GetReceiveShadows());
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[2], -0.0011f));
    EXPECT_TRUE(ChildRenderer().GetReceiveShadows());
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[1], 0.0f));
    EXPECT_FALSE(m_Child->IsActive());
}

TEST_F(LegacyCurveBinding, LightCurvesBindThroughTheGenericBinding)
{
    Bind({Key("Child", 108, "m_Intensity"), Key("Child", 108, "m_Nothing")});
    EXPECT_EQ(m_Curves[0].m_TargetType, kLegacyGenericProperty);
    EXPECT_EQ(m_Curves[0].m_TargetObject, &Fields());
    EXPECT_EQ(m_Curves[1].m_TargetType, kLegacyUnresolved);
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[0], 2.5f));
    EXPECT_EQ(Fields().m_Intensity, 2.5f);
}

TEST_F(LegacyCurveBinding, BlendShapeCurvesWriteTheRendererWeights)
{
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    for (const char* name : {"Brow", "Jaw"})
    {
        MeshBlendShapeChannel channel;
        channel.name.Assign(name, kMemString);
        channel.nameHash = Crc32(name, std::strlen(name));
        mesh->GetBlendShapeData().channels.push_back(channel);
    }
    GameObject* face = CreateGameObject("Face", "Transform", "SkinnedMeshRenderer", nullptr);
    face->GetTransform().SetParent(&Root());
    SkinnedMeshRenderer& renderer = *face->QueryComponent<SkinnedMeshRenderer>();
    renderer.SetSharedMesh(mesh->GetInstanceID());

    Bind({Key("Face", 137, "blendShape.Jaw"), Key("Face", 137, "blendShape.Nose"), Key("Face", 137, "BlendShape.Jaw")});
    EXPECT_EQ(m_Curves[0].m_TargetType, kLegacyGenericProperty);
    EXPECT_EQ(m_Curves[0].m_TargetObject, &renderer);
    EXPECT_EQ(m_Curves[1].m_TargetType, kLegacyUnresolved);
    EXPECT_EQ(m_Curves[2].m_TargetType, kLegacyUnresolved);
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[0], 65.0f));
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 65.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0.0f);
    DestroySingleObject(mesh);
}

TEST_F(LegacyCurveBinding, MaterialAttributesPackSlotPropertyAndComponent)
{
    struct Case
    {
        const char* m_Attribute;
        uint32_t m_Kind;
        intptr_t m_Slot;
        const char* m_Property;
        uint32_t m_Component;
    };
    const Case cases[] = {
        {"_Color.a", kLegacyMaterialVector, 0, "_Color", 3},
        {"[1]._Color.a", kLegacyMaterialVector, 1, "_Color", 3},
        {"_Color.r", kLegacyMaterialVector, 0, "_Color", 0},
        {"_Color.y", kLegacyMaterialVector, 0, "_Color", 1},
        {"_Cutoff", kLegacyMaterialFloat, 0, "_Cutoff", 0},
        {"[2]._Cutoff", kLegacyMaterialFloat, 2, "_Cutoff", 0},
        {"_MainTex.offset.y", kLegacyMaterialScaleOffset, 0, "_MainTex", 3},
        {"_MainTex.offset.x", kLegacyMaterialScaleOffset, 0, "_MainTex", 2},
        {"_MainTex.scale.x", kLegacyMaterialScaleOffset, 0, "_MainTex", 0},
        {"_MainTex.scale.y", kLegacyMaterialScaleOffset, 0, "_MainTex", 1},
        // Refused: "r" with more letters, an unknown letter, "[" without ".",
        // and a built-in property whose ID does not fit the packed type.
        {"_Color.red", kLegacyUnresolved, 0, nullptr, 0},
        {"_Color.q", kLegacyUnresolved, 0, nullptr, 0},
        {"[1]", kLegacyUnresolved, 0, nullptr, 0},
        {"_WorldToCamera", kLegacyUnresolved, 0, nullptr, 0},
    };
    std::vector<LegacyBindingKey> keys;
    for (const Case& c : cases)
        keys.push_back(Key("Child", 21, c.m_Attribute));
    Bind(keys);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.m_Attribute);
        const LegacyBoundCurve& curve = m_Curves[i];
        EXPECT_EQ(curve.m_TargetType & kLegacyKindMask, c.m_Kind);
        if (c.m_Kind == kLegacyUnresolved)
            continue;
        EXPECT_EQ(curve.m_TargetObject, &ChildRenderer());
        EXPECT_EQ(reinterpret_cast<intptr_t>(curve.m_TargetPtr), c.m_Slot);
        EXPECT_EQ((curve.m_TargetType >> kLegacyPropertyShift) & kLegacyPropertyMask,
                  static_cast<uint32_t>(GetShaderPropertyId(c.m_Property)));
        EXPECT_EQ(curve.m_TargetType >> kLegacyComponentShift, c.m_Component);
    }

    // Writes need the slot; they go to the renderer's own instance.
    ChildRenderer().SetMaterialCount(0);
    EXPECT_FALSE(SetLegacyFloatValue(m_Curves[0], 0.5f));
    Material* shared = static_cast<Material*>(Material::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shared);
    ChildRenderer().SetMaterialCount(1);
    ChildRenderer().SetMaterialAt(shared->GetInstanceID(), 0);
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[0], 0.5f));
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[4], 0.25f));
    Material* instance = ChildRenderer().GetMaterial(0);
    ASSERT_NE(instance, shared);
    EXPECT_FLOAT_EQ(instance->GetColor(GetShaderPropertyId("_Color")).a, 0.5f);
    EXPECT_FLOAT_EQ(instance->GetFloat(GetShaderPropertyId("_Cutoff")), 0.25f);
    EXPECT_FALSE(shared->HasProperty(GetShaderPropertyId("_Cutoff")));
    EXPECT_FALSE(SetLegacyFloatValue(m_Curves[1], 0.5f)); // slot 1 is beyond the renderer's materials
    DestroySingleObject(instance);
    DestroySingleObject(shared);
}

// Regression: a record kept writing through the address of a destroyed component.
TEST_F(LegacyCurveBinding, RecordsOfDestroyedTargetsAreSkipped)
{
    Bind({Key("Child", 23, "m_ReceiveShadows"), Key("Child", 108, "m_Intensity")});
    ASSERT_EQ(m_Curves[0].m_TargetType, kLegacyBool);
    ASSERT_EQ(m_Curves[1].m_TargetType, kLegacyGenericProperty);
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[0], 1.0f));
    EXPECT_TRUE(SetLegacyFloatValue(m_Curves[1], 1.0f));
    DestroyObjectChecked(&ChildRenderer(), true);
    DestroyObjectChecked(&Fields(), true);
    EXPECT_FALSE(SetLegacyFloatValue(m_Curves[0], 1.0f));
    EXPECT_FALSE(SetLegacyFloatValue(m_Curves[1], 1.0f));
}
} // namespace
} // namespace Nuvra::Testing
