/*
 * Keeps the one slot through which callers reach the social service, together with the fallback
 * object that slot is built around. GetSocialService and SetSocialService only pass through to the
 * slot, so a reference fetched before an install does not follow the change. The fallback drops
 * each completion uncalled, so code that waits for an answer has to test IsAvailable or the flags
 * first.
 */
#include "Platform/Social/Service/SocialService.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra::Social
{
namespace
{
// No game service on this device: nothing is offered and nothing answers.
class UnavailableSocialService : public SocialService
{
public:
    bool IsAvailable() override { return false; }
    uint32_t GetKinds() override { return 0; }
    uint32_t GetFeatures() override { return 0; }
    bool IsAuthenticated() override { return false; }
    std::string GetAlias() override { return {}; }
    std::string GetPlayerID() override { return {}; }
    bool IsUnderage() override { return false; }
    void SetAuthenticateHandler(AuthenticateHandler) override {}
    void Authenticate(ErrorCompletion) override {}
    void LoadPhoto(const std::string&, ImageCompletion) override {}
    void LoadFriendPlayers(PlayersCompletion) override {}
    void LoadFriendIdentifiers(IdentifiersCompletion) override {}
    void LoadPlayers(const std::vector<std::string>&, PlayersCompletion) override {}
    void LoadAchievements(AchievementsCompletion) override {}
    void ReportAchievement(const SocialAchievementState&, ErrorCompletion) override {}
    void ResetAchievements(ErrorCompletion) override {}
    void LoadAchievementInfos(InfosCompletion) override {}
    void LoadAchievementImage(const std::string&, ImageCompletion) override {}
    void ReportScores(const std::vector<SocialScoreEntry>&, ErrorCompletion) override {}
    void ReportScore(const SocialScoreEntry&, ErrorCompletion) override {}
    // Null here means there is no load to poll, so a caller checks the pointer before asking
    // IsLoading.
    std::shared_ptr<SocialBoard> LoadBoard(const SocialBoardQuery&, BoardCompletion) override { return nullptr; }
    void PresentScreen(int32_t, const std::string&, int32_t, std::function<void()>) override {}
    bool IsScreenPresented() override { return false; }
    void DismissScreen() override {}
};

UnavailableSocialService s_Unavailable;
// constinit makes the build fail unless the slot is initialized at compile time, so initializers
// of other globals can already use it.
constinit ServiceSlot<SocialService> s_Service(s_Unavailable);
} // namespace

SocialService& GetSocialService()
{
    return s_Service.Get();
}

SocialService* SetSocialService(SocialService* service)
{
    return s_Service.Install(service);
}
} // namespace Nuvra::Social
