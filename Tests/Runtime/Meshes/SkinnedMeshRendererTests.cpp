// The skinned mesh renderer on game objects: blend-shape weights, the list
// of renderers skinned each frame, bounds from bones, the transform type,
// skinning through the per-frame pass, and its field list.

#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Meshes/Skinning/BlendShapeAnimationBinding.h"
#include "Runtime/Meshes/Skinning/SkinnedMeshSkinning.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Meshes/MeshTestSupport.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"

#include <cmath>

namespace Nuvra
{
namespace
{
// Puts skinned renderers into small scenes whose results can be worked out by hand, and compares
// them. The fixture builds a cube mesh, adds weights, bind poses or blend-shape channels, and
// attaches it to a game object; bones are separate objects handed over by transform ID. A renderer
// reaches the per-frame pass only after a test has marked it visible, while SkinSingle is called
// on it directly. Skinned positions are read from the renderer's own vertex copy. The settings
// class lets one test change the blend-weight setting between cases.
class BlendWeightsSettings final : public CameraSettingsSource
{
public:
    int32_t blendWeights = 4;
    int32_t GetQualityBlendWeights() override { return blendWeights; }
};

class SkinnedRendererTest : public Testing::RendererTest
{
protected:
    void RegisterTestHandlers() override { SkinnedMeshRenderer::InitializeClass(); }

    GameObject& MakeObject(const char* name, const char* component = nullptr)
    {
        // The argument list ends at its first null, so a null component gives an object with a
        // Transform alone.
        GameObject* go = CreateGameObject(name, "Transform", component, nullptr);
        Track(go);
        return *go;
    }

    // Leaves the renderer not yet visible, so a test that wants it in the skinning list must call
    // OnBecameVisibleHandler itself. Deactivation happens before the mesh is set, and a null mesh
    // leaves the renderer without one.
    SkinnedMeshRenderer& MakeSkinned(Mesh* mesh, bool active = true)
    {
        GameObject& go = MakeObject("Skinned", "SkinnedMeshRenderer");
        if (!active)
            go.Deactivate(kNormalDeactivate);
        SkinnedMeshRenderer& renderer = *go.QueryComponent<SkinnedMeshRenderer>();
        if (mesh != nullptr)
            renderer.SetSharedMesh(mesh->GetInstanceID());
        UpdateRenderers(true);
        return renderer;
    }

    // Bones as child-less objects at the given positions.
    std::vector<int32_t> MakeBones(const std::vector<Vector3f>& positions)
    {
        std::vector<int32_t> ids;
        for (const Vector3f& p : positions)
        {
            GameObject& bone = MakeObject("Bone");
            bone.GetTransform().SetPosition(p);
            ids.push_back(bone.GetTransform().GetInstanceID());
        }
        return ids;
    }

    // A strip of vertices along y, each weighted between bone 0 and bone 1
    // by its height; identity bind poses.
    Mesh& MakeTwoBoneMesh(uint32_t boneCount = 2, int32_t badIndex = -1)
    {
        // The shape is MakeCube's, and every vertex gets the same weights, 0.75 on bone 0 and 0.25
        // on bone 1. A moved bone therefore shifts the whole cube evenly, which keeps the expected
        // numbers simple.
        Mesh& mesh = MakeCube();
        std::vector<BoneInfluence> weights(mesh.GetVertexCount());
        for (size_t v = 0; v < weights.size(); ++v)
        {
            weights[v].weight[0] = 0.75f;
            weights[v].weight[1] = 0.25f;
            weights[v].boneIndex[0] = 0;
            // Only vertex 3 takes badIndex, and only if it is not negative; the default -1 leaves
            // all vertices on bones 0 and 1.
            weights[v].boneIndex[1] = badIndex >= 0 && v == 3 ? badIndex : 1;
        }
        mesh.SetBoneWeights(weights.data(), uint32_t(weights.size()));
        std::vector<Matrix4x4f> poses(boneCount);
        for (Matrix4x4f& pose : poses)
            pose.SetIdentity();
        // boneCount sets the number of bind poses alone. With 3, the weights still name only bones
        // 0 and 1, and the mesh merely expects one bone more than two.
        mesh.SetBindposes(poses.data(), boneCount);
        return mesh;
    }

