/*
 * Brings up an event system over a given or self-made low-level system, fills it from the bank
 * list and turns event paths into instances. Start builds from the low-level system upwards and
 * Stop takes down in the reverse order. After Start, Update has to run each frame, because
 * instance commands are only queued until then. Without a running system, CreateInstance and
 * Update answer kResultNotReady.
 */
#include "Kits/EventAudio/Integration/IntegrationRuntime.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Files/FileOperations.h"

#include <string_view>
#include <vector>

namespace Nuvra::EventAudio
{
namespace
{
// Own low-level system when the engine's audio is disabled.
constexpr int kOwnLowLevelChannels = 64;

void LogFailure(const std::string& what, Result result)
{
    ErrorString(("Event audio: " + what + " (" + AudioKit::ErrorText(result) + ")").c_str());
}
} // namespace

bool IntegrationRuntime::Start(AudioKit::System* lowLevel, const char* bankFolder)
{
    // Makes a repeated Start a clean restart, and guarantees that both system pointers are null
    // before they are filled below.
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
        lowLevel = m_OwnLowLevel;
    }
    Result result = System_Create(&m_System);
    if (result == AudioKit::kResultOK)
        result = m_System->initialize(lowLevel, kMaxEventInstances);
    if (result != AudioKit::kResultOK)
    {
        LogFailure("the event system did not start", result);
        // Releases whatever was made so far, including the own low-level system.
        Stop();
        return false;
    }
    // Raised only once a system is running, and never reset by Stop, so handles from an earlier
    // run keep a different serial.
    ++m_Serial;
    if (bankFolder != nullptr)
        LoadBanks(bankFolder);
    return true;
}

void IntegrationRuntime::LoadBanks(const std::string& bankFolder)
{
    const std::string listPath = bankFolder + "/" + kBankListName;
    EngineString text;
    // The length is checked before reading, so an oversized list is never pulled into memory.
    // Start still succeeds after this return, with no banks loaded.
    if (!FileExists(listPath.c_str()) || GetFileLength(listPath.c_str()) > kMaxBankListBytes ||
        !ReadTextFile(text, listPath.c_str()))
    {
        ErrorString(("Event audio: no bank list at " + listPath + "; no events can play").c_str());
        return;
    }
    std::vector<std::string> names;
    std::vector<std::string> refused;
    ParseBankList(std::string_view(text.c_str(), text.size()), names, refused);
    for (const std::string& reason : refused)
        ErrorString(("Event audio: " + listPath + " " + reason).c_str());
    for (const std::string& name : names)
    {
        const std::string bankPath = bankFolder + "/" + name;
        Bank* bank = nullptr;
        // A bank that does not load is reported by the kit itself, once;
        // the system goes on with the others.
        if (m_System->loadBankFile(bankPath.c_str(), &bank) == AudioKit::kResultOK)
            m_Banks.push_back(bank);
    }
}

void IntegrationRuntime::Stop()
{
    // The event system goes first, because its banks still use the low-level system while they
    // unload. That release also unloads the banks, so m_Banks merely drops its pointers.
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

// The handle is cleared before any check, so a failed call never leaves an older instance in it;
// instance itself must not be null.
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
    // Set before the update so that this frame's voices are placed against the new listener. With
    // null the previous listener stays in force.
    if (listener != nullptr)
        m_System->setListenerAttributes(listener);
    return m_System->update();
}
} // namespace Nuvra::EventAudio
