#pragma once
// LogMail: hands a collected log to a mail server by SMTP on the
// submission port. The link is always upgraded to TLS before anything is
// said (a server that cannot upgrade gets nothing), the server's
// certificate is verified the standard way and the account signs in with
// its password. None of the account's values is built in: they are the
// player's settings, read once from the environment, and the password is
// never written to the log, the mail or the screen.
//
//   LogMailSender sender;
//   sender.Start(GetLogMailSettings(), LogMail{subject, body});
//   ... each frame: if (auto result = sender.TakeResult()) log *result;

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Game
{
struct LogMailSettings
{
    std::string host;
    uint16_t port = 587;
    // Recipient, sender and user name at once.
    std::string account;
    std::string password;
    std::string senderName;
    // A PEM file of the authorities to trust in place of the system's (tests).
    std::string trustedCertificates;
    int timeoutSeconds = 30;

    bool IsComplete() const { return !host.empty() && !account.empty(); }
};
// The player's mail settings: NUVRA_LOG_MAIL_HOST, NUVRA_LOG_MAIL_ACCOUNT,
// NUVRA_LOG_MAIL_PASSWORD and NUVRA_LOG_MAIL_SENDER, read on first use.
LogMailSettings& GetLogMailSettings();

struct LogMail
{
    std::string subject;
    std::string body;
};

// The message as it goes on the wire: headers (no line breaks left in any
// of their values, so a logged text cannot add a header) and the body with
// CRLF line ends.
std::string FormatLogMail(const LogMailSettings& settings, const LogMail& mail);
// One blocking delivery; false with the reason (never the password) when
// the settings are unusable or the server refuses at any step.
bool DeliverLogMail(const LogMailSettings& settings, const LogMail& mail, std::string* error);

// One delivery at a time on a background thread; the result is taken on
// the main thread. The thread reads only its own copies of the settings
// and the mail.
class LogMailSender
{
public:
    LogMailSender() = default;
    ~LogMailSender();
    LogMailSender(const LogMailSender&) = delete;
    LogMailSender& operator=(const LogMailSender&) = delete;

    // False (nothing started) while a delivery is still running.
    bool Start(const LogMailSettings& settings, LogMail mail);
    // The finished delivery's log line, once; empty while it runs or when
    // nothing was started.
    std::optional<std::string> TakeResult();
    bool IsBusy() const { return m_Pending && !m_Done.load(std::memory_order_acquire); }
    // Waits for a running delivery (bounded by the settings' timeout).
    void Wait();

private:
    std::thread m_Thread;
    // Set by the thread after it wrote m_Result (release); the main thread
    // reads m_Result only after an acquire load sees it.
    std::atomic<bool> m_Done{false};
    std::string m_Result;
    // A started delivery whose result was not taken yet (main thread only).
    bool m_Pending = false;
};
} // namespace Game
