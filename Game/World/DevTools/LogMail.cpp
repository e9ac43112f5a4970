#include "Game/World/DevTools/LogMail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Game
{
namespace
{
std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Line breaks and other control characters would end a header early and
// start another one chosen by whoever wrote the text.
std::string HeaderValue(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text)
        clean += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    return clean;
}

// A display name goes inside quotes: quotes and backslashes in it go.
std::string QuotedName(const std::string& name)
{
    std::string quoted;
    for (const char c : HeaderValue(name))
        if (c != '"' && c != '\\')
            quoted += c;
    return quoted;
}

// The host becomes part of a URL: only a name or an address, so it cannot
// carry a path, a user or another scheme.
bool IsPlainHost(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (const char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
            return false;
    return true;
}

bool IsPlainAddress(const std::string& address)
{
    if (address.empty() || address.find('@') == std::string::npos)
        return false;
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '<' || c == '>' || c == 0x7f)
            return false;
    return true;
}

struct Upload
{
    const std::string* text;
    size_t offset = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    Upload* upload = static_cast<Upload*>(user);
    const size_t left = upload->text->size() - upload->offset;
    const size_t chunk = std::min(left, size * count);
    std::memcpy(buffer, upload->text->data() + upload->offset, chunk);
    upload->offset += chunk;
    return chunk;
}

void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

LogMailSettings& GetLogMailSettings()
{
    static LogMailSettings settings = [] {
        LogMailSettings read;
        read.host = FromEnvironment("NUVRA_LOG_MAIL_HOST");
        read.account = FromEnvironment("NUVRA_LOG_MAIL_ACCOUNT");
        read.password = FromEnvironment("NUVRA_LOG_MAIL_PASSWORD");
        read.senderName = FromEnvironment("NUVRA_LOG_MAIL_SENDER");
        return read;
    }();
    return settings;
}

std::string FormatLogMail(const LogMailSettings& settings, const LogMail& mail)
{
    std::string text;
    text += "To: <" + settings.account + ">\r\n";
    text += "From: \"" + QuotedName(settings.senderName) + "\" <" + settings.account + ">\r\n";
    text += "Subject: " + HeaderValue(mail.subject) + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=utf-8\r\n";
    text += "\r\n";
    for (size_t i = 0; i < mail.body.size(); ++i)
    {
        const char c = mail.body[i];
        if (c == '\r')
            continue;
        if (c == '\n')
            text += "\r\n";
        else
            text += c;
    }
    text += "\r\n";
    return text;
}

bool DeliverLogMail(const LogMailSettings& settings, const LogMail& mail, std::string* error)
{
    if (!IsPlainHost(settings.host))
    {
        *error = "the mail host setting is not a host name";
        return false;
    }
    if (!IsPlainAddress(settings.account))
    {
        *error = "the mail account setting is not an address";
        return false;
    }
    InitialiseCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        *error = "no mail client";
        return false;
    }
    const std::string url = "smtp://" + settings.host + ":" + std::to_string(settings.port);
    const std::string address = "<" + settings.account + ">";
    const std::string message = FormatLogMail(settings, mail);
    Upload upload{&message};
    curl_slist* recipients = curl_slist_append(nullptr, address.c_str());
    char reason[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // TLS or nothing: the password never crosses the network in the clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.trustedCertificates.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, settings.trustedCertificates.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.account.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, address.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(settings.timeoutSeconds));
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK)
    {
        *error = reason[0] != '\0' ? reason : curl_easy_strerror(code);
        return false;
    }
    return true;
}

LogMailSender::~LogMailSender()
{
    Wait();
}

bool LogMailSender::Start(const LogMailSettings& settings, LogMail mail)
{
    if (m_Thread.joinable())
    {
        if (!m_Done.load(std::memory_order_acquire))
            return false;
        m_Thread.join();
    }
    InitialiseCurlOnce();
    m_Done.store(false, std::memory_order_relaxed);
    m_Result.clear();
    m_Pending = true;
    m_Thread = std::thread([this, settings, mail = std::move(mail)] {
        std::string error;
        const bool sent = DeliverLogMail(settings, mail, &error);
        m_Result = sent ? "Log console: log mailed to " + settings.account
                        : "Log console: the log mail was not sent: " + error;
        m_Done.store(true, std::memory_order_release);
    });
    return true;
}

std::optional<std::string> LogMailSender::TakeResult()
{
    if (!m_Pending || !m_Done.load(std::memory_order_acquire))
        return std::nullopt;
    if (m_Thread.joinable())
        m_Thread.join();
    m_Pending = false;
    return std::move(m_Result);
}

void LogMailSender::Wait()
{
    if (m_Thread.joinable())
        m_Thread.join();
}
} // namespace Game
