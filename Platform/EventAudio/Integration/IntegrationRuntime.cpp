/*
 * Runs an AudioKit event system on top of a low-level system, either the caller's or an own silent
 * one, and loads the banks named in a text list. Start builds this stack and then loads the banks;
 * afterwards CreateInstance looks events up by path and Update passes the listener on and advances
 * the system. Stop tears the stack down and also cleans up after a failed Start. A null m_System
 * means not running, which CreateInstance and Update answer with kResultNotReady.
 */
#include "Platform/EventAudio/Integration/IntegrationRuntime.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Files/FileOperations.h"

#include <string_view>

namespace Nuvra::EventAudio
{
namespace
{
// Longest bank list read: far beyond any real list, small enough that a
// stray file in its place cannot make us hold much.
constexpr size_t kMaxBankListBytes = 64 * 1024;
// Own low-level system when the engine's audio is disabled.
constexpr int kOwnLowLevelChannels = 64;

void LogFailure(const std::string& what, Result result)
{
    ErrorString(("Event audio: " + what + " (" + AudioKit::ErrorText(result) + ")").c_str());
}
} // namespace

// Splits at each slash and refuses empty, "." and ".." parts. "music/main.bank" passes; "/a",
// "a//b" and "a/" each yield an empty part and fail. The loop runs while start <= size, not <, so
// that the empty part after a trailing slash is still seen.
bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IntegrationRuntime::Start(AudioKit::System* lowLevel, const char* bankFolder)
{
    // A second Start replaces the first: without this the old systems would be overwritten and
    // never released.
    Stop();
    if (lowLevel == nullptr)
    {
        // Audio is off: an own system on the no-sound output still runs
        // events through their states, timelines and positions.
        Result result = AudioKit::System_Create(&m_OwnLowLevel);
        if (result == AudioKit::kResultOK)
            result = m_OwnLowLevel->setOutput(AudioKit::kOutputTypeNoSound);
        if (result == AudioKit::kResultOK)
            result = m_OwnLowLevel->init(kOwnLowLevelChannels, AudioKit::kInitNormal, nullptr);
        if (result != AudioKit::kResultOK)
        {
            LogFailure("the no-sound system did not start", result);
            if (m_OwnLowLevel != nullptr)
                m_OwnLowLevel->release();
            m_OwnLowLevel = nullptr;
            return false;
        }
        // Only the own system is kept in a member; a caller's system is used but never closed or
        // released here.
        lowLevel = m_OwnLowLevel;
    }
    Result result = System_Create(&m_System);
    if (result == AudioKit::kResultOK)
        result = m_System->initialize(lowLevel, kMaxEventInstances);
    if (result != AudioKit::kResultOK)
    {
        LogFailure("the event system did not start", result);
        Stop();
        return false;
    }
    // Counts successful starts and is not reset by Stop, so two runs of the same object have
    // different serials. Bank failures below do not undo the start.
    ++m_Serial;
    if (bankFolder != nullptr)
        LoadBanks(bankFolder);
    return true;
}

void IntegrationRuntime::LoadBanks(const std::string& bankFolder)
{
    const std::string listPath = bankFolder + "/" + kBankListName;
    EngineString text;
    // The length is tested before reading, so an oversized file is never loaded; exactly 65536
    // bytes still passes.
    if (!FileExists(listPath.c_str()) || GetFileLength(listPath.c_str()) > kMaxBankListBytes ||
        !ReadTextFile(text, listPath.c_str()))
    {
        ErrorString(("Event audio: no bank list at " + listPath + "; no events can play").c_str());
        return;
    }
    const std::string list(text.c_str(), text.size());
    size_t start = 0;
    int lineNumber = 0;
    while (start < list.size())
    {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string name = list.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        if (name.empty())
            continue;
        if (!IsPlainRelativePath(name))
        {
            ErrorString(("Event audio: " + listPath + " line " + std::to_string(lineNumber) +
                         ": bank name is not a plain relative path")
                            .c_str());
            continue;
        }
        const std::string bankPath = bankFolder + "/" + name;
        Bank* bank = nullptr;
        const Result result = m_System->loadBankFile(bankPath.c_str(), &bank);
        // A bank that does not load is reported by the kit itself, once;
        // the system goes on with the others.
        if (result == AudioKit::kResultOK)
            m_Banks.push_back(bank);
    }
}

void IntegrationRuntime::Stop()
{
    // The event system runs on the low-level one, so it goes first. The bank pointers came from it
    // and are dropped, not unloaded one by one.
    if (m_System != nullptr)
        m_System->release();
    m_System = nullptr;
    m_Banks.clear();
    if (m_OwnLowLevel != nullptr)
    {
        m_OwnLowLevel->close();
        m_OwnLowLevel->release();
    }
    m_OwnLowLevel = nullptr;
}

// The output is reset before any check, so a failed lookup leaves a default instance and not the
// caller's earlier one.
Result IntegrationRuntime::CreateInstance(const char* path, EventInstance* instance)
{
    *instance = EventInstance();
    if (m_System == nullptr)
        return AudioKit::kResultNotReady;
    if (path == nullptr || path[0] == '\0')
        return AudioKit::kResultInvalidParam;
    EventDescription* description = nullptr;
    const Result result = m_System->getEvent(path, &description);
    if (result != AudioKit::kResultOK)
        return result;
    return description->createInstance(instance);
}

Result IntegrationRuntime::Update(const Attributes3D* listener)
{
    if (m_System == nullptr)
        return AudioKit::kResultNotReady;
    // With no listener given, the call is skipped and the system still advances.
    if (listener != nullptr)
        m_System->setListenerAttributes(listener);
    return m_System->update();
}
} // namespace Nuvra::EventAudio
