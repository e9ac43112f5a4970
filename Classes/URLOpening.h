#pragma once
// The shell's application services: opening a URL a script chose and the
// network's reachability (the network layer's answer). On the desktop the URL goes to the desktop's
// opener program as its one argument, started without a shell; headless
// (no opener) the URL is only logged. A text that could read as an option
// (it starts with "-") or that holds control characters is refused, so a
// script's text can never become a command line of its own.
//
//   ShellApplicationServices services("xdg-open");
//   SetApplicationPlatformServices(&services);

#include "Runtime/Player/ApplicationPlatformServices.h"

#include <string>
#include <string_view>
#include <vector>

namespace Nuvra
{
// Whether a script's text may be handed to the opener.
bool IsOpenableURL(std::string_view url);

class ShellApplicationServices final : public ApplicationPlatformServices
{
public:
    // An empty opener only logs the URLs.
    explicit ShellApplicationServices(std::string opener);

    void OpenPlatformURL(const char* url) override;
    // From the network layer's interface list.
    int32_t GetInternetReachability() override;

    // Waits for every opener started and answers how many ended with exit code 0.
    int WaitForOpeners();

private:
    // Collects the openers that have ended, so none stays a zombie.
    void ReapEnded();

    std::string m_Opener;
    std::vector<int> m_Running;
};
} // namespace Nuvra
