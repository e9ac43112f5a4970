// The demo's skinned character: a square column two units tall on two
// bones, the upper bone turning about the view axis bends its top half.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <algorithm>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kRings = 9;          // rings of four vertices from y = 0 to y = 2
constexpr float kHalfWidth = 0.2f;
constexpr float kHeight = 2.0f;
} // namespace

SkinnedMeshRenderer* FirstFrameScene::AddSkinnedCharacter(const Vector3f& position)
{
    std::vector<Vector3f> vertices;
    std::vector<float> uvs;
    std::vector<BoneInfluence> weights;
    for (int ring = 0; ring < kRings; ++ring)
    {
        const float y = kHeight * float(ring) / float(kRings - 1);
        // Lower half on bone 0, upper half on bone 1, blended across the middle.
        const float upper = std::clamp((y - 0.6f) / 0.8f, 0.0f, 1.0f);
        for (int corner = 0; corner < 4; ++corner)
        {
            const float x = (corner == 0 || corner == 3) ? -kHalfWidth : kHalfWidth;
            const float z = corner < 2 ? -kHalfWidth : kHalfWidth;
            vertices.push_back(Vector3f(x, y, z));
            uvs.push_back(corner % 2 == 0 ? 0.0f : 1.0f);
            uvs.push_back(y / kHeight);
            BoneInfluence influence;
            influence.weight[0] = 1.0f - upper;
            influence.weight[1] = upper;
            influence.boneIndex[0] = 0;
            influence.boneIndex[1] = 1;
            weights.push_back(influence);
        }
    }
    std::vector<uint16_t> indices;
    for (int ring = 0; ring + 1 < kRings; ++ring)
        for (int side = 0; side < 4; ++side)
        {
            const uint16_t a = uint16_t(ring * 4 + side), b = uint16_t(ring * 4 + (side + 1) % 4);
            const uint16_t c = uint16_t(a + 4), d = uint16_t(b + 4);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(mesh->GetInstanceID());
    // Weights first: a skinned mesh lays out its vertices with position,
    // normal and tangent alone in the first stream, which the device skins.
    mesh->SetBoneWeights(weights.data(), uint32_t(weights.size()));
    mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
    mesh->SetUV(0, uvs.data(), 2, uint32_t(vertices.size()));
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    mesh->RecalculateBounds();
    // Bind poses: the inverse of each bone's place in the rest pose.
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    poses[1].m_Data[13] = -1.0f;
    mesh->SetBindposes(poses, 2);

    GameObject* character = CreateGameObject("Character", "Transform", "SkinnedMeshRenderer", nullptr);
    m_GameObjects.push_back(character->GetInstanceID());
    character->GetTransform().SetPosition(position);
    GameObject* lower = CreateGameObject("Hips", "Transform", nullptr);
    GameObject* upper = CreateGameObject("Chest", "Transform", nullptr);
    m_GameObjects.push_back(lower->GetInstanceID());
    m_GameObjects.push_back(upper->GetInstanceID());
    lower->GetTransform().SetPosition(position);
    upper->GetTransform().SetPosition(position + Vector3f(0.0f, 1.0f, 0.0f));
    m_CharacterBone = upper->GetInstanceID();

    SkinnedMeshRenderer& renderer = *character->QueryComponent<SkinnedMeshRenderer>();
    renderer.SetSharedMesh(mesh->GetInstanceID());
    const int32_t bones[2] = {lower->GetTransform().GetInstanceID(), upper->GetTransform().GetInstanceID()};
    renderer.SetBones(bones, 2);
    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(m_Opaque->GetInstanceID(), 0);
    UpdateRenderers(true);
    return &renderer;
}

void FirstFrameScene::BendCharacter(float degrees)
{
    if (GameObject* bone = PPtr<GameObject>::FromInstanceID(m_CharacterBone).Dereference())
        bone->GetTransform().SetRotation(
            EulerToQuaternion(Vector3f(0.0f, 0.0f, degrees * 3.1415927f / 180.0f), kRotationOrderZXY));
}
} // namespace Nuvra
