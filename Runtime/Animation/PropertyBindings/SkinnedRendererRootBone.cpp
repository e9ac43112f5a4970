#include "Runtime/Animation/PropertyBindings/SkinnedRendererRootBone.h"

#include "Runtime/Animation/PropertyBindings/SkinnedMeshRootBone.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"

namespace Nuvra
{
namespace
{
class SkinnedRendererRootBoneQuery final : public SkinnedMeshRootBoneQuery
{
public:
    uint32_t GetRootBoneNameHash(GameObject& gameObject) override
    {
        const SkinnedMeshRenderer* renderer = gameObject.QueryComponent<SkinnedMeshRenderer>();
        const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        return mesh != nullptr ? mesh->GetRootBoneNameHash() : 0;
    }
};

SkinnedRendererRootBoneQuery s_Query;
} // namespace

void InstallSkinnedRendererRootBoneQuery()
{
    SetSkinnedMeshRootBoneQuery(&s_Query);
}
} // namespace Nuvra
