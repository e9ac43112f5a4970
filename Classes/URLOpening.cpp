/*
 * Hands a script's URL to an external opener process after checking its text, and keeps the ids of
 * the started processes in m_Running until they are collected. Each new request first collects
 * those that have ended, without blocking.
 */
#include "Classes/URLOpening.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Network/Linux/Reachability.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Nuvra
{
bool IsOpenableURL(std::string_view url)
{
    if (url.empty() || url.front() == '-')
        return false;
    for (const char c : url)
    {
        // With a signed char, UTF-8 bytes such as 0xC3 would be negative and fail the test below.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

ShellApplicationServices::ShellApplicationServices(std::string opener) : m_Opener(std::move(opener))
{
}

void ShellApplicationServices::OpenPlatformURL(const char* url)
{
    ReapEnded();
    // A null url becomes empty text and is refused below, so past that check url is not null.
    const std::string_view text = url != nullptr ? std::string_view(url) : std::string_view();
    if (!IsOpenableURL(text))
    {
        ErrorString("OpenURL: refused a URL that is empty, starts with '-' or holds control characters");
        return;
    }
    if (m_Opener.empty())
    {
        PrintConsole("OpenURL: %s\n", url);
        return;
    }
    // The opener and the URL as the only two words: no shell reads them.
    std::string program = m_Opener;
    std::string argument(text);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t process = -1;
    // Searches PATH, and returns the error number itself rather than setting errno.
    const int error = posix_spawnp(&process, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0)
    {
        ErrorString(("OpenURL: could not start " + m_Opener).c_str());
        return;
    }
    m_Running.push_back(process);
}

void ShellApplicationServices::ReapEnded()
{
    // With WNOHANG, 0 means still running; an ended process or an error gives another value and
    // drops the entry.
    std::erase_if(m_Running, [](int process) { return waitpid(process, nullptr, WNOHANG) != 0; });
}

int ShellApplicationServices::WaitForOpeners()
{
    int succeeded = 0;
    for (const int process : m_Running)
    {
        int status = 0;
        if (waitpid(process, &status, 0) == process && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++succeeded;
    }
    m_Running.clear();
    return succeeded;
}

// The full qualification is needed: the bare name would find this method and recurse without end.
int32_t ShellApplicationServices::GetInternetReachability() { return ::Nuvra::GetInternetReachability(); }
} // namespace Nuvra
