/*
 * Defines how the test classes are serialized and hands their registration functions to the class
 * registry. Each Transfer template runs the base class's transfer before its own fields, and one
 * body serves whichever transfer function it is instantiated with, so the order of the calls is
 * the stored order. RegisterDataWriterStandIns only fills in callbacks, which is why
 * DataWriterEnvironment calls it before InitializeClasses.
 */
#include "Tests/Tools/DataWriter/DataWriterStandIns.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Testing
{
template <class TransferFunction> void StandInMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kMetaStrongReference);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(StandInMesh)

template <class TransferFunction> void StandInMeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaStrongReference);
    // One byte wide, so Align follows it to bring the stream back to its boundary; content sets
    // the field by this name, as StandInProject does with "m_Flags": 7.
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Align();
}
NUVRA_IMPLEMENT_OBJECT_CLASS(StandInMeshFilter)

#define NUVRA_DATAWRITER_MANAGER_STAND_IN_IMPLEMENTATION(Name)                                             \
    template <class TransferFunction> void StandIn##Name::Transfer(TransferFunction& transfer)             \
    {                                                                                                      \
        Super::Transfer(transfer);                                                                         \
    }                                                                                                      \
    NUVRA_IMPLEMENT_OBJECT_CLASS(StandIn##Name)

NUVRA_DATAWRITER_MANAGER_STAND_IN_IMPLEMENTATION(PlayerSettings)
NUVRA_DATAWRITER_MANAGER_STAND_IN_IMPLEMENTATION(InputManager)
template <class TransferFunction> void StandInBuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(StandInBuildSettings)
NUVRA_DATAWRITER_MANAGER_STAND_IN_IMPLEMENTATION(GraphicsSettings)
NUVRA_DATAWRITER_MANAGER_STAND_IN_IMPLEMENTATION(QualitySettings)
NUVRA_DATAWRITER_MANAGER_STAND_IN_IMPLEMENTATION(RuntimeInitializeOnLoadManager)

namespace
{
// Keys the record by the class's own kClassID and passes the address of its RegisterClass; the
// other three arguments stay null.
template <class T> void Register()
{
    GetClassRegistry().SetClassRegistrationCallback(T::kClassID, &T::RegisterClass, nullptr, nullptr, nullptr);
}
} // namespace

void RegisterDataWriterStandIns()
{
    Register<StandInMesh>();
    Register<StandInMeshFilter>();
    Register<StandInPlayerSettings>();
    Register<StandInInputManager>();
    Register<StandInBuildSettings>();
    Register<StandInGraphicsSettings>();
    Register<StandInQualitySettings>();
    Register<StandInRuntimeInitializeOnLoadManager>();
}
} // namespace Nuvra::Testing
