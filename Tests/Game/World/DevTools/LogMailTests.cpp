// The log mail against a mail server of the test's own on 127.0.0.1: the
// link is upgraded to TLS and the certificate verified before the account
// signs in and the message goes; a certificate nobody trusts, or a server
// that cannot upgrade, gets neither the password nor the mail; logged
// texts cannot add headers; unusable settings contact nobody.

#include "Game/World/DevTools/LogMail.h"
#include "Tests/Support/Game/LoopbackSmtpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// Checks what the log mail sends over the wire and what it refuses to send. The delivery tests
// start a LoopbackSmtpServer in a folder of their own, point settings at it, call DeliverLogMail
// and then compare the session the server recorded. The header test looks only at the text from
// FormatLogMail, and the settings test runs without a server. The password is one shared constant,
// so it can be searched for wherever it must not appear.
constexpr const char* kPassword = "pass-7f3a";

class LogMailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep the certificate files of parallel or successive
        // tests apart.
        m_Folder = std::filesystem::temp_directory_path() /
                   ("nuvra-log-mail-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    LogMailSettings SettingsFor(const LoopbackSmtpServer& server) const
    {
        LogMailSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.GetPort();
        settings.account = "dev@example.test";
        settings.password = kPassword;
        // The quotes are deliberate: the From header is expected to carry the name without them,
        // as they would end the quoted name early.
        settings.senderName = "Nuvra \"Dev\" Log";
        // Trusts the certificate of this very server; the untrusted case below replaces just this
        // field.
        settings.trustedCertificates = server.GetCertificatePath();
        settings.timeoutSeconds = 10;
        return settings;
    }

    std::filesystem::path m_Folder;
};

