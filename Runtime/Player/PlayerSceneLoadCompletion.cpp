/*
 * Hooks the player's work after a scene load into the loading code through one static object.
 */
#include "Runtime/Player/PlayerSceneLoadCompletion.h"

#include "Runtime/Objects/SceneLoadCompletion.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/TimeManager.h"

namespace Nuvra
{
namespace
{
class PlayerSceneLoadCompletion final : public SceneLoadCompletion
{
public:
    void AfterSceneLoad() override
    {
        // The activation work runs first, so the time manager hears of the load only once that
        // work is over.
        PrepareSceneActivation();
        if (TimeManager* time = GetTimeManagerPtr())
            time->SceneLoaded();
    }
};

PlayerSceneLoadCompletion s_Completion;
} // namespace

void InstallPlayerSceneLoadCompletion()
{
    SetSceneLoadCompletion(&s_Completion);
}

void RemovePlayerSceneLoadCompletion()
{
    SetSceneLoadCompletion(nullptr);
}
} // namespace Nuvra
