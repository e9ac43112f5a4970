// Fuzz target: the input as an event bank file, read through the low-level
// system's file hooks (served from memory here) and loaded; every event of
// a bank that loads is started, stopped with a fade, played for a few
// pumped blocks, and the bank unloaded. Any input must end in a refused
// load or in sound, never in a crash, an out-of-bounds access, undefined
// behaviour or an allocation sized by a bad header.

#include "Kits/EventAudio/EventInternal.h"
#include "Runtime/Core/Logging/ConsolePrint.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
using namespace Nuvra;

constexpr unsigned int kBlocksPerBank = 4;
constexpr unsigned int kBlockLength = 256;
constexpr int kMaxInstances = 32;

// Damaged banks log an error each, on purpose; the run stays readable.
int DropConsoleText(int, const char*, va_list)
{
    return 0;
}

void* Alloc(unsigned int size, uint32_t) { return std::malloc(size); }
void* Realloc(void* pointer, unsigned int size, uint32_t) { return std::realloc(pointer, size); }
void Free(void* pointer, uint32_t) { std::free(pointer); }

struct Input
{
    const uint8_t* m_Data = nullptr;
    unsigned int m_Size = 0;
    unsigned int m_Position = 0;
} s_Input;

AudioKit::Result Open(const char*, int, unsigned int* fileSize, void** handle, void**)
{
    s_Input.m_Position = 0;
    *fileSize = s_Input.m_Size;
    *handle = &s_Input;
    return AudioKit::kResultOK;
}
AudioKit::Result Close(void*, void*) { return AudioKit::kResultOK; }
AudioKit::Result Read(void*, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    const unsigned int left = s_Input.m_Size - s_Input.m_Position;
    const unsigned int take = size < left ? size : left;
    std::memcpy(buffer, s_Input.m_Data + s_Input.m_Position, take);
    s_Input.m_Position += take;
    *bytesRead = take;
    return take < size ? AudioKit::kResultFileEOF : AudioKit::kResultOK;
}
AudioKit::Result Seek(void*, unsigned int position, void*)
{
    if (position > s_Input.m_Size)
        return AudioKit::kResultCouldNotSeek;
    s_Input.m_Position = position;
    return AudioKit::kResultOK;
}

AudioKit::System* s_LowLevel = nullptr;
EventAudio::System* s_Events = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsolePrintHandler(&DropConsoleText);
    AudioKit::Memory_Initialize(&Alloc, &Realloc, &Free);
    AudioKit::System_Create(&s_LowLevel);
    s_LowLevel->setOutput(AudioKit::kOutputTypeNoSound);
    s_LowLevel->setDSPBufferSize(kBlockLength, 2);
    s_LowLevel->setFileSystem(&Open, &Close, &Read, &Seek, -1);
    s_LowLevel->init(kMaxInstances, AudioKit::kInitNormal, nullptr);
    EventAudio::System_Create(&s_Events);
    s_Events->initialize(s_LowLevel, kMaxInstances);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    s_Input.m_Data = data;
    s_Input.m_Size = static_cast<unsigned int>(size);
    EventAudio::Bank* bank = nullptr;
    if (s_Events->loadBankFile("fuzz.bank", &bank) != AudioKit::kResultOK)
        return 0;
    // Each event of the bank, through the kit's own records: a fuzzed
    // bank's paths need not be unique, so lookups by path could miss some.
    EventAudio::BankImpl* loaded = static_cast<EventAudio::BankImpl*>(bank);
    EventAudio::EventInstance instances[kMaxInstances];
    const uint32_t count = loaded->m_Image.m_EventCount < uint32_t(kMaxInstances) ? loaded->m_Image.m_EventCount
                                                                                  : uint32_t(kMaxInstances);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (loaded->m_Events[i].createInstance(&instances[i]) != AudioKit::kResultOK)
            continue;
        instances[i].setParameterValue(loaded->m_Image.m_Events[i].m_ParameterCount > 0
                                           ? loaded->m_Image.m_Events[i].m_Parameters[0].m_Name
                                           : "none",
                                       0.75f);
        instances[i].start();
    }
    s_Events->update();
    s_LowLevel->mixBlocks(kBlocksPerBank);
    for (uint32_t i = 0; i < count; ++i)
    {
        instances[i].stop(EventAudio::kStopAllowFadeOut);
        instances[i].release();
    }
    s_Events->update();
    s_LowLevel->mixBlocks(kBlocksPerBank);
    s_Events->unloadBank(bank);
    s_Events->update();
    return 0;
}
