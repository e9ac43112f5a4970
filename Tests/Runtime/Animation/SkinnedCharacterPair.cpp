/*
 * Builds two characters that share one avatar and one tube mesh, then advances both by the same
 * time so that their skinned vertices can be compared. Make needs the avatar before the mesh,
 * because MakeTube copies the bone name hashes out of the avatar's skeleton. It then takes both
 * characters through one loop: bones placed, clip and controller built, animator set up, renderer
 * added. They part ways at two points: the second animator goes through ReadOld, and the first
 * renderer gets a list of bone transforms. Release lets the characters go before the avatar and
 * mesh they use.
 */
#include "Tests/Runtime/Animation/SkinnedCharacterPair.h"

#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"
#include "Tests/Runtime/Animation/AnimatorStoredData.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Runtime/Animation/PropertyBindings/AvatarBindingsTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <cmath>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// Counts the bones from Hips down, without the character's root. Clip curves run over kChain
// bones, while the skeleton and the mesh run over kBones, which is one more.
constexpr int kChain = AnimatedCharacterParts::kBoneCount;
constexpr int kFrames = 3;

// Adds one level for each bone below Hips, so bone 0 gives "Hips" and bone 2 gives "Hips/B1/B2".
// The clip's bindings hash these paths, so the names must stay the ones MakeAvatar lists.
std::string ChainPath(int bone)
{
    std::string path = "Hips";
    for (int i = 1; i <= bone; ++i)
        path += "/B" + std::to_string(i);
    return path;
}

// Chain bone i's turn at clip frame f: alternating axes, growing along the
// chain, so every bone moves differently.
Quaternionf Bend(int bone, int frame)
{
    // Needs one entry per clip frame. Frame 0 leaves the bone unturned, and bone 10 at frame 1
    // turns by 0.14 x 1.5 = 0.21 radians.
    const float amount[kFrames] = {0.0f, 0.14f, -0.08f};
    const float angle = amount[frame] * (1.0f + 0.05f * float(bone));
    // A unit quaternion holds the sine and cosine of half the angle. Even bones put the sine in z
    // and odd bones in x.
    const float s = std::sin(0.5f * angle), c = std::cos(0.5f * angle);
    return bone % 2 == 0 ? Quaternionf(0.0f, 0.0f, s, c) : Quaternionf(s, 0.0f, 0.0f, c);
}
} // namespace

