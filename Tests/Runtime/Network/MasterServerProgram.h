#pragma once
// The master server program (Tools/MasterServer) for end-to-end tests,
// started on a free port of 127.0.0.1 with its output in a pipe; stopped
// with SIGTERM at the end. Only where the build names the program.

#ifdef NUVRA_MASTER_SERVER_PROGRAM
#include "Platform/NetPeer/Peer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
// A port taken by a peer and let go again; 0 when none could be taken.
inline uint16_t FreeLoopbackPort()
{
    Net::Peer probe;
    if (!probe.Startup(1, 0))
        return 0;
    const uint16_t port = probe.GetInternalID().port;
    probe.Shutdown(0);
    return port;
}

// The program with "-port <port>" and the given switches.
class MasterServerProgram
{
public:
    explicit MasterServerProgram(uint16_t port, std::vector<std::string> switches = {})
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        switches.insert(switches.begin(), {NUVRA_MASTER_SERVER_PROGRAM, "-port", std::to_string(port)});
        std::vector<char*> arguments;
        for (std::string& text : switches)
            arguments.push_back(text.data());
        arguments.push_back(nullptr);
        if (posix_spawn(&m_Pid, NUVRA_MASTER_SERVER_PROGRAM, &actions, nullptr, arguments.data(), environ) !=
            0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_Output = pipeEnds[0];
        fcntl(m_Output, F_SETFL, O_NONBLOCK);
    }
    ~MasterServerProgram()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Output >= 0)
            close(m_Output);
    }
    bool Started() const { return m_Pid > 0; }
    // Everything printed so far.
    const std::string& Output()
    {
        char buffer[512];
        ssize_t count = 0;
        while ((count = read(m_Output, buffer, sizeof(buffer))) > 0)
            m_Text.append(buffer, static_cast<size_t>(count));
        return m_Text;
    }

private:
    pid_t m_Pid = -1;
    int m_Output = -1;
    std::string m_Text;
};

} // namespace Nuvra::Testing
#endif
