// The floor state's calls into the score keeper, the analytics reporter,
// the input kit and the ambient light, answered by the live objects of the scene.

#include "Game/Orchestration/FloorNeighbours.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Run/Floor/FloorServices.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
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

    bool IsContinuePressed() override
    {
        Joyline::KitPlayer* kit = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
        return kit != nullptr && kit->GetButtonDown(InputController::GetActionName(kContinueAction));
    }
};

GameFloorServices s_FloorServices;
} // namespace

void InstallFloorNeighbours()
{
    SetFloorServices(&s_FloorServices);
}
} // namespace Game
