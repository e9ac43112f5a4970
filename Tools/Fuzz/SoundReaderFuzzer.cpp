// Fuzz target: open the input as a sound in every way a caller can (read
// whole, kept compressed, streamed; by its first bytes and as each format
// suggested) and play what opened for a few pumped blocks. Any input must
// end in a refused open or in sound, never in a crash, an out-of-bounds
// access, undefined behaviour or an allocation sized by a bad header.
//
// The input reaches the readers from memory, as the kit's memory sounds do;
// the file window logic is shared with files opened through the hooks.

#include "Platform/AudioKit/AudioKit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
using namespace Nuvra::AudioKit;

// Blocks mixed per opened sound: enough to cross a loop point or a stream
// refill, little enough to keep the run quick.
constexpr unsigned int kBlocksPerSound = 4;
constexpr unsigned int kBlockLength = 256;

void* Alloc(unsigned int size, uint32_t) { return std::malloc(size); }
void* Realloc(void* pointer, unsigned int size, uint32_t) { return std::realloc(pointer, size); }
void Free(void* pointer, uint32_t) { std::free(pointer); }

System* s_System = nullptr;

void PlayBriefly(Sound* sound)
{
    int subSounds = 0;
    sound->getNumSubSounds(&subSounds);
    for (int i = 0; i < (subSounds > 0 ? subSounds : 1); ++i)
    {
        Sound* playable = sound;
        if (subSounds > 0 && sound->getSubSound(i, &playable) != kResultOK)
            continue;
        Channel* channel = nullptr;
        if (s_System->playSound(kChannelFree, playable, false, &channel) != kResultOK)
            continue;
        channel->setMode(kModeLoopNormal);
        s_System->mixBlocks(kBlocksPerSound);
        channel->stop();
        s_System->update();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Memory_Initialize(&Alloc, &Realloc, &Free);
    System_Create(&s_System);
    s_System->setOutput(kOutputTypeNoSound);
    s_System->setDSPBufferSize(kBlockLength, 2);
    s_System->init(8, kInitNormal, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0xFFFFFFFFu)
        return 0;
    const SoundType suggestions[] = {kSoundTypeUnknown, kSoundTypeWAV, kSoundTypeOggVorbis, kSoundTypeContainer};
    const uint32_t modes[] = {kModeCreateSample, kModeCreateCompressedSample, kModeCreateStream};
    for (SoundType suggested : suggestions)
    {
        for (uint32_t mode : modes)
        {
            CreateSoundExInfo exInfo;
            exInfo.length = static_cast<unsigned int>(size);
            exInfo.suggestedSoundType = suggested;
            Sound* sound = nullptr;
            if (s_System->createSound(reinterpret_cast<const char*>(data), mode | kModeOpenMemory | kModeLoopNormal,
                                      &exInfo, &sound) != kResultOK)
                continue;
            PlayBriefly(sound);
            sound->release();
            s_System->update();
        }
    }
    return 0;
}