    // Appends channels, so it can be called again on the same mesh. Each channel gets one frame
    // with one shape that moves vertex 0 by 10 along z at full weight 100.
    void AddChannels(Mesh& mesh, std::initializer_list<const char*> names)
    {
        BlendShapeData& data = mesh.GetBlendShapeData();
        for (const char* name : names)
        {
            MeshBlendShapeChannel channel;
            channel.name.Assign(name, kMemString);
            channel.nameHash = Crc32(name, std::strlen(name));
            // Taken before the push_back below, so the old size is the index of the shape about to
            // be added. Three names on empty data give frameIndex 0, 1, 2, and firstVertex runs
            // along in the same way.
            channel.frameIndex = int32_t(data.shapes.size());
            channel.frameCount = 1;
            MeshBlendShape shape;
            shape.firstVertex = uint32_t(data.vertices.size());
            shape.vertexCount = 1;
            BlendShapeVertex offset;
            offset.vertex = Vector3f(0, 0, 10);
            offset.index = 0;
            data.vertices.push_back(offset);
            data.shapes.push_back(shape);
            data.fullWeights.push_back(100.0f);
            data.channels.push_back(channel);
        }
    }

    // Needs a renderer that has been skinned already, since it copies straight from the skinned
    // vertices without a size check.
    static Vector3f SkinnedPosition(const SkinnedMeshRenderer& renderer, uint32_t vertex)
    {
        const Mesh& mesh = *renderer.GetCachedMesh();
        const uint32_t stride = mesh.GetVertexData().GetStream(0).stride;
        Vector3f p;
        // Takes the position to be the first 12 bytes, three floats, of each vertex in stream 0;
        // the stride steps over whatever follows it.
        std::memcpy(&p, renderer.GetSkinnedVertices().data() + size_t(stride) * vertex, 12);
        return p;
    }
};

TEST_F(SkinnedRendererTest, BlendShapeWeightsFollowTheMeshChannels)
{
    Mesh& mesh = MakeCube();
    AddChannels(mesh, {"Brow", "Jaw", "Lip"});
    SkinnedMeshRenderer& renderer = MakeSkinned(&mesh);
    EXPECT_EQ(3u, renderer.GetBlendShapeChannelCount());
    {
        LogCapture log;
        // With three channels the valid indices are 0 to 2. A refused index must not allocate the
        // weights either, hence the check that they are still empty.
        renderer.SetBlendShapeWeight(5, 30);
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("Array index (5) is out of bounds (size=3)", log.Entries()[0].m_Message);
        EXPECT_TRUE(renderer.GetBlendShapeWeights().empty());
    }
    // The first accepted weight sizes the array to all three channels and leaves the others at 0.
    renderer.SetBlendShapeWeight(2, 30);
    ASSERT_EQ(3u, renderer.GetBlendShapeWeights().size());
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeights()[0]);
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeights()[1]);
    EXPECT_EQ(30.0f, renderer.GetBlendShapeWeights()[2]);
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(1));
    // Reading past the last channel gives 0, the same as a channel that was never set.
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(7));

    // The same mesh set again picks up a channel added since.
    AddChannels(mesh, {"Cheek"});
    // The ID is unchanged, yet the call must not return early: the channel count has to go from 3
    // to 4.
    renderer.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(4u, renderer.GetBlendShapeChannelCount());
}

TEST_F(SkinnedRendererTest, OnlyVisibleEnabledActiveRenderersAreListed)
{
    Mesh& mesh = MakeTwoBoneMesh();
    SkinnedMeshRenderer& inactive = MakeSkinned(&mesh, false);
    // Being visible is not enough: the game object is inactive, so the renderer stays off the
    // list.
    inactive.OnBecameVisibleHandler();
    EXPECT_FALSE(inactive.IsInSkinningList());

    SkinnedMeshRenderer& shown = MakeSkinned(&mesh);
    EXPECT_FALSE(shown.IsInSkinningList());
    shown.OnBecameVisibleHandler();
    EXPECT_TRUE(shown.IsInSkinningList());
    shown.SetEnabled(false);
    // The tests refresh the membership explicitly after each change of the enabled state. The
    // renderer stays marked visible meanwhile, so enabling it again is enough to list it.
    shown.UpdateSkinningListMembership(true);
    EXPECT_FALSE(shown.IsInSkinningList());
    shown.SetEnabled(true);
    shown.UpdateSkinningListMembership(true);
    EXPECT_TRUE(shown.IsInSkinningList());
    shown.OnBecameInvisibleHandler();
    EXPECT_FALSE(shown.IsInSkinningList());
    EXPECT_EQ(0u, GetSkinnedRendererCount());
}

