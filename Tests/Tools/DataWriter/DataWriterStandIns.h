#pragma once
// Stand-ins for class-table rows whose real classes later subsystems build,
// so the data writer's tests can build content with references between
// scene objects and assets and a complete set of start-up managers:
//
//   StandInMeshFilter (component): m_Mesh, a strong reference to a mesh, and
//                                  m_Flags, one byte
//   StandInMesh (asset):           m_Texture, its one reference (a strong one)
//   the managers the global managers file must hold before graphics start:
//   player, input, build, graphics and quality settings and the
//   runtime-initialize-on-load manager, storing nothing.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Tests/Runtime/Objects/StandInClasses.h"

namespace Nuvra::Testing
{
class StandInMesh : public NamedObject
{
    NUVRA_DECLARE_STAND_IN_CLASS(StandInMesh, ClassIDs::Mesh, NamedObject)
public:
    StandInMesh(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    PPtr<StandInTexture2D> m_Texture;

protected:
    ~StandInMesh() override = default;
};

class StandInMeshFilter : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(StandInMeshFilter, ClassIDs::MeshFilter, Component)
public:
    StandInMeshFilter(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    PPtr<StandInMesh> m_Mesh;
    uint8_t m_Flags = 0;

protected:
    ~StandInMeshFilter() override = default;
};

#define NUVRA_DATAWRITER_MANAGER_STAND_IN(Name)                                                            \
    class StandIn##Name : public GlobalGameManager                                                         \
    {                                                                                                      \
        NUVRA_DECLARE_STAND_IN_CLASS(StandIn##Name, ClassIDs::Name, GlobalGameManager)                     \
    public:                                                                                                \
        StandIn##Name(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}         \
    };

NUVRA_DATAWRITER_MANAGER_STAND_IN(PlayerSettings)
NUVRA_DATAWRITER_MANAGER_STAND_IN(InputManager)
// The build settings' graphics-API list, which the sample sets.
class StandInBuildSettings : public GlobalGameManager
{
    NUVRA_DECLARE_STAND_IN_CLASS(StandInBuildSettings, ClassIDs::BuildSettings, GlobalGameManager)
public:
    StandInBuildSettings(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode), m_GraphicsAPIs(label)
    {
    }
    dynamic_array<int32_t> m_GraphicsAPIs;
};
NUVRA_DATAWRITER_MANAGER_STAND_IN(GraphicsSettings)
NUVRA_DATAWRITER_MANAGER_STAND_IN(QualitySettings)
NUVRA_DATAWRITER_MANAGER_STAND_IN(RuntimeInitializeOnLoadManager)

// Registers these stand-ins' callback records (before InitializeClasses).
void RegisterDataWriterStandIns();
} // namespace Nuvra::Testing
