#pragma once
// One ICMP echo to a host and the time until an answer arrives, measured
// on a thread of its own; and the conversion of clock ticks to nanoseconds
// the engine's timers share.
//
//   PingTime* ping = new PingTime("127.0.0.1");   // one reference: the creator's
//   ping->Retain();                                // the thread's
//   std::thread([ping] { PingThreadMain(ping); }).detach();
//   ... if (ping->IsDone()) use ping->GetTime();   // milliseconds, -1 when it failed
//   ping->Release();                               // the creator's
//
// Time, done and address are read and written under the record's lock; the
// reference count is atomic. A ping blocks its thread for at most the
// one-second receive time-out.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Nuvra
{
class PingTime
{
public:
    explicit PingTime(std::string address) : m_Address(std::move(address)) {}
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // The last holder's release deletes the record.
    void Release();

    int32_t GetTime() const;
    bool IsDone() const;
    std::string GetAddress() const;
    void SetAddress(const std::string& address);
    // Time and done together, as the thread reports them.
    void Report(int32_t time, bool done);

private:
    ~PingTime() = default;

    mutable std::mutex m_Lock; // guards the three fields below
    int32_t m_Time = -1;
    int32_t m_Done = 0;
    std::string m_Address;
    std::atomic<int32_t> m_References{1};
};

// Pings the record's address once and reports; releases the thread's
// reference (taken by the caller) when it finishes, whatever happened.
void PingThreadMain(PingTime* ping);

// Builds the 64-byte echo: type (8 for IPv4, 128 for IPv6), code 0, the
// Internet checksum for IPv4 (0 for IPv6: the system fills it), identifier
// and sequence 0, then 56 bytes of 'X'.
void BuildEchoPacket(uint8_t (&packet)[64], bool ipv6);

// Ticks times numerator over denominator of the timebase, in 64-bit
// integers; 0 when the denominator is 0. The timebase is read once from its
// source: (1, 1) here, where ticks are the steady clock's nanoseconds.
uint64_t MachTicksToNanoseconds(uint64_t ticks);
struct Timebase
{
    uint32_t numerator = 1;
    uint32_t denominator = 1;
};
// Tests set another timebase; the cache is read again after the call.
void SetTimebaseForTesting(const Timebase* timebase);
} // namespace Nuvra