TEST_F(SkinnedRendererTest, BoundsComeFromTheBonesOrTheStoredBox)
{
    // 3 bind poses and 2 bones: no bone bounds, the stored box (zero while dirty).
    Mesh& three = MakeTwoBoneMesh(3);
    SkinnedMeshRenderer& short_ = MakeSkinned(&three);
    const std::vector<int32_t> two = MakeBones({Vector3f(0, 0, 0), Vector3f(0, 0, 0)});
    short_.SetBones(two.data(), two.size());
    AABB world;
    short_.GetUpdatedBounds(world);
    EXPECT_EQ(Vector3f(0, 0, 0), short_.GetStoredAABB().m_Extent);
    EXPECT_TRUE(short_.IsAABBDirty());

    // Bones at +x and -x: the cube (half size 0.5) weighted 0.75 / 0.25.
    Mesh& mesh = MakeTwoBoneMesh(2);
    SkinnedMeshRenderer& renderer = MakeSkinned(&mesh);
    const std::vector<int32_t> bones = MakeBones({Vector3f(4, 0, 0), Vector3f(-4, 0, 0)});
    renderer.SetBones(bones.data(), bones.size());
    renderer.GetUpdatedBounds(world);
    EXPECT_FALSE(renderer.IsAABBDirty());
    // Each bone's box of the whole cube moved to the bone: x from -4.5 to 4.5.
    EXPECT_FLOAT_EQ(4.5f, renderer.GetStoredAABB().m_Extent.x);

    // With update-when-offscreen the bounds follow a moved bone.
    renderer.SetUpdateWhenOffscreen(true);
    PPtr<Transform>::FromInstanceID(bones[0]).Dereference()->SetPosition(Vector3f(10, 0, 0));
    renderer.TransformChanged();
    // Bone 0 now stands at x = 10, so its cube reaches 10 + 0.5 = 10.5, the right edge of the
    // world box.
    renderer.GetUpdatedBounds(world);
    EXPECT_FLOAT_EQ(10.5f, world.m_Center.x + world.m_Extent.x);
    // Without it the stored box stays and only the root places it.
    renderer.SetUpdateWhenOffscreen(false);
    renderer.GetGameObject().GetTransform().SetPosition(Vector3f(0, 100, 0));
    renderer.TransformChanged();
    renderer.GetUpdatedBounds(world);
    // Bone 0 is still at x = 10, but the stored box from -4.5 to 4.5 is used. The root adds 100 to
    // y only, so the right edge is 4.5 again.
    EXPECT_FLOAT_EQ(4.5f, world.m_Center.x + world.m_Extent.x);
    EXPECT_FLOAT_EQ(100.0f, world.m_Center.y);
}

TEST_F(SkinnedRendererTest, BonesThatCarryNoVertexFallBackToTheMeshBounds)
{
    Mesh& mesh = MakeTwoBoneMesh(2);
    std::vector<BoneInfluence> none(mesh.GetVertexCount()); // all weights 0
    mesh.SetBoneWeights(none.data(), uint32_t(none.size()));
    SkinnedMeshRenderer& renderer = MakeSkinned(&mesh);
    const std::vector<int32_t> bones = MakeBones({Vector3f(1, 0, 0), Vector3f(2, 0, 0)});
    renderer.SetBones(bones.data(), bones.size());
    AABB world;
    renderer.GetUpdatedBounds(world);
    // With no weighted vertex there is no bone box to join, and a centre computed from an empty
    // box could be NaN. The extent of 0.5 below is the cube's own half size.
    EXPECT_FALSE(std::isnan(world.m_Center.x));
    EXPECT_FLOAT_EQ(0.5f, renderer.GetStoredAABB().m_Extent.x);
}

