#pragma once
// LoopbackSmtpServer: a minimal mail submission server on 127.0.0.1 for
// the log mail's tests. It serves one session: greeting, EHLO (offering
// STARTTLS in the clear, AUTH PLAIN once upgraded), the TLS upgrade with a
// certificate made when the server starts, sign-in, MAIL, RCPT and DATA,
// and records what the client said.
//
//   LoopbackSmtpServer server(folder);
//   settings.port = server.GetPort(); settings.trustedCertificates = server.GetCertificatePath();
//   DeliverLogMail(settings, mail, &error);
//   LoopbackSmtpServer::Session session = server.WaitForSession();

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Game::Testing
{
class LoopbackSmtpServer
{
public:
    struct Session
    {
        // Every command line the client sent, in order (AUTH lines as sent).
        std::vector<std::string> commands;
        bool upgraded = false;
        // The decoded AUTH PLAIN response: NUL user NUL password.
        std::string signIn;
        // The message between DATA and its end line, CRLF kept.
        std::string message;
        bool ended = false;
    };

    // offerStartTls false: a server that cannot upgrade the link.
    explicit LoopbackSmtpServer(const std::string& folder, bool offerStartTls = true);
    ~LoopbackSmtpServer();

    uint16_t GetPort() const { return m_Port; }
    // The server's certificate, to be trusted as the authority.
    const std::string& GetCertificatePath() const { return m_CertificatePath; }
    // Waits for the one session to end (at most about ten seconds).
    Session WaitForSession();

    // A certificate for 127.0.0.1 of another key, trusted by nobody here.
    static std::string MakeStrangerCertificate(const std::string& folder);

private:
    void Serve();

    bool m_OfferStartTls;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::string m_CertificatePath;
    void* m_Context = nullptr; // the TLS server context
    std::thread m_Thread;
    Session m_Session;
};
} // namespace Game::Testing
