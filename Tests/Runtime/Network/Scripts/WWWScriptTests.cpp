// The scripting API's WWW against the loopback server: a GET read back as
// text and headers, a POST with its header, URL escaping, and disposal.
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Network/WWW.h"
#include "ScriptingAPI/Network/WWWText.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace Nuvra
{
namespace
{
using NuvraEngine::WWW;

// Maps a null managed string to "<null>", so a test can tell it from an empty one: a successful
// download's error is expected to be "<null>", while escaping "" must give "".
std::string Text(System::String* text)
{
    return text != nullptr ? std::string(Vorpex::StringToUtf8(text).c_str()) : "<null>";
}

// Polls up to 20000 times with a sleep of at least 1 ms, so a stuck transfer fails the caller's
// assertion after 20 seconds or more instead of hanging the run.
bool WaitDone(WWW* www)
{
    for (int i = 0; i < 20000 && !www->get_isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return www->get_isDone();
}

TEST(WWWScript, GetReadsTextAndHeaders)
{
    Testing::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    Testing::HttpResponse answer;
    answer.body = "h\xC3\xA9llo";
    // The last two names differ only in case; the lookup of "X-ID" below must find a single entry
    // holding the later value, "2".
    answer.headers = {{"Content-Type", "text/plain; charset=utf-8"}, {"X-Id", "1"}, {"x-id", "2"}};
    server.SetResponse("/hello", answer);
    WWW* www = WWW::New(Vorpex::NewString(server.Url("/hello").c_str()));
    ASSERT_TRUE(WaitDone(www));
    EXPECT_EQ(Text(www->get_error()), "<null>");
    EXPECT_EQ(Text(www->get_text()), "h\xC3\xA9llo");
    const NuvraEngine::WWWHeaderMap headers =
        NuvraEngine::ParseWWWResponseHeaders(Text(www->get_responseHeadersString()));
    // rfind with position 0 can match only at the start, so this is a prefix check that leaves the
    // reason text open.
    EXPECT_EQ(headers.at("STATUS").rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(headers.find("content-type")->second, "text/plain; charset=utf-8");
    EXPECT_EQ(headers.find("X-ID")->second, "2");
    www->Dispose();
}

TEST(WWWScript, PostCarriesBodyAndHeaders)
{
    Testing::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    Testing::HttpResponse missing;
    missing.status = 404;
    missing.reason = "Not Found";
    missing.body = "no";
    server.SetResponse("/post", missing);
    System::ArrayOf<uint8_t>* body = Vorpex::NewArray<uint8_t>(3);
    // The element size is 1 byte, and i = 0, 1, 2 writes 'a', 'b', 'c', the "abc" the server must
    // receive.
    for (int i = 0; i < 3; ++i)
        *static_cast<uint8_t*>(body->GetElementAddress(i, 1)) = static_cast<uint8_t>('a' + i);
    // Headers go in as one flat array of name and value in turn, so two elements make one header;
    // each element is a pointer, hence sizeof(void*).
    System::ArrayOf<System::String*>* headers = Vorpex::NewArray<System::String*>(2);
    *static_cast<System::String**>(headers->GetElementAddress(0, sizeof(void*))) = Vorpex::NewString("X-Signature");
    *static_cast<System::String**>(headers->GetElementAddress(1, sizeof(void*))) = Vorpex::NewString("abc");
    WWW* www = WWW::New(Vorpex::NewString(server.Url("/post").c_str()), body, headers);
    ASSERT_TRUE(WaitDone(www));
    // For the 404 the error is the reason phrase alone, without the number or the body "no".
    EXPECT_EQ(Text(www->get_error()), "Not Found");
    // Must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(server.RequestCount(), 1u);
    const Testing::HttpRequest request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "abc");
    EXPECT_EQ(request.Header("X-Signature"), "abc");
    www->Dispose();
}

// The text reads as UTF-8 in every case, and only the log differs. A quoted "UTF-8" at the end of
// the header and an unquoted utf-8 before another parameter are both accepted silently, as is a
// missing charset. A quoted "utf-8" followed by "; x=1" logs one line, just as the unknown name
// klingon does.
TEST(WWWScript, ACharsetOtherThanUtf8LogsOnceAndReadsUtf8)
{
    Testing::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    struct Case
    {
        const char* contentType;
        size_t lines;
    };
    for (const Case& c : {Case{"text/plain; charset=\"UTF-8\"", 0}, Case{"text/plain; charset=utf-8; x=1", 0},
                          Case{"text/plain; charset=\"utf-8\"; x=1", 1}, Case{"text/plain; charset=klingon", 1},
                          Case{"text/plain", 0}})
    {
        SCOPED_TRACE(c.contentType);
        Testing::HttpResponse answer;
        answer.body = "\xC3\xA9";
        answer.headers = {{"Content-Type", c.contentType}};
        server.SetResponse("/t", answer);
        WWW* www = WWW::New(Vorpex::NewString(server.Url("/t").c_str()));
        ASSERT_TRUE(WaitDone(www));
        // Starts only once the download is done, so the count covers what get_text logs and
        // nothing from the transfer.
        LogCapture log;
        EXPECT_EQ(Text(www->get_text()), "\xC3\xA9");
        EXPECT_EQ(log.Entries().size(), c.lines);
        www->Dispose();
    }
}

TEST(WWWScript, EscapeForUrl)
{
    EXPECT_EQ(WWW::EscapeForUrl(nullptr), nullptr);
    EXPECT_EQ(Text(WWW::EscapeForUrl(Vorpex::NewString(""))), "");
    // The space becomes '+', the tab %09, and the two UTF-8 bytes of the accented letter one
    // lower-case escape each, %c3%a9.
    EXPECT_EQ(Text(WWW::EscapeForUrl(Vorpex::NewString("a b\t\xC3\xA9"))), "a+b%09%c3%a9");
}

TEST(WWWScript, AfterDisposeReadsRaiseAndASecondDisposeDoesNothing)
{
    Testing::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    Testing::HttpResponse answer;
    answer.body = "x";
    server.SetResponse("/x", answer);
    WWW* www = WWW::New(Vorpex::NewString(server.Url("/x").c_str()));
    // Disposes without waiting, so the transfer may still be running here.
    www->Dispose();
    try
    {
        www->get_isDone();
        // Reached only if the read above returned instead of raising.
        ADD_FAILURE() << "no exception";
    }
    catch (const Vorpex::ManagedException& raised)
    {
        System::Exception* exception = raised.GetException();
        EXPECT_EQ(exception->GetScriptingClass()->m_Name, "NullReferenceException");
        EXPECT_EQ(Text(exception->GetMessage()), "WWW class has already been disposed.");
    }
    // Stands outside the try block, so an exception from the second disposal would fail the test.
    www->Dispose();
}
} // namespace
} // namespace Nuvra
