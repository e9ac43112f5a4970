// Downloads from the loopback test server: through WWW (the web connection,
// the request transfer and the download buffer) against a plain libcurl easy
// handle writing into a reserved buffer, in wall-clock time since the work
// runs on other threads. "Download64MiB" is one bulk body; "SmallGets1000"
// is a thousand tiny requests one after another.
#include "Runtime/Network/WebRequest/WWW.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "bench/Support/RatioReporter.h"

#include <curl/curl.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// 64 shifted left by 20 is 67,108,864 bytes. The shift is done in size_t, the type the length
// checks compare.
constexpr size_t kBulkBytes = size_t{64} << 20;
constexpr int kSmallRequests = 1000;

// Starts the server on the first call and returns the same one afterwards. It is never deleted, so
// it outlives every benchmark and needs no shutdown order.
Testing::LoopbackHttpServer& Server()
{
    static Testing::LoopbackHttpServer* server = [] {
        auto* made = new Testing::LoopbackHttpServer();
        Testing::HttpResponse bulk;
        bulk.body.assign(kBulkBytes, 'b');
        made->SetResponse("/bulk", bulk);
        Testing::HttpResponse small;
        // These 12 characters are the length that both small-request benchmarks expect, so change
        // the text and those literals together.
        small.body = "small answer";
        made->SetResponse("/small", small);
        return made;
    }();
    return *server;
}

// Returns 0 for a failed request. As the expected lengths are above zero, CheckLength reports that
// as an incomplete download.
size_t FetchWithWWW(const std::string& url)
{
    WWW* www = CreateWWW(url.c_str(), nullptr, -1, {}, false, Hash128(), 0);
    www->WaitUntilDone();
    // The length is read before the object is disposed of, and only once the wait has ended.
    const size_t length = www->GetError().empty() ? www->GetDataLength() : 0;
    DisposeWWW(www, false);
    return length;
}

// libcurl calls this for each piece of the body. Returning a number other than size * count would
// make it abort the transfer.
size_t AppendToBuffer(char* bytes, size_t size, size_t count, void* user)
{
    auto& buffer = *static_cast<std::vector<char>*>(user);
    buffer.insert(buffer.end(), bytes, bytes + size * count);
    return size * count;
}

// The reference: one easy handle, the body appended to a buffer reserved
// for the expected length.
struct PlainCurl
{
    // The handle lasts as long as the struct, so successive fetches can reuse libcurl's open
    // connection.
    CURL* easy = curl_easy_init();
    std::vector<char> buffer;
    ~PlainCurl() { curl_easy_cleanup(easy); }
    size_t Fetch(const std::string& url, size_t reserve)
    {
        // A new vector gives up the old capacity, which clear() would keep, so each fetch pays for
        // its own allocation.
        buffer = std::vector<char>();
        buffer.reserve(reserve);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendToBuffer);
        // AppendToBuffer casts this pointer back to the vector, so the type here and the cast
        // there must match.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &buffer);
        // Keeps a proxy set in the environment from taking over the loopback requests.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1");
        return curl_easy_perform(easy) == CURLE_OK ? buffer.size() : 0;
    }
};

void CheckLength(benchmark::State& state, size_t got, size_t expected)
{
    if (got != expected)
        state.SkipWithError("the download did not arrive whole");
}

void Download64MiB_WWW(benchmark::State& state)
{
    // Fetching the URL before the loop also starts the server, which keeps building the bulk body
    // out of the timing.
    const std::string url = Server().Url("/bulk");
    for (auto _ : state)
        CheckLength(state, FetchWithWWW(url), kBulkBytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulkBytes));
}

void Download64MiB_libcurl(benchmark::State& state)
{
    const std::string url = Server().Url("/bulk");
    PlainCurl curl;
    for (auto _ : state)
        CheckLength(state, curl.Fetch(url, kBulkBytes), kBulkBytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulkBytes));
}

void SmallGets1000_WWW(benchmark::State& state)
{
    const std::string url = Server().Url("/small");
    // One iteration is the whole run of 1,000 requests, so the reported time is for all of them,
    // not for one.
    for (auto _ : state)
        for (int i = 0; i < kSmallRequests; ++i)
            CheckLength(state, FetchWithWWW(url), 12);
}

void SmallGets1000_libcurl(benchmark::State& state)
{
    const std::string url = Server().Url("/small");
    PlainCurl curl;
    for (auto _ : state)
        for (int i = 0; i < kSmallRequests; ++i)
            CheckLength(state, curl.Fetch(url, 12), 12);
}

BENCHMARK(Download64MiB_WWW)->Name("Download64MiB/WWW")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Download64MiB_libcurl)->Name("Download64MiB/libcurl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SmallGets1000_WWW)->Name("SmallGets1000/WWW")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SmallGets1000_libcurl)->Name("SmallGets1000/libcurl")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // Has to run before any easy handle is made and before other threads use libcurl.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // "libcurl" matches the suffix of the reference rows registered above.
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"libcurl"});
}
