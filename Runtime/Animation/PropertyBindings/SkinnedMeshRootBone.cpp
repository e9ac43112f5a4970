#include "Runtime/Animation/PropertyBindings/SkinnedMeshRootBone.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullRootBoneQuery final : public SkinnedMeshRootBoneQuery
{
public:
    uint32_t GetRootBoneNameHash(GameObject&) override { return 0; }
};

NullRootBoneQuery s_NullQuery;
constinit ServiceSlot<SkinnedMeshRootBoneQuery> s_Query(s_NullQuery);
} // namespace

SkinnedMeshRootBoneQuery& GetSkinnedMeshRootBoneQuery()
{
    return s_Query.Get();
}

SkinnedMeshRootBoneQuery* SetSkinnedMeshRootBoneQuery(SkinnedMeshRootBoneQuery* query)
{
    return s_Query.Install(query);
}
} // namespace Nuvra
