#include "Runtime/Player/PlayerSceneLoadCompletion.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/SceneLoadCompletion.h"
#include "Runtime/Player/PlayerLoopNeighbours.h"
#include "Runtime/Player/QualitySettings.h"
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
        GetGlobalCallbacks().m_SceneLoadCompleted.Invoke();
        GetPlayerLoopNeighbours().ReleaseUnusedTemporaryRenderTextures(0);
        if (HasManagerInTable(kDelayedCallManagerIndex))
            GetDelayedCallManager().Update(kAfterLoadingCompleted);
        if (TimeManager* time = GetTimeManagerPtr())
            time->SceneLoaded();
        if (QualitySettings* quality = GetQualitySettingsPtr())
            quality->ApplySettings(-1, false);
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