Avatar* SkinnedCharacterPair::MakeAvatar()
{
    // These are kChain names, yet the poses below have kBones nodes: node 0 is the root and Hips
    // is node 1.
    std::vector<std::string> names = {"Hips"};
    for (int i = 1; i < kChain; ++i)
        names.push_back("B" + std::to_string(i));
    StoredAvatar* stored = MakeStoredAvatar();
    stored->m_Constant = BuildGenericRig(stored->m_Allocator, stored->m_TOS, names, -1);
    // Both poses get the same values, whatever the rig builder left in them. Translations are
    // relative to the parent, so a constant kSegment stacks the nodes and node 3 stands at 0.75.
    for (Motivo::SkeletonPose* rest : {stored->m_Constant->m_AvatarSkeletonPose.Get(),
                                       stored->m_Constant->m_DefaultPose.Get()})
        for (int node = 0; node < kBones; ++node)
        {
            rest->m_X[node] = Motivo::xform();
            rest->m_X[node].t.y = node == 0 ? 0.0f : kSegment;
        }
    // The avatar is filled by writing the stored form to bytes and reading them back, so it takes
    // the path of serialized data. The stored object can be destroyed once its bytes exist.
    const dynamic_array<uint8_t> bytes = WriteObjectData(*stored);
    DestroySingleObject(stored);
    auto* avatar = static_cast<Avatar*>(ProduceObject(ClassIDs::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
    Motivo::memory::ChainedAllocator unused;
    EXPECT_TRUE(Motivo::Testing::ReadBlob<BinaryStreamReader>(bytes, *avatar, unused));
    avatar->SetName("Tube");
    avatar->AwakeAfterLoad(kAwakeLoadedFromFile);
    return avatar;
}

AnimationClip* SkinnedCharacterPair::MakeBendClip()
{
    AnimatorClipRecipe shape;
    // A rotation takes four floats, x, y, z and w. The bindings are added in bone order, which
    // must be the order of the samples written below.
    shape.m_Dense = uint32_t(kChain) * 4u;
    for (int bone = 0; bone < kChain; ++bone)
        shape.m_Bindings.push_back(TransformBinding(PathHashOf(ChainPath(bone).c_str()), GenericBinding::kRotation));
    AnimationClip* clip = MakeAnimatorClip(shape);
    // The clip hands out its constant data as const. It is changed in place here, before an
    // animator has been given the clip.
    auto& muscle = const_cast<Motivo::ClipMuscleConstant&>(*clip->GetMuscleClip());
    muscle.m_StopTime = 1.0f;
    muscle.m_LoopTime = true;
    Motivo::DenseClip& dense = const_cast<Motivo::Clip&>(*muscle.m_Clip).m_DenseClip;
    dense.m_FrameCount = kFrames;
    // Three frames at two per second lie at 0, 0.5 and 1 second, so the last one falls on
    // m_StopTime.
    dense.m_SampleRate = float(kFrames - 1);
    std::vector<float> samples;
    // Frames are the outer loop, so the four values of a bone start at (frame x kChain + bone) x
    // 4. Swapping the loops would hand bones each other's curves.
    for (int frame = 0; frame < kFrames; ++frame)
        for (int bone = 0; bone < kChain; ++bone)
        {
            const Quaternionf q = Bend(bone, frame);
            samples.insert(samples.end(), {q.x, q.y, q.z, q.w});
        }
    // The array comes from the clip's own allocator because the local vector is gone when this
    // method returns.
    AllocateBlobArray(dense.m_SampleArray.m_Count, dense.m_SampleArray.m_Data, samples.size(),
                      &clip->GetClipAllocator());
    for (size_t i = 0; i < samples.size(); ++i)
        dense.m_SampleArray[i] = samples[i];
    return clip;
}

AnimatorController* SkinnedCharacterPair::MakeBendController(AnimationClip& clip)
{
    auto* controller = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    // The controller refers to the clip by instance ID, so the clip has to stay alive while the
    // controller plays it.
    controller->GetAnimationClipList().push_back(PPtr<AnimationClip>::FromInstanceID(clip.GetInstanceID()));
    Motivo::memory::Allocator& blob = controller->GetBlobAllocator();
    // The parts are built from the inside out, blend tree, state, machine, layer, and share the
    // controller's allocator because the finished constant points into them.
    BlendTreeBuilder bend(blob);
    bend.Leaf(0, 1.0f);
    StateMachineBuilder machine(blob);
    machine.State(uint32_t(AnimatorStringToHash("Bend")), {bend.Build()});
    ControllerBuilder builder(blob);
    builder.Layer(builder.Machine(machine.Build()));
    controller->SetControllerConstant(builder.Build(), 0);
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    return controller;
}

Mesh* SkinnedCharacterPair::MakeTube(const Avatar& avatar)
{
    auto* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName("Tube");
    std::vector<Vector3f> positions, normals;
    std::vector<float> uvs;
    std::vector<BoneInfluence> weights;
    const Vector3f around[kRingVertices] = {{0.2f, 0, 0}, {0, 0, 0.2f}, {-0.2f, 0, 0}, {0, 0, -0.2f}};
    for (int ring = 0; ring < kBones; ++ring)
        for (int k = 0; k < kRingVertices; ++k)
        {
            positions.push_back(Vector3f(around[k].x, kSegment * float(ring), around[k].z));
            // The ring radius is 0.2, so a factor of 5 gives normals of length 1.
            normals.push_back(around[k] * 5.0f);
            uvs.insert(uvs.end(), {float(k) / kRingVertices, float(ring) / float(kBones - 1)});
            BoneInfluence w;
            // The weights add up to 1. Ring 0 has no bone below it, so it hangs wholly on bone 0
            // and its second slot repeats index 0 with no weight.
            w.weight[0] = ring == 0 ? 1.0f : 0.7f;
            w.weight[1] = ring == 0 ? 0.0f : 0.3f;
            w.boneIndex[0] = ring;
            w.boneIndex[1] = ring == 0 ? 0 : ring - 1;
            weights.push_back(w);
        }
    std::vector<uint16_t> indices;
    // The last ring starts no quads, and the modulo closes the ring. For ring 0 and k = 3, a = 3,
    // b = 0, c = 7 and d = 4, giving triangles 3 7 0 and 0 7 4.
    for (int ring = 0; ring + 1 < kBones; ++ring)
        for (int k = 0; k < kRingVertices; ++k)
        {
            const auto a = uint16_t(ring * kRingVertices + k);
            const auto b = uint16_t(ring * kRingVertices + (k + 1) % kRingVertices);
            const auto c = uint16_t(a + kRingVertices), d = uint16_t(b + kRingVertices);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetUV(0, uvs.data(), 2, uint32_t(positions.size()));
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    mesh->SetBoneWeights(weights.data(), uint32_t(weights.size()));
    // Bone i stands at height kSegment x i in the rest pose.
    std::vector<Matrix4x4f> bindposes(kBones);
    // A bind pose undoes the bone's rest transform. The rest pose has no turns, so moving down by
    // the bone's height is enough.
    for (int bone = 0; bone < kBones; ++bone)
        bindposes[bone].SetTranslate(Vector3f(0.0f, -kSegment * float(bone), 0.0f));
    mesh->SetBindposes(bindposes.data(), uint32_t(kBones));
    const Motivo::Skeleton& skeleton = *avatar.GetAvatarConstant()->m_AvatarSkeleton;
    // Hash i belongs to bind pose i and to bone index i in the weights, so the skeleton's node
    // order must be kept.
    for (int bone = 0; bone < kBones; ++bone)
        mesh->GetBoneNameHashes().push_back(skeleton.m_ID[bone]);
    return mesh;
}

void SkinnedCharacterPair::Make(const Vector3f& place, float yaw)
{
    m_Avatar = MakeAvatar();
    m_Mesh = MakeTube(*m_Avatar);
    const Quaternionf turn(0.0f, std::sin(0.5f * yaw), 0.0f, std::cos(0.5f * yaw));
    for (AnimatedCharacterParts* parts : {&m_Real, &m_Optimised})
    {
        parts->MakeCharacter(false);
        // The bones stand as the avatar's rest pose does.
        for (Transform* bone = &parts->Hips(); bone != nullptr;
             bone = bone->GetChildrenCount() > 0 ? &bone->GetChild(0) : nullptr)
            bone->SetLocalPosition(Vector3f(0.0f, kSegment, 0.0f));
        if (parts == &m_Optimised)
            ReadOld(*parts->m_Animator, OptimisedAnimatorLayout{});
        AnimationClip* clip = MakeBendClip();
        parts->m_Clips.push_back(clip);
        parts->m_Controller = MakeBendController(*clip);
        parts->m_Animator->SetAvatar(m_Avatar);
        parts->m_Animator->SetController(parts->m_Controller);
        Transform& root = parts->m_Character->GetTransform();
        root.SetPosition(place);
        root.SetRotation(turn);
        EngineString error;
        auto* renderer = static_cast<SkinnedMeshRenderer*>(
            parts->m_Character->AddComponent(ClassIDs::SkinnedMeshRenderer, nullptr, &error));
        renderer->SetSharedMesh(m_Mesh->GetInstanceID());
        renderer->SetQuality(2);
        (parts == &m_Real ? m_RealRenderer : m_OptimisedRenderer) = renderer;
    }
    // The real renderer reads the root and the chain.
    std::vector<int32_t> bones = {m_Real.m_Character->GetTransform().GetInstanceID()};
    // The order matters: entry 0 is the root and entry 1 is Hips, matching the mesh's bone
    // indices. The walk follows first children, so it relies on a chain without branches.
    for (Transform* bone = &m_Real.Hips(); bone != nullptr;
         bone = bone->GetChildrenCount() > 0 ? &bone->GetChild(0) : nullptr)
        bones.push_back(bone->GetInstanceID());
    EXPECT_EQ(bones.size(), size_t(kBones));
    m_RealRenderer->SetBones(bones.data(), bones.size());
    // The handler is called by hand once the bones are set, so neither renderer waits for a camera
    // to see it.
    for (SkinnedMeshRenderer* renderer : {m_RealRenderer, m_OptimisedRenderer})
        renderer->OnBecameVisibleHandler();
}

void SkinnedCharacterPair::Step(float deltaTime)
{
    // Both animators must get the same delta, or their clip times drift apart and the vertices no
    // longer compare.
    m_Real.m_Animator->Update(deltaTime);
    m_Optimised.m_Animator->Update(deltaTime);
}

void SkinnedCharacterPair::Release()
{
    m_Real.ReleaseCharacter();
    m_Optimised.ReleaseCharacter();
    // The renderers are components of the characters just released, so these pointers are cleared
    // and not destroyed here.
    m_RealRenderer = m_OptimisedRenderer = nullptr;
    if (m_Avatar != nullptr)
        DestroySingleObject(m_Avatar);
    if (m_Mesh != nullptr)
        DestroySingleObject(m_Mesh);
    m_Avatar = nullptr;
    m_Mesh = nullptr;
}
} // namespace Nuvra::Testing
