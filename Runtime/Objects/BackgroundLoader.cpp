#include "Runtime/Objects/BackgroundLoader.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Objects/RuntimeScene.h"
#include "Runtime/Objects/SceneLoadOperation.h"

namespace Nuvra
{
namespace
{
BackgroundLoader s_StandIn;
constinit ServiceSlot<BackgroundLoader> s_Loader(s_StandIn);
} // namespace

AsyncOperation* BackgroundLoader::LoadSceneAsync(RuntimeScene& scene, const char* loadPath, int32_t mode,
                                                 bool allowActivation, bool)
{
    // The stand-in runs the whole load (and the collection a single load
    // asks for) as it is queued, unless activation waits.
    SceneLoadOperation* operation =
        NUVRA_NEW(SceneLoadOperation, kMemSceneManager)(scene, loadPath, mode, allowActivation);
    if (operation == nullptr)
        return nullptr;
    operation->Queue();
    return operation;
}

BackgroundLoader& GetBackgroundLoader()
{
    return s_Loader.Get();
}

BackgroundLoader* SetBackgroundLoader(BackgroundLoader* loader)
{
    return s_Loader.Install(loader);
}
} // namespace Nuvra
