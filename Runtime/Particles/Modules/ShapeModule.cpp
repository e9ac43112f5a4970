#include "Runtime/Particles/Modules/ShapeModule.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr float kMinRadius = 0.01f;
constexpr float kMaxAngle = 90.0f;
constexpr float kFullArc = 360.0f;
} // namespace

ShapeModule::ShapeModule() : ParticleSystemModule(true) {}

void ShapeModule::ResetRandom(const ParticleSystemSettings& settings)
{
    SeedModuleRandom(random, settings);
}

void ShapeModule::ResetToDefaults()
{
    ShapeModule fresh;
    enabled = fresh.enabled;
    type = fresh.type;
    radius = fresh.radius;
    angle = fresh.angle;
    length = fresh.length;
    boxX = fresh.boxX;
    boxY = fresh.boxY;
    boxZ = fresh.boxZ;
    arc = fresh.arc;
    placementMode = fresh.placementMode;
    m_Mesh = fresh.m_Mesh;
    m_MeshRenderer = fresh.m_MeshRenderer;
    m_SkinnedMeshRenderer = fresh.m_SkinnedMeshRenderer;
    m_MeshMaterialIndex = fresh.m_MeshMaterialIndex;
    m_MeshNormalOffset = fresh.m_MeshNormalOffset;
    m_UseMeshMaterialIndex = fresh.m_UseMeshMaterialIndex;
    m_UseMeshColors = fresh.m_UseMeshColors;
    randomDirection = fresh.randomDirection;
    m_TotalArea = fresh.m_TotalArea;
    m_Triangles.clear();
    m_ResolvedMesh = fresh.m_ResolvedMesh;
    m_MeshBounds = fresh.m_MeshBounds;
}

void ShapeModule::Validate()
{
    type = std::clamp(type, static_cast<int32_t>(kShapeSphere), static_cast<int32_t>(kShapeLast));
    placementMode = std::clamp(placementMode, static_cast<int32_t>(kPlacementVertex),
                               static_cast<int32_t>(kPlacementTriangle));
    angle = ClampSetting(angle, 0.0f, kMaxAngle);
    radius = AtLeast(radius, kMinRadius);
    length = AtLeast(length, 0.0f);
    boxX = AtLeast(boxX, 0.0f);
    boxY = AtLeast(boxY, 0.0f);
    boxZ = AtLeast(boxZ, 0.0f);
    arc = ClampSetting(arc, 0.0f, kFullArc);
    if (m_ResolvedMesh != nullptr)
    {
        const int32_t last = static_cast<int32_t>(m_ResolvedMesh->GetSubMeshCount()) - 1;
        m_MeshMaterialIndex = std::clamp(m_MeshMaterialIndex, 0, std::max(last, 0));
    }
}

template <class TransferFunction> void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferBase(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(arc, "arc");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_MeshRenderer, "m_MeshRenderer");
    transfer.TransferWithTypeName(m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer", "PPtr<SkinnedMeshRenderer>");
    transfer.Transfer(m_MeshMaterialIndex, "m_MeshMaterialIndex");
    transfer.Transfer(m_MeshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(m_UseMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(m_UseMeshColors, "m_UseMeshColors");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // The cone base used to tilt directions by a random disc point.
        if (transfer.IsStoredVersionAtMost(1) && type == kShapeConeBase)
            randomDirection = true;
    }
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ShapeModule)
} // namespace Nuvra
