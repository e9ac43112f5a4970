#pragma once
// The platform connection of a web request: one HTTP(S) or file transfer,
// run over libcurl on a background queue and reported through callbacks.
//
//   WebHeaderDictionary* headers = WebHeaderDictionaryCreate(1);
//   WebHeaderDictionarySet(headers, "Accept", "text/plain");
//   WebConnection* connection = WebConnectionCreate(callbacks, record, "GET", headers, url);
//   WebConnectionSend(connection, nullptr, 0, false);
//   ...                                  // callbacks arrive on a queue thread
//   WebConnectionWait(connection);
//   WebConnectionDestroy(connection);
//
// File URLs run on the file queue (one thread per processor), everything
// else on the web queue (five per processor); a transfer holds one queue
// thread for its whole life. Server certificates are checked.
//
// Callbacks, all on the queue thread running the transfer, with the user
// data given at creation:
// - onResponse once for the final response, before its body: the status
//   (200 for a file), the announced body length (0 when none is announced
//   or the status is 300-399) and the header text, "Status: HTTP/1.1 <code>
//   <reason>\n" then one "Name: value\n" line per field, or null for a file.
//   Redirects and answered credential challenges are followed first and
//   never reported, unless the send was blocking (then a redirect is the
//   final response, with an absolute Location, and the transfer ends there,
//   with onFinishLoading).
// - onFail: for a status of 400 or more, just before onResponse, with the
//   reason phrase (the body still arrives); for a failed transfer, with a
//   negative code (kWebConnectionAuthenticationCancelled, or a negated
//   libcurl result) and a description, then onFinishLoading.
// - onReceiveData for each body block; onFinishLoading at the end;
//   onSendBodyData as the request body goes out.
// After WebConnectionCancel returns, no callback runs and none will start.
//
// A transfer whose server sends no body byte for the stall timeout (no
// answer at all, headers then silence, interim answers without end) fails
// with a negated libcurl result. A response whose Content-Length does not
// fit in 64 bits fails as malformed (kWebConnectionMalformedResponse).

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct WebConnectionCallbacks
{
    void (*onResponse)(void* userData, int64_t status, uint64_t expectedLength, const char* headerText);
    void (*onReceiveData)(void* userData, const void* bytes, size_t length, uint64_t expectedLength);
    void (*onFail)(void* userData, int code, const char* message);
    void (*onFinishLoading)(void* userData);
    void (*onSendBodyData)(void* userData, uint64_t totalBytesWritten, uint64_t totalBytesExpected);
};

// The names of the two queues' threads.
inline constexpr const char* kWebConnectionFileQueueName = "Web File Queue";
inline constexpr const char* kWebConnectionWebQueueName = "Web Queue";

// A server asked for credentials a second time, or when the URL had none.
constexpr int kWebConnectionAuthenticationCancelled = -1012;
// The response could not be read as HTTP (a length past 64 bits).
constexpr int kWebConnectionMalformedResponse = -1017;

// Seconds without a body byte after which a transfer fails; a minute, far
// past any live server's pause. Read when a transfer starts.
inline constexpr long kWebConnectionDefaultStallSeconds = 60;
void WebConnectionSetStallTimeout(long seconds);
long WebConnectionGetStallTimeout();

struct WebHeaderDictionary;
struct WebConnection;

// Request header fields by name; a name set twice (in any case) keeps the
// later value.
WebHeaderDictionary* WebHeaderDictionaryCreate(size_t capacity);
void WebHeaderDictionarySet(WebHeaderDictionary* dictionary, const char* name, const char* value);

// Takes over the dictionary (may be null). A URL's user and password are
// taken out of it and answer the first credential challenge only.
WebConnection* WebConnectionCreate(const WebConnectionCallbacks& callbacks, void* userData, const char* method,
                                   WebHeaderDictionary* headers, const char* url);
// Copies the body (none when null or empty: then no Content-Length is sent)
// and queues the transfer; with `blocking`, returns once it has finished.
void WebConnectionSend(WebConnection* connection, const void* body, size_t length, bool blocking);
// True once the transfer has finished, failed or been cancelled.
bool WebConnectionIsDone(WebConnection* connection);
// Returns when the transfer has finished (at once when it has).
void WebConnectionWait(WebConnection* connection);
// Stops the transfer without a failure callback and wakes every waiter.
void WebConnectionCancel(WebConnection* connection);
// Cancels and frees; the queue thread lets go of the transfer on its own.
void WebConnectionDestroy(WebConnection* connection);
// Ends running transfers and joins the queues' threads. Called at shutdown,
// before the memory manager goes: the threads free memory as they finish.
// A send after it runs on the caller's thread and ends at once.
void WebConnectionShutdown();
} // namespace Nuvra
