/*
 * Gives a new component its queue of 3000 and an empty materials list, then registers the
 * component and its Mat record with the runtime, field by field.
 */
#include "Game/World/Screen/RenderQueueOverride.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RenderQueueOverride::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    renderQueue = 3000;
    // Each component gets its own list, so code that reads materials meets an empty list rather
    // than null.
    materials = Nuvra::Vorpex::New<System::Collections::Generic::List<Mat*>>();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::Mat, "Game", "Mat", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sharedMat, kFieldPublic)
    VORPEX_FIELD(previousQueue, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RenderQueueOverride, "Game", "RenderQueueOverride", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(renderQueue, kFieldPublic)
    VORPEX_FIELD(materials, kFieldPublic)
VORPEX_END_CLASS()