TEST_F(SkinnedRendererTest, QualityAndBlendWeightsSetTheTransformType)
{
    BlendWeightsSettings settings;
    CameraSettingsSource* previous = SetCameraSettingsSource(&settings);
    Mesh& mesh = MakeTwoBoneMesh();
    SkinnedMeshRenderer& renderer = MakeSkinned(&mesh);
    // Quality 0 follows the setting: 2 blend weights set the bit, 1 does not. Any other quality
    // here overrides it, so quality 1 clears the bit although the setting is 4, and quality 4 sets
    // it although the setting is 1.
    struct Case
    {
        int32_t quality, blendWeights;
        bool bit2;
    } cases[] = {{0, 2, true}, {0, 1, false}, {1, 4, false}, {4, 1, true}};
    for (const Case& c : cases)
    {
        settings.blendWeights = c.blendWeights;
        renderer.SetQuality(c.quality);
        AABB world;
        renderer.GetUpdatedBounds(world);
        EXPECT_EQ(c.bit2, (renderer.GetTransformType() & 2) != 0) << c.quality << " " << c.blendWeights;
    }
    // The settings object is local to this test, so the earlier source must be back in place
    // before it goes out of scope.
    SetCameraSettingsSource(previous);
}

TEST_F(SkinnedRendererTest, ThePassSkinsListedRenderersFromTheirBones)
{
    Mesh& mesh = MakeTwoBoneMesh();
    const std::vector<int32_t> bones = MakeBones({Vector3f(4, 0, 0), Vector3f(0, 8, 0)});
    std::vector<SkinnedMeshRenderer*> renderers;
    // All renderers share one mesh and one pair of bones, so the same position is expected from
    // each of them.
    for (int i = 0; i < 25; ++i)
    {
        SkinnedMeshRenderer& r = MakeSkinned(&mesh);
        r.SetBones(bones.data(), bones.size());
        r.OnBecameVisibleHandler();
        renderers.push_back(&r);
    }
    const SkinPassStats stats = SkinVisibleRenderers();
    EXPECT_EQ(25u, stats.skinned);
    EXPECT_TRUE(stats.recordsFromTemporaryMemory);
    // Vertex 0 is (-0.5, -0.5, -0.5): plus 0.75 x (4, 0, 0) + 0.25 x (0, 8, 0).
    for (SkinnedMeshRenderer* r : renderers)
    {
        const Vector3f p = SkinnedPosition(*r, 0);
        EXPECT_FLOAT_EQ(2.5f, p.x);
        EXPECT_FLOAT_EQ(1.5f, p.y);
        EXPECT_FLOAT_EQ(-0.5f, p.z);
        EXPECT_FALSE(r->NeedsReskin());
        EXPECT_NE(nullptr, r->GetSkinnedVertexBuffer());
    }
    // Starts at 1 and so leaves the first renderer listed. The pass then has one renderer to skin,
    // few enough that its records do not come from temporary memory; with 25 they did.
    for (size_t i = 1; i < renderers.size(); ++i)
        renderers[i]->OnBecameInvisibleHandler();
    EXPECT_FALSE(SkinVisibleRenderers().recordsFromTemporaryMemory);
}

