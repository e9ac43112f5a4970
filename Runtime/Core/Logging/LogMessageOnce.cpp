#include "Runtime/Core/Logging/LogMessageOnce.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/STLAllocator.h"

#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace Nuvra
{
namespace
{
using UtilityString = std::basic_string<char, std::char_traits<char>, STLAllocator<char, kMemUtility, 16>>;

struct LogOnceRecord
{
    UtilityString m_Message;
    int32_t m_Mode;
    int32_t m_InstanceID;
};

// By instance ID, then mode, then text (byte-wise; on a common prefix the
// shorter text first).
struct LogOnceRecordLess
{
    bool operator()(const LogOnceRecord& a, const LogOnceRecord& b) const
    {
        return std::tie(a.m_InstanceID, a.m_Mode, a.m_Message) < std::tie(b.m_InstanceID, b.m_Mode, b.m_Message);
    }
};

using LogOnceSet = std::set<LogOnceRecord, LogOnceRecordLess, STLAllocator<LogOnceRecord, kMemUtility, 16>>;

// Logging runs on any thread, so every look-up, insertion and clearing of the
// set holds this lock, and so do the set's creation and destruction (the slot
// is given it as its guard): a thread inside the lock never sees the set
// half-made or freed. Constant-initialised, so usable before static
// initialisation has reached this unit. The message is logged after the lock
// is released, so a log callback may itself call LogMessageOnce.
constinit std::mutex s_OnceSetMutex;

DeferredStatic<LogOnceSet> s_LogMessages("Logging", "LogMessages", kMemUtility, kDeferredStaticCreateAtRuntimeInit,
                                         0, &s_OnceSetMutex);
} // namespace

void LogMessageOnce(const EngineString& message, uint32_t mode, int32_t instanceID)
{
    {
        std::lock_guard<std::mutex> lock(s_OnceSetMutex);
        if (LogOnceSet* seen = s_LogMessages.GetIfExists())
        {
            LogOnceRecord record{UtilityString(message.data(), message.size()), static_cast<int32_t>(mode),
                                 instanceID};
            if (!seen->insert(std::move(record)).second)
                return;
        }
    }
    LogMessage(message.c_str(), 0, "", 0, mode, instanceID, 0, 0);
}

void ClearLogMessageOnceSet()
{
    std::lock_guard<std::mutex> lock(s_OnceSetMutex);
    if (LogOnceSet* seen = s_LogMessages.GetIfExists())
        seen->clear();
}
} // namespace Nuvra
