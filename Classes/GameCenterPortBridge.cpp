/*
 * Forwards the game's achievement port to the Game Center plugin, puts the plugin on a social
 * service client, and calls the added report handlers itself after each report.
 */
#include "Classes/GameCenterPortBridge.h"

#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Kits/Social/SocialClasses.h"
#include "Kits/Social/SocialGameCenterClient.h"
#include "Kits/Social/SocialServices.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/GCHandle.h"

#include <vector>

namespace Nuvra
{
namespace
{
class PluginGameCenterPort : public Game::GameCenterPort
{
public:
    void AuthenticateLocalPlayer() override { ::Social::GameCenterPlugin::AuthenticateLocalPlayer(); }
    bool IsAuthenticated() override { return ::Social::GameCenterPlugin::get_IsLocalPlayerAuthenticated(); }
    void AddAchievementReported(System::Delegate* handler) override
    {
        // Held by the engine, so through a handle; kept for the run.
        if (handler != nullptr)
            m_Reported.push_back(Vorpex::GCHandleNew(handler, Vorpex::GCHandleKind::kStrong));
    }
    void ShowCompletionBanners(bool show) override { ::Social::GameCenterPlugin::SetShowsCompletionBanner(show); }
    // The handlers run inside this call, once the plugin's report has returned, each with null as
    // its one argument. A handler added twice holds two handles and is invoked twice.
    void ReportAchievement(System::String* identifier, double percent) override
    {
        ::Social::GameCenterPlugin::ReportAchievement(identifier, percent);
        for (uint32_t handle : m_Reported)
            if (auto* handler = static_cast<System::Delegate*>(Vorpex::GCHandleTarget(handle)))
            {
                void* arguments[1] = {nullptr};
                handler->DynamicInvoke(arguments);
            }
    }
    void ShowAchievements() override { ::Social::GameCenterPlugin::ShowAchievementsView(); }
    void ResetAllAchievements() override { ::Social::GameCenterPlugin::ResetAchievements(); }

private:
    std::vector<uint32_t> m_Reported;
};

// Both are static because the setters below are given their bare addresses.
PluginGameCenterPort s_Port;
Social::SocialGameCenterClient s_Client;
} // namespace

void InstallGameCenterPortBridge()
{
    // The client goes in before the port, so the plugin has its service by the time the game can
    // call through the port.
    Social::SetGameCenterService(&s_Client);
    Game::SetGameCenterPort(&s_Port);
}
} // namespace Nuvra
