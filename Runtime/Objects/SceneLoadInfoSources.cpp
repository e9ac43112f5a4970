#include "Runtime/Objects/SceneLoadInfoSources.h"

namespace Nuvra
{
namespace
{
class NoSceneLoadInfoSources final : public SceneLoadInfoSources
{
public:
    int32_t GetSceneCount() override { return 0; }
    EngineString GetScenePath(int32_t) override { return EngineString(); }
    int32_t GetLevelIndex(const char*) override { return -1; }
    EngineString GetSceneStreamPath(const char*) override { return EngineString(); }
};

NoSceneLoadInfoSources s_NoSources;
// Main thread only, like scene loading itself.
SceneLoadInfoSources* s_Sources = &s_NoSources;
} // namespace

SceneLoadInfoSources& GetSceneLoadInfoSources()
{
    return *s_Sources;
}

void SetSceneLoadInfoSources(SceneLoadInfoSources* sources)
{
    s_Sources = sources != nullptr ? sources : &s_NoSources;
}
} // namespace Nuvra
