// The floor state's calls into the score keeper, the analytics reporter,
// the input kit, the game camera, the entity registry, the run music and
// the ambient light, answered by the live objects of the scene.

#include "Game/Orchestration/FloorNeighbours.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/UI/Manager/UiManager.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// The kit's confirm action: the pad's first face button or the return key.
constexpr int32_t kContinueAction = 7;

class GameFloorServices final : public FloorServices
{
public:
    // A new floor starts without the damage that cancels the floor bonus.
    void ClearScoreBonus() override
    {
        ScoreKeeper* score = ScoreKeeper::get_Instance();
        if (NuvraEngine::Obj<ScoreKeeper>(score))
            score->ClearFloorDamage();
    }

    // The analytics reporter hears of the new floor and of every new whole
    // hour of play.
    void ReportFloorStart(int32_t) override
    {
        if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
            reporter->ReportFloorStarted();
    }
    void ReportHoursPlayed(int32_t hours) override
    {
        if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
            reporter->ReportCounterMilestone(hours);
    }

    // The run's music (the music table's first track) follows the floor:
    // its state parameter is the level on the map and 0 when the run is left.
    void PlayLevelMusic(int32_t parameter) override
    {
        GameAudioManager::PlayMusicWithParameter(kRunMusicTrack, Nuvra::Vorpex::NewString(AudioNames::kStateParameter),
                                                 static_cast<float>(parameter));
    }

    // On the map the rig stops following the player: the room the player
    // left is not in view behind the board, its weather and shakes end with
    // it. Entering a room gives the camera back, and so does the floor's end,
    // whatever state comes next (the next floor parks it again on its map).
    void CameraMapView() override
    {
        if (GameCamera* camera = LiveCamera())
            camera->Park();
    }
    void CameraExitStep() override
    {
        GameCamera* camera = LiveCamera();
        if (camera == nullptr)
            return;
        if (CurrentPlayerOrNone() != nullptr)
            camera->ResetToPlayer();
        else
            camera->set_CameraMode(0);
    }

    void ResetRegistryFloorLists() override
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        if (NuvraEngine::Obj<EntityRegistry>(registry))
            registry->ResetFloorLists();
    }

    // The map view hid the HUD's play sections (the portrait among them):
    // the floor's start and every room entry bring them back.
    void RefreshPlayerHud() override
    {
        UiManager* ui = UiManager::get_Instance();
        if (NuvraEngine::Obj<UiManager>(ui))
            ui->RefreshHudAfterFrame();
    }

    bool IsContinuePressed() override
    {
        Joyline::KitPlayer* kit = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
        return kit != nullptr && kit->GetButtonDown(InputController::GetActionName(kContinueAction));
    }

private:
    static constexpr int32_t kRunMusicTrack = 0;

    static GameCamera* LiveCamera()
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        GameCamera* camera = NuvraEngine::Obj<EntityRegistry>(registry) ? registry->get_GameCamera() : nullptr;
        return NuvraEngine::Obj<GameCamera>(camera) ? camera : nullptr;
    }
};

GameFloorServices s_FloorServices;
} // namespace

void InstallFloorNeighbours()
{
    SetFloorServices(&s_FloorServices);
}
} // namespace Game
