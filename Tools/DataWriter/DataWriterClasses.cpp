/*
 * Gathers the separate class and builder registrations into one call, and completes the class
 * registry and the tables built on it in a second. The two share the global registry, so the
 * registering call has to come first.
 */
#include "Tools/DataWriter/DataWriterClasses.h"

#include "Classes/PlayerModules.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Tools/DataWriter/ControllerDocument.h"
#include "Tools/DataWriter/MeshGeometry.h"

namespace Nuvra::DataWriter
{
void RegisterDataWriterClasses()
{
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    RegisterScriptingClasses();
    RegisterPlayerClasses();
    RegisterPlayerModuleClasses();
    RegisterMeshGeometryBuilder();
    RegisterControllerDocumentBuilder();
}

void InitializeDataWriterClasses()
{
    // Completes the registry before the manager table's class IDs are set, the order a build
    // requires.
    GetClassRegistry().InitializeClasses();
    InitializeManagerTableClassIDs();
    BuildKeyNameMap();
}
} // namespace Nuvra::DataWriter
