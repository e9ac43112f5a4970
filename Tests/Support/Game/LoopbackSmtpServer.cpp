/*
 * Plays the server side of one mail session on a background thread, over a plain socket that can
 * turn into TLS midway. The constructor makes the certificate, opens the listener and starts the
 * thread; the thread accepts one client, answers it line by line and fills the session record.
 * That record has no lock: the test gets it from WaitForSession, which joins the thread first. The
 * wait for a client is bounded, so a test in which nobody connects still finishes.
 */
#include "Tests/Support/Game/LoopbackSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace Game::Testing
{
namespace
{
// In milliseconds, and counted anew for each wait: once for the client to connect, then whenever a
// line needs more bytes.
constexpr int kWaitMs = 10000;

// Whoever receives this owns both pointers and has to free them.
struct MadeCertificate
{
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
};

// A self-signed certificate naming 127.0.0.1 as its address, so a client
// that trusts it verifies the loopback server as it would a real one.
MadeCertificate MakeCertificate(long serial)
{
    MadeCertificate made;
    made.key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starts an hour in the past, so a slightly slow clock does not see a certificate that is not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, made.key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // OpenSSL's address check looks for an IP entry here, not at the common name set above.
    X509_EXTENSION* alternative = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, alternative, -1);
    // X509_add_ext stores its own copy, so this one still has to be freed.
    X509_EXTENSION_free(alternative);
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(cert, made.key, EVP_sha256());
    made.certificate = cert;
    return made;
}

std::string WritePem(X509* certificate, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file != nullptr)
    {
        PEM_write_X509(file, certificate);
        std::fclose(file);
    }
    return path;
}

// EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is cut for each trailing =.
// "AGEAYg==" decodes to 6 bytes and is cut to 4: NUL a NUL b. Text that is not Base64 gives an
// empty string.
std::string DecodeBase64(const std::string& text)
{
    std::string out(text.size(), '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        return std::string();
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++padding;
    out.resize(static_cast<size_t>(length) - padding);
    return out;
}

// Line reads and writes over the plain socket or, once upgraded, TLS.
class Link
{
public:
    // The link only borrows the socket; Serve closes it.
    explicit Link(int socket) : m_Socket(socket) {}
    ~Link()
    {
        if (m_Tls != nullptr)
        {
            SSL_shutdown(m_Tls);
            SSL_free(m_Tls);
        }
    }
    // m_Tls is set before the handshake has succeeded, so after a false result the link can no
    // longer talk in the clear and the caller has to drop it.
    bool Upgrade(SSL_CTX* context)
    {
        m_Tls = SSL_new(context);
        SSL_set_fd(m_Tls, m_Socket);
        return SSL_accept(m_Tls) == 1;
    }
    void Send(const std::string& text)
    {
        // On the plain path MSG_NOSIGNAL turns a send to a closed connection into an error return
        // instead of a SIGPIPE, which by default ends the process.
        if (m_Tls != nullptr)
            SSL_write(m_Tls, text.data(), static_cast<int>(text.size()));
        else
            ::send(m_Socket, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // Returns the next line without its CRLF. Bytes beyond it stay in m_Buffer, so two commands
    // that arrive in one read come out of two calls, the second without waiting. False means a
    // timeout, a closed connection or an error.
    bool ReadLine(std::string& line)
    {
        for (;;)
        {
            const size_t end = m_Buffer.find("\r\n");
            if (end != std::string::npos)
            {
                line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 2);
                return true;
            }
            pollfd waiting{m_Socket, POLLIN, 0};
            // TLS may already hold decrypted bytes that the socket no longer reports as readable.
            // Polling then could time out with data at hand, so SSL_pending is asked first.
            if ((m_Tls == nullptr || SSL_pending(m_Tls) == 0) && ::poll(&waiting, 1, kWaitMs) <= 0)
                return false;
            char chunk[4096];
            const int read = m_Tls != nullptr ? SSL_read(m_Tls, chunk, sizeof chunk)
                                              : static_cast<int>(::recv(m_Socket, chunk, sizeof chunk, 0));
            if (read <= 0)
                return false;
            m_Buffer.append(chunk, static_cast<size_t>(read));
        }
    }

private:
    int m_Socket;
    SSL* m_Tls = nullptr;
    std::string m_Buffer;
};

// SMTP verbs ignore case, so "ehlo there" matches "EHLO".
bool StartsWith(const std::string& text, const char* prefix)
{
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}
} // namespace

LoopbackSmtpServer::LoopbackSmtpServer(const std::string& folder, bool offerStartTls) : m_OfferStartTls(offerStartTls)
{
    MadeCertificate made = MakeCertificate(1);
    m_CertificatePath = WritePem(made.certificate, folder + "/loopback-smtp.pem");
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, made.certificate);
    SSL_CTX_use_PrivateKey(context, made.key);
    // The context keeps its own references to the certificate and the key, so these can go.
    X509_free(made.certificate);
    EVP_PKEY_free(made.key);
    m_Context = context;

    m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_Listener, 1);
    socklen_t size = sizeof address;
    ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_Port = ntohs(address.sin_port);
    // Started last, since Serve uses the listener and the context. A client that connects before
    // the thread reaches accept waits in the listen queue.
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackSmtpServer::~LoopbackSmtpServer()
{
    // Ends a server no client reached: the accept wait is bounded.
    if (m_Thread.joinable())
        m_Thread.join();
    ::close(m_Listener);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_Context));
}

