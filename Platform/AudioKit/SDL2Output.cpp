// The SDL2 audio device. SDL calls back on its own audio thread, which
// mixes as many blocks as the device asks for; the host thread never holds
// a lock the callback needs (it talks to the mixer through the command queue
// and atomics).

#include "Platform/AudioKit/KitInternal.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
// SDL's audio subsystem is started once for the process by the first
// output that needs it and left running; SDL counts its own users.
bool StartAudioSubsystem()
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

class SDL2Output final : public Output
{
public:
    explicit SDL2Output(SystemImpl& system)
        : m_System(system)
    {
    }
    ~SDL2Output() override
    {
        Stop();
        if (m_Device != 0)
            SDL_CloseAudioDevice(m_Device);
        KitFree(m_Block, kMemoryTypeDSPBuffer);
    }

    Result Open()
    {
        m_Block = static_cast<float*>(
            KitAlloc(sizeof(float) * m_System.m_BlockLength * size_t(m_System.m_OutputChannels), kMemoryTypeDSPBuffer));
        if (!m_Block)
            return kResultMemory;
        SDL_AudioSpec wanted{};
        wanted.freq = m_System.m_SampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = static_cast<Uint8>(m_System.m_OutputChannels);
        wanted.samples = static_cast<Uint16>(m_System.m_BlockLength);
        wanted.callback = &SDL2Output::Callback;
        wanted.userdata = this;
        const char* name = nullptr;
        const int count = SDL_GetNumAudioDevices(0);
        if (m_System.m_Driver > 0 && m_System.m_Driver < count)
            name = SDL_GetAudioDeviceName(m_System.m_Driver, 0);
        // SDL converts to whatever the device takes; the mixer always makes
        // float blocks at its own rate and channel count.
        m_Device = SDL_OpenAudioDevice(name, 0, &wanted, &m_Spec, 0);
        return m_Device != 0 ? kResultOK : kResultOutputInit;
    }

    Result Start() override
    {
        SDL_PauseAudioDevice(m_Device, 0);
        return kResultOK;
    }

    void Stop() override
    {
        // Pausing under SDL's device lock waits for a running callback, so
        // no mix is in flight when this returns.
        if (m_Device != 0)
        {
            SDL_PauseAudioDevice(m_Device, 1);
            SDL_LockAudioDevice(m_Device);
            SDL_UnlockAudioDevice(m_Device);
        }
    }

    void Write(const float*, unsigned int) override {}
    bool IsThreaded() const override { return true; }

private:
    static void SDLCALL Callback(void* userData, Uint8* stream, int length)
    {
        static_cast<SDL2Output*>(userData)->Fill(reinterpret_cast<float*>(stream), size_t(length) / sizeof(float));
    }

    void Fill(float* out, size_t samples)
    {
        const size_t blockSamples = size_t(m_System.m_BlockLength) * m_System.m_OutputChannels;
        while (samples > 0)
        {
            if (m_Left == 0)
            {
                m_System.MixBlock(m_Block);
                m_Left = blockSamples;
            }
            const size_t take = std::min(samples, m_Left);
            std::memcpy(out, m_Block + (blockSamples - m_Left), take * sizeof(float));
            out += take;
            samples -= take;
            m_Left -= take;
        }
    }

    SystemImpl& m_System;
    SDL_AudioDeviceID m_Device = 0;
    SDL_AudioSpec m_Spec{};
    float* m_Block = nullptr;
    size_t m_Left = 0; // samples of m_Block not yet handed to SDL
};
} // namespace

int SDL2DriverCount()
{
    if (!StartAudioSubsystem())
        return 0;
    const int count = SDL_GetNumAudioDevices(0);
    return count > 0 ? count : 0;
}

bool SDL2DriverName(int index, char* name, int length)
{
    if (!StartAudioSubsystem())
        return false;
    const char* deviceName = SDL_GetAudioDeviceName(index, 0);
    if (!deviceName || length <= 0)
        return false;
    std::strncpy(name, deviceName, size_t(length) - 1);
    name[length - 1] = 0;
    return true;
}

Output* CreateSDL2Output(SystemImpl& system, Result* result)
{
    if (!StartAudioSubsystem())
    {
        *result = kResultOutputInit;
        return nullptr;
    }
    SDL2Output* output = KitNew<SDL2Output>(kMemoryTypeNormal, system);
    if (!output)
    {
        *result = kResultMemory;
        return nullptr;
    }
    *result = output->Open();
    if (*result != kResultOK)
    {
        KitDelete(output, kMemoryTypeNormal);
        return nullptr;
    }
    return output;
}
} // namespace Nuvra::AudioKit
