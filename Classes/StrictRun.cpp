#include "Classes/StrictRun.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace Nuvra
{
namespace
{
// Any thread that logs runs the callback, so the tally is guarded; the lock
// is a leaf (nothing logs or takes another lock while holding it).
Mutex s_Lock;
StrictRun* s_Active = nullptr;

// A script component whose class the program lacks (a misspelt or removed
// script in content) is only a warning to the engine, which runs on without
// the component; to a strict run it is the content error it is.
constexpr const char* kMissingScriptWarning = "The referenced script on this Behaviour";
// An animator parameter the code sets but the controller lacks: the
// animation it should drive never plays, once a frame.
constexpr const char* kMissingParameterPrefix = "Parameter '";
constexpr const char* kMissingParameterSuffix = "' does not exist.";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
} // namespace

std::set<std::string> LoadStartupGaps(const std::string& path)
{
    std::set<std::string> gaps;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        gaps.insert(line);
    }
    return gaps;
}

bool IsForgivableStartupGap(const std::string& message)
{
    if (!StartsWith(message, "Unable to find type [") && !StartsWith(message, "Unable to find method "))
        return false;
    return message.find("[NuvraEngine.dll]") != std::string::npos ||
           message.find("[mscorlib.dll]") != std::string::npos;
}

StrictRun::StrictRun(std::set<std::string> gaps) : m_Gaps(std::move(gaps))
{
}

StrictRun::~StrictRun()
{
    if (m_Started)
        Finish();
}

void StrictRun::Start()
{
    {
        ScopedMutexLock lock(s_Lock);
        s_Active = this;
    }
    GetGlobalCallbacks().m_LogMessage.Register(&OnLogMessage);
    m_Started = true;
}

bool IsContentWarning(const char* message)
{
    if (message == nullptr)
        return false;
    const std::string text(message, std::strcspn(message, "\n"));
    return StartsWith(text, kMissingScriptWarning) ||
           (StartsWith(text, kMissingParameterPrefix) && text.size() > std::strlen(kMissingParameterSuffix) &&
            text.compare(text.size() - std::strlen(kMissingParameterSuffix), std::string::npos,
                         kMissingParameterSuffix) == 0);
}

// Under the address sanitizer (with either compiler; the build defines the
// macro) every heap block lies above 16 GB, its own memory layout, so the
// allocator's report of such addresses says nothing about the game and is
// not counted there.
static bool IsSanitizerLayoutReport(const char* message)
{
#if defined(NUVRA_ADDRESS_SANITIZER)
    static constexpr const char kRegionReport[] = "Using memoryadresses from more that 16GB of memory";
    return message != nullptr && std::strncmp(message, kRegionReport, sizeof(kRegionReport) - 1) == 0;
#else
    (void)message;
    return false;
#endif
}

void StrictRun::OnLogMessage(const char* message, const char*, LogType type, bool)
{
    const bool counts = type == kLogTypeError || type == kLogTypeAssert || type == kLogTypeException ||
                        (type == kLogTypeWarning && IsContentWarning(message));
    if (IsSanitizerLayoutReport(message))
        return;
    ScopedMutexLock lock(s_Lock);
    if (s_Active == nullptr)
        return;
    if (counts)
        s_Active->Record(message, type);
    else if (type == kLogTypeWarning)
        s_Active->m_Warnings.push_back(FirstLine(message));
}

// The first line is the message; the rest is its trace.
std::string StrictRun::FirstLine(const char* message)
{
    std::string text = message != nullptr ? message : "";
    if (const size_t end = text.find('\n'); end != std::string::npos)
        text.resize(end);
    return text;
}

void StrictRun::Record(const char* message, LogType type)
{
    std::string text = FirstLine(message);
    if (type == kLogTypeError && IsForgivableStartupGap(text) && m_Gaps.count(text) != 0)
    {
        m_GapsSeen.insert(text);
        return;
    }
    m_Counted.push_back(text);
}

int StrictRun::Finish()
{
    if (m_Started)
    {
        GetGlobalCallbacks().m_LogMessage.Unregister(&OnLogMessage);
        m_Started = false;
    }
    ScopedMutexLock lock(s_Lock);
    s_Active = nullptr;
    for (const std::string& gap : m_Gaps)
    {
        if (m_GapsSeen.count(gap) == 0)
            std::printf("Strict run: listed start-up gap no longer logged: %s\n", gap.c_str());
    }
    for (const std::string& entry : m_Warnings)
        std::printf("Strict run: warning entry: %s\n", entry.c_str());
    std::printf("Strict run: %zu other warning entries\n", m_Warnings.size());
    for (const std::string& entry : m_Counted)
        std::printf("Strict run: counted entry: %s\n", entry.c_str());
    std::printf("Strict run: %zu error or exception entries counted\n", m_Counted.size());
    std::fflush(stdout);
    return static_cast<int>(m_Counted.size());
}
} // namespace Nuvra
