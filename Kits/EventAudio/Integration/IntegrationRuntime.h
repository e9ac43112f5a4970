#pragma once
// The native side of the game's event audio: one event system over the
// engine audio module's kit system (so one device and one WAV sink serve
// engine and game sound), the banks the Data folder lists, the listener and
// the per-frame update. The managed runtime manager (RuntimeManager.h) owns
// one of these for the process; tests make their own.
//
//   IntegrationRuntime runtime;
//   runtime.Start(lowLevel, GetStreamingAssetsPath().c_str());
//   EventAudio::EventInstance instance;
//   if (runtime.CreateInstance("event:/ui/click", &instance) == AudioKit::kResultOK)
//       instance.start();
//   runtime.Update(&listener);                  // once a frame
//   runtime.Stop();
//
// With no low-level system (audio disabled) it makes its own on the
// no-sound output, so events still answer states and positions. A missing
// bank list or bank file is logged once and the system runs with what did
// load; events of a missing bank are simply not found.
// Main thread only.

#include "Kits/EventAudio/BankList.h"
#include "Kits/EventAudio/EventAudio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::EventAudio
{
// Instance slots of the game's system.
constexpr int kMaxEventInstances = 512;

class IntegrationRuntime
{
public:
    IntegrationRuntime() = default;
    ~IntegrationRuntime() { Stop(); }
    IntegrationRuntime(const IntegrationRuntime&) = delete;
    IntegrationRuntime& operator=(const IntegrationRuntime&) = delete;

    // Creates the system over `lowLevel` (null: an own no-sound system) and
    // loads the banks listed in `bankFolder`. False only when no system
    // could be made; missing banks are logged and skipped.
    bool Start(AudioKit::System* lowLevel, const char* bankFolder);
    // Releases the event system (and the own low-level system, if any).
    void Stop();
    bool IsRunning() const { return m_System != nullptr; }
    // Counts system lifetimes: handles taken from an earlier system compare
    // their serial with this one.
    uint32_t GetSerial() const { return m_Serial; }

    System* GetSystem() const { return m_System; }
    size_t GetLoadedBankCount() const { return m_Banks.size(); }

    // A new, not yet started instance of the event at `path`; an empty path
    // answers kResultInvalidParam, an unknown one kResultEventNotFound.
    Result CreateInstance(const char* path, EventInstance* instance);

    // Hands the kit the listener (null: none this frame) and runs its update.
    Result Update(const Attributes3D* listener);

private:
    void LoadBanks(const std::string& bankFolder);

    System* m_System = nullptr;
    AudioKit::System* m_OwnLowLevel = nullptr;
    std::vector<Bank*> m_Banks;
    uint32_t m_Serial = 0;
};

} // namespace Nuvra::EventAudio
