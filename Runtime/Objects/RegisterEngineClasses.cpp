#include "Runtime/Objects/RegisterEngineClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"

namespace Nuvra
{
namespace
{
template <class T>
void RegisterClassCallbacks(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(T::kClassID, &T::RegisterClass, nullptr, nullptr, nullptr);
}
} // namespace

void RegisterEngineClasses(ClassRegistry& registry)
{
    RegisterClassCallbacks<EditorExtension>(registry);
    RegisterClassCallbacks<GameManager>(registry);
    RegisterClassCallbacks<GlobalGameManager>(registry);
    RegisterClassCallbacks<LevelGameManager>(registry);
}

void RegisterEngineClasses()
{
    RegisterEngineClasses(GetClassRegistry());
}
} // namespace Nuvra