// A second call finds no thread to join and returns the same record.
LoopbackSmtpServer::Session LoopbackSmtpServer::WaitForSession()
{
    if (m_Thread.joinable())
        m_Thread.join();
    return m_Session;
}

std::string LoopbackSmtpServer::MakeStrangerCertificate(const std::string& folder)
{
    MadeCertificate made = MakeCertificate(2);
    const std::string path = WritePem(made.certificate, folder + "/stranger.pem");
    X509_free(made.certificate);
    EVP_PKEY_free(made.key);
    return path;
}

// The replies depend on whether the link is upgraded: AUTH, MAIL, RCPT and DATA in the clear get
// 502, and so does a second STARTTLS.
void LoopbackSmtpServer::Serve()
{
    pollfd waiting{m_Listener, POLLIN, 0};
    if (::poll(&waiting, 1, kWaitMs) <= 0)
        return;
    const int client = ::accept(m_Listener, nullptr, nullptr);
    if (client < 0)
        return;
    {
        // The inner block ends the link before the socket is closed, because its destructor may
        // still send the TLS closing alert.
        Link link(client);
        link.Send("220 loopback ESMTP\r\n");
        std::string line;
        while (link.ReadLine(line))
        {
            // Recorded before it is judged, so refused commands are listed too. Message lines and
            // a separate sign-in response are read further down and do not appear here.
            m_Session.commands.push_back(line);
            if (StartsWith(line, "EHLO") || StartsWith(line, "HELO"))
            {
                // A dash after the reply code announces another line; a space marks the last one.
                if (m_Session.upgraded)
                    link.Send("250-loopback\r\n250 AUTH PLAIN\r\n");
                else if (m_OfferStartTls)
                    link.Send("250-loopback\r\n250 STARTTLS\r\n");
                else
                    link.Send("250 loopback\r\n");
            }
            else if (StartsWith(line, "STARTTLS") && m_OfferStartTls && !m_Session.upgraded)
            {
                link.Send("220 ready\r\n");
                if (!link.Upgrade(static_cast<SSL_CTX*>(m_Context)))
                    break;
                m_Session.upgraded = true;
            }
            else if (StartsWith(line, "AUTH PLAIN") && m_Session.upgraded)
            {
                // "AUTH PLAIN " is 11 characters long and the response may follow it directly. If
                // it does not, the 334 challenge asks for it on a line of its own.
                std::string response = line.size() > 11 ? line.substr(11) : std::string();
                if (response.empty())
                {
                    link.Send("334 \r\n");
                    if (!link.ReadLine(response))
                        break;
                }
                m_Session.signIn = DecodeBase64(response);
                link.Send("235 2.7.0 accepted\r\n");
            }
            else if ((StartsWith(line, "MAIL FROM:") || StartsWith(line, "RCPT TO:")) && m_Session.upgraded)
            {
                link.Send("250 ok\r\n");
            }
            else if (StartsWith(line, "DATA") && m_Session.upgraded)
            {
                link.Send("354 end with a dot\r\n");
                std::string data;
                // The lone dot ends the message and is not stored. Other lines are kept as sent,
                // so a leading dot the client doubled stays doubled.
                while (link.ReadLine(data) && data != ".")
                    m_Session.message += data + "\r\n";
                link.Send("250 queued\r\n");
            }
            else if (StartsWith(line, "QUIT"))
            {
                link.Send("221 bye\r\n");
                // Set only here, so a dropped link or a timeout leaves it false.
                m_Session.ended = true;
                break;
            }
            else
            {
                link.Send("502 not here\r\n");
            }
        }
    }
    ::close(client);
}
} // namespace Game::Testing