bool SaidAny(const LoopbackSmtpServer::Session& session, const char* prefix)
{
    for (const std::string& command : session.commands)
        if (command.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST_F(LogMailTest, TheMailGoesOnlyAfterTheUpgradeAndTheSignIn)
{
    LoopbackSmtpServer server(m_Folder.string());
    std::string error;
    const bool sent = DeliverLogMail(SettingsFor(server), LogMail{"Log console: boom", "Error\nboom\nat Main()\n"}, &error);
    // Collected before the assertions, whether or not the delivery succeeded.
    const LoopbackSmtpServer::Session session = server.WaitForSession();
    ASSERT_TRUE(sent) << error;
    // Also guards the indexed reads of the first two commands below.
    ASSERT_GE(session.commands.size(), 8u);
    // The upgrade comes before anything but the greeting's EHLO.
    EXPECT_EQ(session.commands[0].rfind("EHLO", 0), 0u);
    EXPECT_EQ(session.commands[1], "STARTTLS");
    EXPECT_TRUE(session.upgraded);
    // The sign-in is an empty identity, NUL, the account, NUL, the password. The length 18 is the
    // 16 characters of the account plus both NULs; without it the string would end at the leading
    // NUL and be empty.
    EXPECT_EQ(session.signIn, std::string("\0dev@example.test\0", 18) + kPassword);
    EXPECT_TRUE(SaidAny(session, "MAIL FROM:<dev@example.test>"));
    EXPECT_TRUE(SaidAny(session, "RCPT TO:<dev@example.test>"));
    EXPECT_TRUE(session.ended);
    EXPECT_NE(session.message.find("To: <dev@example.test>\r\n"), std::string::npos) << session.message;
    EXPECT_NE(session.message.find("From: \"Nuvra Dev Log\" <dev@example.test>\r\n"), std::string::npos);
    EXPECT_NE(session.message.find("Subject: Log console: boom\r\n"), std::string::npos);
    EXPECT_NE(session.message.find("\r\n\r\nError\r\nboom\r\nat Main()\r\n"), std::string::npos);
    EXPECT_EQ(session.message.find(kPassword), std::string::npos);
}

TEST_F(LogMailTest, NeitherThePasswordNorTheMailReachAServerThatIsNotTrustedOrCannotUpgrade)
{
    struct Case
    {
        const char* name;
        bool offerStartTls;
        bool stranger;
    };
    // Each case breaks one condition: the first server offers the upgrade but shows a certificate
    // the settings do not trust, the second has the right certificate but offers no upgrade.
    for (const Case& c : {Case{"untrusted certificate", true, true}, Case{"no upgrade offered", false, false}})
    {
        LoopbackSmtpServer server(m_Folder.string(), c.offerStartTls);
        LogMailSettings settings = SettingsFor(server);
        if (c.stranger)
            settings.trustedCertificates = LoopbackSmtpServer::MakeStrangerCertificate(m_Folder.string());
        std::string error;
        EXPECT_FALSE(DeliverLogMail(settings, LogMail{"Log console: x", "Log\nx\n"}, &error)) << c.name;
        const LoopbackSmtpServer::Session session = server.WaitForSession();
        EXPECT_FALSE(error.empty()) << c.name;
        // The error text is meant to be shown, so it must not repeat the password.
        EXPECT_EQ(error.find(kPassword), std::string::npos) << c.name;
        EXPECT_TRUE(session.signIn.empty()) << c.name;
        EXPECT_FALSE(SaidAny(session, "AUTH")) << c.name;
        EXPECT_FALSE(SaidAny(session, "MAIL")) << c.name;
        EXPECT_TRUE(session.message.empty()) << c.name;
    }
}

TEST_F(LogMailTest, ALoggedTextCannotAddAHeader)
{
    LogMailSettings settings;
    settings.account = "dev@example.test";
    settings.senderName = "Dev\r\nBcc: name\"d";
    const std::string text =
        FormatLogMail(settings, LogMail{"Log console: hi\r\nBcc: someone@example.test", "line\nBcc: body text\n"});
    // The + 2 keeps the last header's CRLF, so a search ending in CRLF also matches the final
    // header, and the rest of the text begins with the empty line.
    const std::string headers = text.substr(0, text.find("\r\n\r\n") + 2);
    EXPECT_EQ(headers.find("\r\nBcc:"), std::string::npos) << headers;
    // CR and LF each turn into a space, hence the two spaces before "Bcc:", which is now plain
    // subject text. In the sender name the inner quote is dropped as well, making "named".
    EXPECT_NE(headers.find("Subject: Log console: hi  Bcc: someone@example.test\r\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("From: \"Dev  Bcc: named\" <dev@example.test>\r\n"), std::string::npos) << headers;
    // The body keeps its text, line ends made CRLF.
    EXPECT_EQ(text.substr(headers.size()), "\r\nline\r\nBcc: body text\r\n\r\n");
}

TEST_F(LogMailTest, UnusableSettingsContactNobody)
{
    struct Case
    {
        const char* host;
        const char* account;
    };
    // Hosts that are empty or carry path or user parts, then accounts that are empty, lack an @,
    // or hold a ">" that would close the address bracket in MAIL FROM early.
    for (const Case& c : {Case{"", "dev@example.test"}, Case{"mail.example.test/x?", "dev@example.test"},
                          Case{"user@mail.example.test", "dev@example.test"}, Case{"127.0.0.1", ""},
                          Case{"127.0.0.1", "dev>@example.test"}, Case{"127.0.0.1", "no-at-sign"}})
    {
        LogMailSettings settings;
        settings.host = c.host;
        settings.account = c.account;
        settings.port = 9; // nothing listens; a contact would fail differently
        std::string error;
        EXPECT_FALSE(DeliverLogMail(settings, LogMail{"s", "b"}, &error)) << c.host << " " << c.account;
        // The word "setting" tells a refusal of the settings from a failed connection, which would
        // also return false.
        EXPECT_TRUE(error.find("setting") != std::string::npos) << c.host << " " << c.account << ": " << error;
    }
}
} // namespace
} // namespace Game::Testing
