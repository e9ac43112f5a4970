/*
 * Holds the scene list's source in a slot that knows no scenes until one is installed.
 */
#include "Runtime/Objects/SceneLoadInfoSources.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NoSceneLoadInfoSources final : public SceneLoadInfoSources
{
public:
    // A count of 0 puts every index out of range, so ResolveSceneLoadInfo does not go on to
    // GetScenePath.
    int32_t GetSceneCount() override { return 0; }
    EngineString GetScenePath(int32_t) override { return EngineString(); }
    int32_t GetLevelIndex(const char*) override { return -1; }
};

NoSceneLoadInfoSources s_NoSources;
// Main thread only, like scene loading itself.
constinit ServiceSlot<SceneLoadInfoSources> s_Slot(s_NoSources);
} // namespace

SceneLoadInfoSources& GetSceneLoadInfoSources()
{
    return s_Slot.Get();
}

void SetSceneLoadInfoSources(SceneLoadInfoSources* sources)
{
    s_Slot.Install(sources);
}
} // namespace Nuvra