TEST_F(SkinnedRendererTest, BadInfluencesAndMismatchedBoneNamesAreReported)
{
    Mesh& bad = MakeTwoBoneMesh(2, 2); // vertex 3 names bone 2 of 2
    SkinnedMeshRenderer& renderer = MakeSkinned(&bad);
    const std::vector<int32_t> bones = MakeBones({Vector3f(0, 0, 0), Vector3f(0, 0, 0)});
    renderer.SetBones(bones.data(), bones.size());
    {
        LogCapture log;
        // An influence on a bone that does not exist makes skinning fail as a whole; vertex 3 is
        // not just skipped. Only the first message is fixed here.
        EXPECT_FALSE(renderer.SkinSingle());
        const std::vector<std::string> messages = LogMessages(log);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ("Bone influences do not match bones.", messages[0]);
    }
    // No bones and bone name hashes that differ from the bind poses in
    // count; blend shapes still deform the mesh.
    Mesh& mesh = MakeTwoBoneMesh(2);
    mesh.GetBoneNameHashes().push_back(77);
    AddChannels(mesh, {"Jaw"});
    SkinnedMeshRenderer& unbound = MakeSkinned(&mesh);
    unbound.SetBlendShapeWeight(0, 50);
    LogCapture log;
    // Returns true although a message is logged: the bone mismatch drops the bones but not the
    // blend shapes.
    EXPECT_TRUE(unbound.SkinSingle());
    const std::vector<std::string> messages = LogMessages(log);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Bones do not match bindpose.", messages[0]);
    // Weight 50 of a full 100 applies half the offset, 0.5 x 10 = 5. Vertex 1 has no offset in the
    // channel and keeps its z of -0.5.
    EXPECT_FLOAT_EQ(-0.5f + 5.0f, SkinnedPosition(unbound, 0).z);
    EXPECT_FLOAT_EQ(-0.5f, SkinnedPosition(unbound, 1).z);
}
TEST_F(SkinnedRendererTest, BlendShapeCurvesBindByExactChannelName)
{
    Mesh& mesh = MakeCube();
    AddChannels(mesh, {"Brow", "Jaw", "Lip"});
    SkinnedMeshRenderer& renderer = MakeSkinned(&mesh);
    BlendshapePropertyBinding binding;
    // Building looks at the text alone: the prefix must match in case and end with its dot, and a
    // reference curve is refused. Whether the channel exists shows only in BindToTarget, so Nose
    // builds but comes out unbound.
    struct Case
    {
        const char* attribute;
        bool reference;
        bool builds;
        int32_t valueType;
    } cases[] = {
        {"blendShape.Jaw", false, true, kFloatValueTypeID},
        {"blendShape.Nose", false, true, kUnboundValueTypeID},
        {"BlendShape.Jaw", false, false, 0},
        {"blendShapeJaw", false, false, 0},
        {"blendShape.Jaw", true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        GenericBinding generic;
        ASSERT_EQ(c.builds, binding.BuildBindingFromAttribute(c.attribute, c.reference, generic));
        if (!c.builds)
            continue;
        BoundProperty bound;
        bound.m_TargetObject = &renderer;
        EXPECT_EQ(c.valueType, binding.BindToTarget(renderer, generic, bound));
        if (c.valueType != kFloatValueTypeID)
            continue;
        binding.SetFloatValue(bound, 42.0f);
        // Jaw is the second channel, so its weight is read at index 1, and the property path below
        // carries the same index.
        EXPECT_EQ(42.0f, renderer.GetBlendShapeWeight(1));
        EXPECT_EQ(42.0f, binding.GetFloatValue(bound));
        EXPECT_EQ("m_BlendShapeWeights.Array.data[1]", binding.AttributeToPropertyPath(bound));
    }

    EXPECT_EQ("blendShape.Lip", binding.PropertyPathToAttribute(renderer, "m_BlendShapeWeights.Array.data[2]"));
    // The mesh has channels 0 to 2, so index 3 names none and gives an empty string.
    EXPECT_EQ("", binding.PropertyPathToAttribute(renderer, "m_BlendShapeWeights.Array.data[3]"));
    // Too large for a 32-bit integer; the number must be rejected, not cut down to some smaller
    // index.
    EXPECT_EQ("", binding.PropertyPathToAttribute(renderer, "m_BlendShapeWeights.Array.data[99999999999999]"));
    EXPECT_EQ("", binding.PropertyPathToAttribute(renderer, "m_Materials.Array.data[0]"));
    BoundProperty twelve;
    // The bound pointer carries the channel index itself, not an address. This test sets no target
    // object, so 12 goes into the path without being compared with a channel count.
    twelve.m_TargetPtr = reinterpret_cast<void*>(uintptr_t(12));
    EXPECT_EQ("m_BlendShapeWeights.Array.data[12]", binding.AttributeToPropertyPath(twelve));
}
} // namespace
} // namespace Nuvra
