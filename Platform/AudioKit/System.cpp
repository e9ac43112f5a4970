// The system: settings, start-up and shutdown, the host thread's update (3D
// computation, channel callbacks, non-blocking opens, pumped mixing), the
// command queue to the mixer and the deferred freeing of what it may still
// use.

#include "Platform/AudioKit/KitInternal.h"

#include <cmath>
#include <cstring>
#include <thread>

namespace Nuvra::AudioKit
{
namespace
{
constexpr unsigned int kVersion = 0x00010000;
constexpr unsigned int kMinBlockLength = 64;
constexpr unsigned int kMaxBlockLength = 8192;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxMixRate = 192000;
constexpr int kMaxRealChannels = 4095;
constexpr int kDriverNameLength = 256;
// In metres per second; Update3D multiplies it by the distance factor to get it in the game's
// units.
constexpr float kSpeedOfSound = 340.0f;
constexpr float kMinDopplerFactor = 0.1f;
constexpr float kMaxDopplerFactor = 10.0f;
// Catching up after a stall mixes at most this many blocks in one update.
constexpr uint64_t kMaxBlocksPerUpdate = 256;
// Added to the block count in update before it is cut to an integer, so that a clock standing
// exactly on a block boundary is not lost to rounding: 2.9999999999 still counts as 3.
constexpr double kClockEpsilon = 1e-9;

// The caller owns the copy and frees it as kMemoryTypeNormal. Null is returned when memory runs
// out; the text itself must not be null.
char* CopyText(const char* text)
{
    const size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(KitAlloc(length, kMemoryTypeNormal));
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Name and identifier of a driver: the identifier is a hash of the name, so
// the same device keeps it across runs.
void DriverGuid(const char* name, Guid* guid)
{
    uint64_t a = 1469598103934665603ull, b = 1099511628211ull;
    for (const char* p = name; *p; ++p)
    {
        // The cast to uint8_t makes bytes above 127 hash alike whether char is signed or not.
        a = (a ^ uint8_t(*p)) * 1099511628211ull;
        b = (b + uint8_t(*p)) * 6364136223846793005ull + 1442695040888963407ull;
    }
    // All 64 bits of a fill the first three fields, 32, 16 and 16 bits from the low end up, and b
    // fills the eight bytes of data4, lowest first. Two drivers with the same name get the same
    // identifier.
    guid->data1 = uint32_t(a);
    guid->data2 = uint16_t(a >> 32);
    guid->data3 = uint16_t(a >> 48);
    for (int i = 0; i < 8; ++i)
        guid->data4[i] = uint8_t(b >> (8 * i));
}
} // namespace

// Modes not listed, stereo among them, count as two channels. init fixes m_OutputChannels from
// this, and the block and group buffers are sized by it.
int SpeakerModeChannels(SpeakerMode mode)
{
    switch (mode)
    {
    case kSpeakerModeMono: return 1;
    case kSpeakerModeQuad: return 4;
    case kSpeakerModeSurround: return 5;
    case kSpeakerMode5Point1: return 6;
    case kSpeakerMode7Point1: return 8;
    default: return 2;
    }
}

// The file hooks are in place from the start, so sounds can use them before setFileSystem is
// called. On failure *system is left as it was.
Result System_Create(System** system)
{
    if (!system)
        return kResultInvalidParam;
    SystemImpl* created = KitNew<SystemImpl>(kMemoryTypeNormal);
    if (!created)
        return kResultMemory;
    InstallDefaultFileHooks(*created);
    *system = created;
    return kResultOK;
}

Result System::release()
{
    SystemImpl* self = Impl(this);
    // Closing first stops the mixer, so that no sound is being played while the sounds below are
    // freed.
    close();
    while (self->m_AllSounds)
    {
        // Sounds outlive close and are freed here. A sub-sound at the head of the list is released
        // through its container. The loop counts on release taking the sound out of m_AllSounds.
        SoundImpl* sound = self->m_AllSounds->m_Parent ? self->m_AllSounds->m_Parent : self->m_AllSounds;
        sound->release();
        self->FreeAcknowledged(true);
    }
    KitFree(self->m_PendingFrees, kMemoryTypeNormal);
    KitFree(self->m_WavPath, kMemoryTypeNormal);
    // The object behind this is gone after this line; nothing may touch the system any more.
    KitDelete(self, kMemoryTypeNormal);
    return kResultOK;
}

// Settings before init.
Result System::setOutput(OutputType output)
{
    SystemImpl* self = Impl(this);
    // Refused once running: init reads the wish in m_OutputType, and m_ActiveOutput records what
    // was opened.
    if (self->m_Initialized)
        return kResultUnsupported;
    if (output != kOutputTypeAutoDetect && output != kOutputTypeNoSound && output != kOutputTypeWavWriter &&
        output != kOutputTypeSDL2)
        return kResultInvalidParam;
    self->m_OutputType = output;
    return kResultOK;
}
// Before init this is the requested type; afterwards it is the one in use, so auto-detect shows up
// as SDL2 or as no sound.
Result System::getOutput(OutputType* output)
{
    if (!output)
        return kResultInvalidParam;
    SystemImpl* self = Impl(this);
    *output = self->m_Initialized ? self->m_ActiveOutput : self->m_OutputType;
    return kResultOK;
}
Result System::setWavWriterPath(const char* path)
{
    SystemImpl* self = Impl(this);
    if (!path || self->m_Initialized)
        return kResultInvalidParam;
    // The copy is made before the old path is freed, so running out of memory keeps the old path.
    char* copy = CopyText(path);
    if (!copy)
        return kResultMemory;
    KitFree(self->m_WavPath, kMemoryTypeNormal);
    self->m_WavPath = copy;
    return kResultOK;
}

Result System::getNumDrivers(int* count)
{
    if (!count)
        return kResultInvalidParam;
    SystemImpl* self = Impl(this);
    const OutputType type = self->m_Initialized ? self->m_ActiveOutput : self->m_OutputType;
    // Auto-detect lists the SDL2 devices, since that is the output init tries first.
    if (type == kOutputTypeSDL2 || type == kOutputTypeAutoDetect)
        *count = SDL2DriverCount();
    else
        *count = 1; // the file, or the silent output
    return kResultOK;
}

Result System::getDriverInfo(int id, char* name, int nameLength, Guid* guid)
{
    int count = 0;
    getNumDrivers(&count);
    if (id < 0 || id >= count)
        return kResultInvalidParam;
    SystemImpl* self = Impl(this);
    // Zero-filled, and the fixed names are copied with one byte to spare, so a terminator remains
    // at the end.
    char driverName[kDriverNameLength] = {};
    const OutputType type = self->m_Initialized ? self->m_ActiveOutput : self->m_OutputType;
    if (type == kOutputTypeSDL2 || type == kOutputTypeAutoDetect)
    {
        if (!SDL2DriverName(id, driverName, kDriverNameLength))
            return kResultInvalidParam;
    }
    else
        std::strncpy(driverName, type == kOutputTypeWavWriter ? "WAV file writer" : "No sound",
                     kDriverNameLength - 1);
    if (name && nameLength > 0)
    {
        // strncpy writes no terminator when the name is cut short, so the last byte is set by
        // hand. With nameLength 8, seven characters fit.
        std::strncpy(name, driverName, size_t(nameLength) - 1);
        name[nameLength - 1] = 0;
    }
    // Hashed from the full local name rather than the caller's buffer, so a short buffer does not
    // change the identifier.
    if (guid)
        DriverGuid(driverName, guid);
    return kResultOK;
}

Result System::getDriverCaps(int id, uint32_t* caps, int* controlPanelOutputRate,
                             SpeakerMode* controlPanelSpeakerMode)
{
    int count = 0;
    getNumDrivers(&count);
    if (id < 0 || id >= count)
        return kResultInvalidParam;
    if (caps)
        *caps = 0;
    // No device is asked here: the caps are zero, the rate is the mixer's own and the speaker mode
    // is plain stereo.
    if (controlPanelOutputRate)
        *controlPanelOutputRate = Impl(this)->m_SampleRate;
    if (controlPanelSpeakerMode)
        *controlPanelSpeakerMode = kSpeakerModeStereo;
    return kResultOK;
}

// Before init, or with another output, this just records the index; on a running SDL2 output it
// swaps the device at once. The value -1 stands for the default and is stored as 0.
Result System::setDriver(int driver)
{
    SystemImpl* self = Impl(this);
    int count = 0;
    getNumDrivers(&count);
    // With no device present the upper bound is not checked, so a non-negative index can be stored
    // before a device is plugged in.
    if (driver < -1 || (driver >= 0 && driver >= count && count > 0))
        return kResultInvalidParam;
    // Changing the device of a running SDL2 output reopens it.
    if (self->m_Initialized && self->m_ActiveOutput == kOutputTypeSDL2 && driver != self->m_Driver)
    {
        const int previous = self->m_Driver;
        // Stopped first so that the device thread no longer mixes while its output is destroyed.
        self->m_Output->Stop();
        DestroyOutput(self->m_Output);
        self->m_Output = nullptr;
        self->m_Driver = driver < 0 ? 0 : driver;
        Result opened = kResultOK;
        self->m_Output = CreateSDL2Output(*self, &opened);
        if (!self->m_Output)
        {
            // Falls back to the device that was open before. The call still returns an error in
            // that case, and getDriver then names the old device.
            self->m_Driver = previous;
            Result reopened = kResultOK;
            self->m_Output = CreateSDL2Output(*self, &reopened);
            if (!self->m_Output)
            {
                // Neither device opens, so the system goes silent instead of being left without an
                // output. With m_Threaded false the host now drains the queue and mixes in update
                // or mixBlocks.
                self->m_Output = CreateNoSoundOutput();
                self->m_ActiveOutput = kOutputTypeNoSound;
                self->m_Threaded = false;
            }
            else
                self->m_Output->Start();
            return kResultOutputInit;
        }
        self->m_Output->Start();
        return kResultOK;
    }
    self->m_Driver = driver < 0 ? 0 : driver;
    return kResultOK;
}
Result System::getDriver(int* driver)
{
    if (!driver)
        return kResultInvalidParam;
    *driver = Impl(this)->m_Driver;
    return kResultOK;
}

Result System::setSpeakerMode(SpeakerMode mode)
{
    SystemImpl* self = Impl(this);
    if (self->m_Initialized)
        return kResultUnsupported;
    if (mode < kSpeakerModeRaw || mode > kSpeakerModeMatrixStereo)
        return kResultInvalidParam;
    self->m_SpeakerMode = mode;
    return kResultOK;
}
Result System::getSpeakerMode(SpeakerMode* mode)
{
    if (!mode)
        return kResultInvalidParam;
    *mode = Impl(this)->m_SpeakerMode;
    return kResultOK;
}

// Of these values the rate and the input channel count are kept. Format, output channels and
// resampler are checked for range and then dropped: mixing is in float, and the speaker mode sets
// the channel count.
Result System::setSoftwareFormat(int sampleRate, SoundFormat format, int numOutputChannels, int maxInputChannels,
                                 int resampler)
{
    SystemImpl* self = Impl(this);
    if (self->m_Initialized)
        return kResultUnsupported;
    // The mixer mixes in float; other formats are accepted for the device.
    if (sampleRate < kMinSampleRate || sampleRate > kMaxMixRate || format < kSoundFormatNone ||
        format > kSoundFormatPCMFloat || numOutputChannels < 0 || numOutputChannels > kMaxOutputChannels ||
        maxInputChannels < 0 || maxInputChannels > kMaxSoundChannels || resampler < 0)
        return kResultInvalidParam;
    self->m_SampleRate = sampleRate;
    // Zero leaves the present limit alone.
    if (maxInputChannels > 0)
        self->m_MaxInputChannels = maxInputChannels;
    return kResultOK;
}
Result System::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels,
                                 int* maxInputChannels, int* resampler, int* bits)
{
    SystemImpl* self = Impl(this);
    if (sampleRate)
        *sampleRate = self->m_SampleRate;
    if (format)
        *format = kSoundFormatPCMFloat;
    // Before init the count is worked out from the speaker mode, which is what init will use.
    if (numOutputChannels)
        *numOutputChannels = self->m_Initialized ? self->m_OutputChannels : SpeakerModeChannels(self->m_SpeakerMode);
    if (maxInputChannels)
        *maxInputChannels = self->m_MaxInputChannels;
    if (resampler)
        *resampler = 1; // linear
    if (bits)
        *bits = 32;
    return kResultOK;
}

// Block length is in frames. The scratch buffers are sized from it in init, which is why it cannot
// change while running.
Result System::setDSPBufferSize(unsigned int length, int numBuffers)
{
    SystemImpl* self = Impl(this);
    if (self->m_Initialized)
        return kResultUnsupported;
    if (length < kMinBlockLength || length > kMaxBlockLength || numBuffers < 2)
        return kResultInvalidParam;
    self->m_BlockLength = length;
    self->m_NumBuffers = numBuffers;
    return kResultOK;
}
Result System::getDSPBufferSize(unsigned int* length, int* numBuffers)
{
    if (length)
        *length = Impl(this)->m_BlockLength;
    if (numBuffers)
        *numBuffers = Impl(this)->m_NumBuffers;
    return kResultOK;
}

Result System::setSoftwareChannels(int count)
{
    SystemImpl* self = Impl(this);
    if (self->m_Initialized)
        return kResultUnsupported;
    // Counts channels that are really mixed, as opposed to the virtual ones passed to init.
    if (count < 0 || count > kMaxRealChannels)
        return kResultInvalidParam;
    self->m_SoftwareChannels = count;
    return kResultOK;
}
Result System::getSoftwareChannels(int* count)
{
    if (!count)
        return kResultInvalidParam;
    *count = Impl(this)->m_SoftwareChannels;
    return kResultOK;
}

Result System::setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                             FileSeekCallback seek, int)
{
    SystemImpl* self = Impl(this);
    // The four hooks go together: four nulls bring the default ones back, and a mix of null and
    // set is refused, because files opened by one set of hooks cannot be read or closed by
    // another.
    if (!open && !close && !read && !seek)
    {
        InstallDefaultFileHooks(*self);
        return kResultOK;
    }
    if (!open || !close || !read || !seek)
        return kResultInvalidParam;
    self->m_FileOpen = open;
    self->m_FileClose = close;
    self->m_FileRead = read;
    self->m_FileSeek = seek;
    return kResultOK;
}

Result System::getFileSystem(FileOpenCallback* open, FileCloseCallback* close, FileReadCallback* read,
                             FileSeekCallback* seek)
{
    SystemImpl* self = Impl(this);
    if (!open || !close || !read || !seek)
        return kResultInvalidParam;
    *open = self->m_FileOpen;
    *close = self->m_FileClose;
    *read = self->m_FileRead;
    *seek = self->m_FileSeek;
    return kResultOK;
}

Result System::setCallback(SystemCallback callback)
{
    Impl(this)->m_Callback = callback;
    return kResultOK;
}

Result System::setClock(ClockCallback clock, void* userData)
{
    SystemImpl* self = Impl(this);
    self->m_Clock = clock;
    self->m_ClockUserData = userData;
    // A negative start marks the origin as not taken yet; the next pumped update stores its first
    // reading there.
    self->m_ClockStart = -1.0;
    return kResultOK;
}

// Allocates what the mixer uses, sized by the block length and channel counts that init has fixed,
// so that mixing itself need not size these buffers. init calls FreeMixerState when this fails.
Result SystemImpl::AllocateMixerState()
{
    // One mixed block over all speakers: 1024 frames in 5.1 are 6144 samples.
    const size_t blockSamples = size_t(m_BlockLength) * m_OutputChannels;
    // The resampler reads at most this many frames per block: the pitch a
    // channel may reach is capped at kMaxPitchRatio times the mix rate.
    m_SourceScratchFrames = m_BlockLength * 16 + 4;
    m_Commands = KitNew<SingleProducerQueue<Command, 4096>>(kMemoryTypeNormal);
    m_Channels = static_cast<ChannelImpl*>(KitAlloc(sizeof(ChannelImpl) * size_t(m_NumChannels), kMemoryTypeNormal));
    m_MixChannels = static_cast<ChannelImpl**>(KitAlloc(sizeof(ChannelImpl*) * size_t(m_NumChannels), kMemoryTypeNormal));
    m_Order = static_cast<ChannelImpl**>(KitAlloc(sizeof(ChannelImpl*) * size_t(m_NumChannels), kMemoryTypeNormal));
    m_MixGroups = static_cast<GroupImpl**>(KitAlloc(sizeof(GroupImpl*) * 2 * kMaxChannelGroups, kMemoryTypeNormal));
    m_SourceScratch = static_cast<float*>(
        KitAlloc(sizeof(float) * m_SourceScratchFrames * kMaxSoundChannels, kMemoryTypeDSPBuffer));
    // Sized by the source's channels, unlike the DSP, fade and output buffers below, which hold a
    // block in the speaker layout.
    m_ResampleScratch =
        static_cast<float*>(KitAlloc(sizeof(float) * m_BlockLength * kMaxSoundChannels, kMemoryTypeDSPBuffer));
    m_DSPScratch = static_cast<float*>(KitAlloc(sizeof(float) * blockSamples, kMemoryTypeDSPBuffer));
    m_FadeScratch = static_cast<float*>(KitAlloc(sizeof(float) * blockSamples, kMemoryTypeDSPBuffer));
    m_OutputBuffer = static_cast<float*>(KitAlloc(sizeof(float) * blockSamples, kMemoryTypeDSPBuffer));
    if (!m_Commands || !m_Channels || !m_MixChannels || !m_Order || !m_MixGroups || !m_SourceScratch ||
        !m_ResampleScratch || !m_DSPScratch || !m_FadeScratch || !m_OutputBuffer)
        return kResultMemory;
    for (int i = 0; i < m_NumChannels; ++i)
    {
        // KitAlloc gives raw storage, so each slot is constructed in place here and its destructor
        // is called by hand in FreeMixerState.
        ChannelImpl* channel = new (&m_Channels[i]) ChannelImpl();
        channel->m_System = this;
        channel->m_Index = i;
    }
    // Channel handles keep their generation in the address bits above the
    // slots; an address that uses them cannot carry one.
    static_assert(sizeof(uintptr_t) == 8, "channel handles need 64-bit addresses");
    // Testing the address just behind the last slot covers them all, since every slot lies below
    // it.
    if ((reinterpret_cast<uintptr_t>(m_Channels + m_NumChannels) & ~ChannelImpl::kAddressMask) != 0)
        return kResultMemory;
    return kResultOK;
}

void SystemImpl::FreeMixerState()
{
    if (m_Channels)
    {
        for (int i = 0; i < m_NumChannels; ++i)
        {
            // Decoders still held by a slot belong to it and go with it; each in turn deletes its
            // source.
            KitDelete(m_Channels[i].m_Decoder, kMemoryTypeStreamDecode);
            m_Channels[i].~ChannelImpl();
        }
    }
    KitFree(m_Channels, kMemoryTypeNormal);
    KitFree(m_MixChannels, kMemoryTypeNormal);
    KitFree(m_Order, kMemoryTypeNormal);
    KitFree(m_MixGroups, kMemoryTypeNormal);
    KitFree(m_SourceScratch, kMemoryTypeDSPBuffer);
    KitFree(m_ResampleScratch, kMemoryTypeDSPBuffer);
    KitFree(m_DSPScratch, kMemoryTypeDSPBuffer);
    KitFree(m_FadeScratch, kMemoryTypeDSPBuffer);
    KitFree(m_OutputBuffer, kMemoryTypeDSPBuffer);
    KitDelete(m_Commands, kMemoryTypeNormal);
    // Cleared so that no freed block stays reachable and a later init starts from nothing.
    m_Channels = nullptr;
    m_MixChannels = nullptr;
    m_Order = nullptr;
    m_MixGroups = nullptr;
    m_SourceScratch = m_ResampleScratch = m_DSPScratch = m_FadeScratch = m_OutputBuffer = nullptr;
    m_Commands = nullptr;
    m_NumMixChannels = 0;
    m_NumMixGroups = 0;
}

// The order matters: mixer state, output, the initialized flag, the master group, and last the
// start of the device. The second and third parameters are ignored.
Result System::init(int maxChannels, uint32_t, void*)
{
    SystemImpl* self = Impl(this);
    if (self->m_Initialized)
        return kResultUnsupported;
    if (maxChannels < 1 || maxChannels > kMaxVirtualChannels)
        return kResultInvalidParam;
    self->m_NumChannels = maxChannels;
    self->m_OutputChannels = SpeakerModeChannels(self->m_SpeakerMode);
    if (const Result allocated = self->AllocateMixerState(); allocated != kResultOK)
    {
        self->FreeMixerState();
        return allocated;
    }

    Result opened = kResultOK;
    OutputType type = self->m_OutputType;
    if (type == kOutputTypeWavWriter)
        self->m_Output = CreateWavWriterOutput(*self, self->m_WavPath, &opened);
    else if (type == kOutputTypeSDL2 || type == kOutputTypeAutoDetect)
    {
        self->m_Output = CreateSDL2Output(*self, &opened);
        // Only auto-detect falls back to silence; asking for SDL2 by name makes init fail with the
        // error of the device.
        if (!self->m_Output && type == kOutputTypeAutoDetect)
        {
            type = kOutputTypeNoSound;
            self->m_Output = CreateNoSoundOutput();
        }
        else
            type = kOutputTypeSDL2;
    }
    else
        self->m_Output = CreateNoSoundOutput();
    if (!self->m_Output)
    {
        self->FreeMixerState();
        return opened != kResultOK ? opened : kResultOutputInit;
    }
    self->m_ActiveOutput = type;
    // Decides who takes commands off the queue and mixes: the device's thread, or the host through
    // update and mixBlocks.
    self->m_Threaded = self->m_Output->IsThreaded();
    self->m_DSPClock.store(0);
    // Pushed and applied are compared when freeing objects, so both have to start from the same
    // number.
    self->m_CommandsPushed = 0;
    self->m_CommandsApplied.store(0);
    self->m_BlocksMixed = 0;
    self->m_ClockStart = -1.0;
    self->m_Suspended = false;
    // Set before the tree is built, since createChannelGroup refuses to work without it and close
    // would return early and clean up nothing on the error paths below.
    self->m_Initialized = true;

    ChannelGroup* master = nullptr;
    if (const Result created = createChannelGroup("master", &master); created != kResultOK)
    {
        close();
        return created;
    }
    self->m_Master = Impl(master);
    self->m_Master->m_IsMaster = true;
    // Built by hand and not linked into m_AllDSPs, so close deletes it separately. m_IsHead also
    // keeps playDSP from accepting it.
    self->m_OutputUnit = KitNew<DSPImpl>(kMemoryTypeNormal);
    if (!self->m_OutputUnit)
    {
        close();
        return kResultMemory;
    }
    self->m_OutputUnit->m_System = self;
    self->m_OutputUnit->m_IsHead = true;
    self->m_OutputUnit->m_State.instance = self->m_OutputUnit;
    std::strncpy(self->m_OutputUnit->m_Description.name, "Output", sizeof(self->m_OutputUnit->m_Description.name) - 1);
    // The master is the root of the tree, for the host's link and for the mixer's copy alike.
    self->m_Master->m_Parent = nullptr;
    self->m_Master->m_MixParent.store(nullptr);
    // The count to compare against in update, so that the devices present at start do not count as
    // a change.
    self->m_LastDriverCount = type == kOutputTypeSDL2 ? SDL2DriverCount() : -1;
    // The device starts pulling blocks only now that the tree exists.
    if (const Result started = self->m_Output->Start(); started != kResultOK)
    {
        close();
        return started;
    }
    return kResultOK;
}

Result System::close()
{
    SystemImpl* self = Impl(this);
    // A second close does nothing, so release can call it whatever state the system is in.
    if (!self->m_Initialized)
        return kResultOK;
    // After Stop the device thread no longer mixes, so the host may apply
    // the queue and free everything directly.
    self->m_Output->Stop();
    DestroyOutput(self->m_Output);
    self->m_Output = nullptr;
    self->m_Threaded = false;
    // Commands still queued may point to objects freed below, so they are applied while those
    // objects exist.
    self->ApplyCommands();
    for (int i = 0; i < self->m_NumChannels; ++i)
    {
        ChannelImpl& channel = self->m_Channels[i];
        // A unit that was released, or has moved to another channel since, must not be touched
        // through this slot; the released flag is tested before the pointer is followed.
        if (channel.m_SourceDSP && !channel.m_SourceDSPReleased && channel.m_SourceDSP->m_PlayingChannel == &channel)
            channel.m_SourceDSP->m_PlayingChannel = nullptr;
        channel.m_InUse = false;
    }
    while (self->m_AllGroups)
    {
        GroupImpl* group = self->m_AllGroups;
        group->m_IsMaster = false;
        // Takes whatever group heads the list until none is left, which counts on release
        // unlinking it. The pending frees are emptied on each pass, as no mixer runs any more.
        group->release();
        self->FreeAcknowledged(true);
    }
    self->m_Master = nullptr;
    // Has to be done here, because the loop over m_AllDSPs below does not reach it.
    KitDelete(self->m_OutputUnit, kMemoryTypeNormal);
    self->m_OutputUnit = nullptr;
    while (self->m_AllDSPs)
    {
        self->m_AllDSPs->release();
        self->FreeAcknowledged(true);
    }
    self->FreeAcknowledged(true);
    self->FreeMixerState();
    KitFree(self->m_PendingFrees, kMemoryTypeNormal);
    self->m_PendingFrees = nullptr;
    self->m_NumPendingFrees = self->m_PendingFreeCapacity = 0;
    // Cleared last: the releases above still go through the queue and the pending list, both of
    // which need the mixer state.
    self->m_Initialized = false;
    return kResultOK;
}

// The queue to the mixer.
void SystemImpl::PushCommand(const Command& command)
{
    while (!m_Commands->Push(command))
    {
        if (!m_Threaded)
            ApplyCommands();
        else
            std::this_thread::yield(); // the device drains it at its next block
    }
    // Counted after the push went through. DeferFree stamps this number on an object, and the
    // mixer's applied count is measured against it.
    ++m_CommandsPushed;
}

// With a device thread this does nothing, because that thread is then the one that takes commands
// off the queue.
void SystemImpl::DrainCommandsIfPumped()
{
    if (m_Initialized && !m_Threaded)
        ApplyCommands();
}

// Hands over an object the mixer may still point to. It is freed once every command pushed up to
// now has been applied, so the commands that detach it must be pushed before this call.
void SystemImpl::DeferFree(PendingFree::Kind kind, void* object)
{
    // Without a running mixer nothing can still use the object.
    if (!m_Initialized)
    {
        FreeObject({kind, object, m_CommandsPushed});
        return;
    }
    if (m_NumPendingFrees == m_PendingFreeCapacity)
    {
        // Starts at 64 entries and doubles when full: 64, 128, 256.
        const int capacity = m_PendingFreeCapacity ? m_PendingFreeCapacity * 2 : 64;
        PendingFree* grown = static_cast<PendingFree*>(KitAlloc(sizeof(PendingFree) * size_t(capacity), kMemoryTypeNormal));
        if (!grown)
        {
            // Without room to wait, wait here: the mixer drains the queue
            // every block.
            while (m_Threaded && m_CommandsApplied.load(std::memory_order_acquire) < m_CommandsPushed)
                std::this_thread::yield();
            DrainCommandsIfPumped();
            // All commands pushed so far have been applied by now, so the object can go without
            // having been on the list.
            FreeObject({kind, object, m_CommandsPushed});
            return;
        }
        if (m_PendingFrees)
            std::memcpy(grown, m_PendingFrees, sizeof(PendingFree) * size_t(m_NumPendingFrees));
        KitFree(m_PendingFrees, kMemoryTypeNormal);
        m_PendingFrees = grown;
        m_PendingFreeCapacity = capacity;
    }
    // The stamp is the number of commands pushed so far. An object stamped 120 stays while 118 are
    // applied and goes once the count reaches 120.
    m_PendingFrees[m_NumPendingFrees++] = {kind, object, m_CommandsPushed};
    DrainCommandsIfPumped();
    FreeAcknowledged(false);
}

// Frees what the mixer has let go of; with all set it frees everything, which is meant for when no
// mixer runs.
void SystemImpl::FreeAcknowledged(bool all)
{
    // Acquire: pairs with the mixer's release after it applied the batch, so
    // nothing it did with an object before that is still in flight.
    const uint64_t applied = m_CommandsApplied.load(std::memory_order_acquire);
    int kept = 0;
    for (int i = 0; i < m_NumPendingFrees; ++i)
    {
        // Copied out first because the list is packed in place: kept is at most i, so entries that
        // stay move down, in order, over ones already dealt with.
        const PendingFree pending = m_PendingFrees[i];
        if (all || !m_Initialized || pending.m_Sequence <= applied)
            FreeObject(pending);
        else
            m_PendingFrees[kept++] = pending;
    }
    m_NumPendingFrees = kept;
}

// A slot taken for a new play: every value back to its start, the mixer's
// part included (the mixer does not touch the slot until the start command).
void ChannelImpl::Begin(SoundImpl* sound, DSPImpl* sourceDSP, Decoder* decoder, float frequency, uint32_t mode,
                        float panLevel, bool paused)
{
    m_InUse = true;
    // A new generation for each play: handles carry it in their upper address bits, so one kept
    // from an earlier sound in this slot differs from the new one.
    ++m_Generation;
    m_Sound = sound;
    m_SourceDSP = sourceDSP;
    m_Decoder = decoder;
    m_StopRequested = false;
    m_SourceDSPReleased = false;
    m_Callback = nullptr;
    m_UserData = nullptr;
    m_LastVirtual = false;
    m_Priority = kDefaultPriority;
    m_Position = m_Velocity = Vector();
    m_MinDistance = 1.0f;
    m_MaxDistance = 10000.0f;
    m_DopplerLevel = 1.0f;
    // The host's value, applied to 3D channels. The mixer reads m_PanLevelMix, which Update3D
    // refreshes from this for 3D channels and holds at 0 for 2D ones.
    m_PanLevel = 1.0f;
    m_Spread = 0.0f;
    m_Reverb = ReverbChannelProperties();
    // The host's link to the group; m_MixGroup below is the mixer's copy of it.
    m_Group = m_System->m_Master;
    m_Volume.store(1.0f, std::memory_order_relaxed);
    m_Frequency.store(frequency, std::memory_order_relaxed);
    m_Pan.store(0.0f, std::memory_order_relaxed);
    m_Mute.store(false, std::memory_order_relaxed);
    m_Mode.store(mode, std::memory_order_relaxed);
    m_MixPriority.store(kDefaultPriority, std::memory_order_relaxed);
    for (auto& delay : m_Delay)
        delay.store(0, std::memory_order_relaxed);
    m_MixGroup.store(m_System->m_Master, std::memory_order_relaxed);
    m_Gain3D.store(1.0f, std::memory_order_relaxed);
    m_Pan3D.store(0.0f, std::memory_order_relaxed);
    m_Doppler.store(1.0f, std::memory_order_relaxed);
    m_PanLevelMix.store(panLevel, std::memory_order_relaxed);
    m_Ended.store(false, std::memory_order_relaxed);
    m_Virtual.store(false, std::memory_order_relaxed);
    m_PositionPCM.store(0, std::memory_order_relaxed);
    m_Cursor = 0;
    m_Phase = 0.0;
    m_Carry = m_CarryReal = 0;
    m_SourceDone = false;
    m_MixEnded = false;
    // Release: the values above are in place when the mixer sees it unpaused.
    m_Paused.store(paused, std::memory_order_release);
}

// Picks the lowest free slot, or null when all are taken. No playing channel is pushed out for a
// new one.
ChannelImpl* SystemImpl::FindFreeChannel()
{
    for (int i = 0; i < m_NumChannels; ++i)
        if (!m_Channels[i].m_InUse)
            return &m_Channels[i];
    return nullptr;
}

// Ended channels fire their end callback once, here on the host thread, and
// their slot becomes free; a change between real and virtual fires the
// virtual-voice callback.
void SystemImpl::ProcessChannelEvents()
{
    for (int i = 0; i < m_NumChannels; ++i)
    {
        ChannelImpl& channel = m_Channels[i];
        if (!channel.m_InUse)
            continue;
        // Acquire, because the decoder is deleted below: what the mixer did before raising the
        // flag must be visible here first.
        if (channel.m_Ended.load(std::memory_order_acquire))
        {
            // The slot is still in use during the callback, so a sound started from inside it
            // lands in another slot, and the handle passed in still refers to the ended one.
            if (channel.m_Callback)
                channel.m_Callback(channel.Handle(), kChannelCallbackEnd, nullptr, nullptr);
            KitDelete(channel.m_Decoder, kMemoryTypeStreamDecode);
            channel.m_Decoder = nullptr;
            // A released unit is gone; one played again belongs to its new
            // channel.
            if (channel.m_SourceDSP && !channel.m_SourceDSPReleased && channel.m_SourceDSP->m_PlayingChannel == &channel)
                channel.m_SourceDSP->m_PlayingChannel = nullptr;
            channel.m_SourceDSPReleased = false;
            channel.m_SourceDSP = nullptr;
            channel.m_Sound = nullptr;
            channel.m_Callback = nullptr;
            channel.m_UserData = nullptr;
            // Cleared last, once no pointer of the old play remains; from here FindFreeChannel may
            // hand the slot out.
            channel.m_InUse = false;
            continue;
        }
        const bool isVirtual = channel.m_Virtual.load(std::memory_order_relaxed);
        // Compared with the last state reported, so a channel that went virtual and back between
        // two updates fires nothing. The new state travels as 1 or 0 in the pointer argument.
        if (isVirtual != channel.m_LastVirtual)
        {
            channel.m_LastVirtual = isVirtual;
            if (channel.m_Callback)
                channel.m_Callback(channel.Handle(), kChannelCallbackVirtualVoice, reinterpret_cast<void*>(intptr_t(isVirtual)),
                                   nullptr);
        }
    }
}

// Distance, direction and velocity of every 3D channel against listener 0,
// handed to the mixer as a gain, a pan and a pitch factor.
void SystemImpl::Update3D()
{
    // Up crossed with forward: up (0,1,0) and forward (0,0,1) give right (1,0,0), so the axes are
    // left-handed.
    Vector right = Cross(m_ListenerUp, m_ListenerForward);
    const float rightLength = std::sqrt(Dot(right, right));
    // When up and forward are parallel the product is about zero; it is left as it is, and every
    // pan below comes out near the centre.
    if (rightLength > 1e-6f)
        right = {right.x / rightLength, right.y / rightLength, right.z / rightLength};
    for (int i = 0; i < m_NumChannels; ++i)
    {
        ChannelImpl& channel = m_Channels[i];
        if (!channel.m_InUse)
            continue;
        // Plain channels get neutral values on each update, so one switched out of 3D does not
        // keep its old gain or pitch.
        if (!(channel.m_Mode.load(std::memory_order_relaxed) & kMode3D))
        {
            channel.m_Gain3D.store(1.0f, std::memory_order_relaxed);
            channel.m_PanLevelMix.store(0.0f, std::memory_order_relaxed);
            channel.m_Doppler.store(1.0f, std::memory_order_relaxed);
            continue;
        }
        const Vector offset = {channel.m_Position.x - m_ListenerPosition.x, channel.m_Position.y - m_ListenerPosition.y,
                               channel.m_Position.z - m_ListenerPosition.z};
        const float distance = std::sqrt(Dot(offset, offset));
        float gain;
        // Runs on the host thread, once for each 3D channel in use and each update, and replaces
        // the built-in curve entirely.
        if (m_Rolloff)
            gain = m_Rolloff(channel.Handle(), distance);
        else
        {
            // Inverse distance from the min distance on, held at the max.
            const float minDistance = channel.m_MinDistance > 0 ? channel.m_MinDistance : 0.0f;
            float d = distance < channel.m_MaxDistance ? distance : channel.m_MaxDistance;
            // Full volume inside the min distance. A min distance of zero or less has no inverse
            // curve: the sound is silent everywhere except right at the listener.
            if (d <= minDistance || minDistance <= 0)
                gain = minDistance <= 0 && d > 0 ? 0.0f : 1.0f;
            else
                gain = minDistance / (minDistance + m_RolloffScale * (d - minDistance));
        }
        if (!(gain >= 0.0f))
            gain = 0.0f; // negative or NaN
        float pan = 0.0f, doppler = 1.0f;
        // A source on top of the listener has no direction, and dividing by its distance would
        // blow up; it stays centred and at its own pitch.
        if (distance > 1e-6f)
        {
            const Vector direction = {offset.x / distance, offset.y / distance, offset.z / distance};
            // Minus one is fully left, one fully right. Spread narrows this: a source straight to
            // the right gives 1 at spread 0, 0.5 at 180 and 0 at 360.
            pan = Dot(direction, right) * (1.0f - channel.m_Spread / 360.0f);
            const float speed = kSpeedOfSound * m_DistanceFactor;
            const float scale = m_DopplerScale * channel.m_DopplerLevel;
            // Direction points from the listener to the source, so a listener closing in counts as
            // positive and raises the pitch, while a source moving off raises the denominator and
            // lowers it.
            const float listenerToward = Dot(m_ListenerVelocity, direction);
            const float sourceAway = Dot(channel.m_Velocity, direction);
            const float denominator = speed + scale * sourceAway;
            // At a speed of 340 and a scale of 1, a listener closing in at 34 gives 374 / 340 =
            // 1.1, and a source approaching at 170 gives 340 / 170 = 2. At the speed of sound or
            // beyond the denominator is no longer positive, and the top factor is used.
            doppler = denominator > 0 ? (speed + scale * listenerToward) / denominator : kMaxDopplerFactor;
            doppler = doppler < kMinDopplerFactor ? kMinDopplerFactor : doppler > kMaxDopplerFactor ? kMaxDopplerFactor : doppler;
        }
        channel.m_Gain3D.store(gain, std::memory_order_relaxed);
        channel.m_Pan3D.store(pan, std::memory_order_relaxed);
        channel.m_PanLevelMix.store(channel.m_PanLevel, std::memory_order_relaxed);
        channel.m_Doppler.store(doppler, std::memory_order_relaxed);
    }
}

// The host's regular call. Opens are finished and 3D values computed before any mixing, so the
// blocks mixed here already use them; callbacks and freeing follow, when the mixer's results are
// in.
Result System::update()
{
    SystemImpl* self = Impl(this);
    if (!self->m_Initialized)
        return kResultNotReady;
    self->FinishNonBlockingOpens();
    self->Update3D();
    if (!self->m_Threaded)
    {
        self->ApplyCommands();
        if (self->m_Clock && !self->m_Suspended)
        {
            const double now = self->m_Clock(self->m_ClockUserData);
            // The first reading becomes time zero, so the clock may start from any non-negative
            // value.
            if (self->m_ClockStart < 0)
                self->m_ClockStart = now;
            // The total due since the origin rather than since the last call, so rounding does not
            // add up. At 48000 Hz and 1024 frames, 0.1 s is 4.69 blocks, so 4 are due and the rest
            // counts next time.
            const double blocks = (now - self->m_ClockStart) * self->m_SampleRate / self->m_BlockLength + kClockEpsilon;
            const uint64_t due = blocks > 0 ? static_cast<uint64_t>(blocks) : 0;
            if (due > self->m_BlocksMixed)
            {
                uint64_t count = due - self->m_BlocksMixed;
                if (count > kMaxBlocksPerUpdate)
                {
                    // A stall is not made up for: the output skips ahead.
                    self->m_BlocksMixed += count - kMaxBlocksPerUpdate;
                    count = kMaxBlocksPerUpdate;
                }
                mixBlocks(static_cast<unsigned int>(count));
            }
        }
    }
    // Once more after mixing, so that objects whose commands were pushed since the first drain can
    // be freed in this same update.
    self->DrainCommandsIfPumped();
    self->ProcessChannelEvents();
    self->FreeAcknowledged(false);
    if (self->m_ActiveOutput == kOutputTypeSDL2 && self->m_Callback)
    {
        const int drivers = SDL2DriverCount();
        if (drivers != self->m_LastDriverCount)
        {
            self->m_LastDriverCount = drivers;
            self->m_Callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
        }
    }
    return kResultOK;
}

// Mixes on the calling thread, which is refused while a device thread does it. Blocks mixed here
// also count in m_BlocksMixed, so a clocked update treats them as done already.
Result System::mixBlocks(unsigned int count)
{
    SystemImpl* self = Impl(this);
    if (!self->m_Initialized)
        return kResultNotReady;
    if (self->m_Threaded)
        return kResultUnsupported;
    for (unsigned int i = 0; i < count; ++i)
    {
        self->MixBlock(self->m_OutputBuffer);
        self->m_Output->Write(self->m_OutputBuffer, self->m_BlockLength);
        ++self->m_BlocksMixed;
    }
    return kResultOK;
}

Result System::mixerSuspend()
{
    SystemImpl* self = Impl(this);
    if (!self->m_Initialized)
        return kResultNotReady;
    if (self->m_Suspended)
        return kResultOK;
    // In pumped mode the flag is all there is: update sees it and skips the mixing driven by the
    // clock.
    self->m_Suspended = true;
    // The device stops pulling blocks; Stop waits for a mix in flight.
    if (self->m_Threaded)
        self->m_Output->Stop();
    return kResultOK;
}

Result System::mixerResume()
{
    SystemImpl* self = Impl(this);
    if (!self->m_Initialized)
        return kResultNotReady;
    if (!self->m_Suspended)
        return kResultOK;
    self->m_Suspended = false;
    if (self->m_Threaded)
        return self->m_Output->Start();
    // Pumped: the clock's origin moves by the suspended time, so the next
    // block due is the one after the last block mixed.
    if (self->m_Clock && self->m_ClockStart >= 0)
    {
        const double now = self->m_Clock(self->m_ClockUserData);
        // After 100 blocks of 480 frames at 48000 Hz exactly one second has been mixed. If the
        // clock now says 50, the start becomes 49, so 100 blocks are due, all of them done, and
        // the next falls due 10 ms later.
        self->m_ClockStart = now - double(self->m_BlocksMixed) * self->m_BlockLength / self->m_SampleRate;
    }
    return kResultOK;
}

Result System::getVersion(unsigned int* version)
{
    if (!version)
        return kResultInvalidParam;
    *version = kVersion;
    return kResultOK;
}

Result System::setStreamBufferSize(unsigned int size, uint32_t unit)
{
    // Size and unit are stored together and not converted here, as a size in milliseconds means
    // nothing without a sound's rate.
    if (size == 0 || (unit != kTimeUnitMS && unit != kTimeUnitPCM && unit != kTimeUnitPCMBytes && unit != kTimeUnitRawBytes))
        return kResultInvalidParam;
    Impl(this)->m_StreamBufferSize = size;
    Impl(this)->m_StreamBufferUnit = unit;
    return kResultOK;
}
Result System::getStreamBufferSize(unsigned int* size, uint32_t* unit)
{
    if (size)
        *size = Impl(this)->m_StreamBufferSize;
    if (unit)
        *unit = Impl(this)->m_StreamBufferUnit;
    return kResultOK;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    // The distance factor must be above zero because it scales the speed of sound in the Doppler
    // formula.
    if (!(dopplerScale >= 0) || !(distanceFactor > 0) || !(rolloffScale >= 0))
        return kResultInvalidParam;
    SystemImpl* self = Impl(this);
    self->m_DopplerScale = dopplerScale;
    self->m_DistanceFactor = distanceFactor;
    self->m_RolloffScale = rolloffScale;
    return kResultOK;
}
Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    SystemImpl* self = Impl(this);
    if (dopplerScale)
        *dopplerScale = self->m_DopplerScale;
    if (distanceFactor)
        *distanceFactor = self->m_DistanceFactor;
    if (rolloffScale)
        *rolloffScale = self->m_RolloffScale;
    return kResultOK;
}

// There is one listener, index 0. A null pointer leaves that value as it was. The vectors are
// stored unchecked; Update3D normalises the right axis it derives from forward and up.
Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    if (listener != 0)
        return kResultInvalidParam;
    SystemImpl* self = Impl(this);
    if (position)
        self->m_ListenerPosition = *position;
    if (velocity)
        self->m_ListenerVelocity = *velocity;
    if (forward)
        self->m_ListenerForward = *forward;
    if (up)
        self->m_ListenerUp = *up;
    return kResultOK;
}
Result System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up)
{
    if (listener != 0)
        return kResultInvalidParam;
    SystemImpl* self = Impl(this);
    if (position)
        *position = self->m_ListenerPosition;
    if (velocity)
        *velocity = self->m_ListenerVelocity;
    if (forward)
        *forward = self->m_ListenerForward;
    if (up)
        *up = self->m_ListenerUp;
    return kResultOK;
}
Result System::set3DRolloffCallback(RolloffCallback callback)
{
    Impl(this)->m_Rolloff = callback;
    return kResultOK;
}

Result System::getDSPClock(unsigned int* high, unsigned int* low)
{
    // Loaded once and then split, so the two halves belong to the same moment. A clock of
    // 4294967301 gives high 1 and low 5.
    const uint64_t clock = Impl(this)->m_DSPClock.load(std::memory_order_acquire);
    if (high)
        *high = static_cast<unsigned int>(clock >> 32);
    if (low)
        *low = static_cast<unsigned int>(clock);
    return kResultOK;
}

Result System::getChannelsPlaying(int* count)
{
    if (!count)
        return kResultInvalidParam;
    SystemImpl* self = Impl(this);
    *count = 0;
    // A channel that has ended keeps its slot until update has run its callback, but it no longer
    // counts as playing.
    for (int i = 0; i < self->m_NumChannels; ++i)
        if (self->m_Channels[i].m_InUse && !self->m_Channels[i].m_Ended.load(std::memory_order_acquire))
            ++*count;
    return kResultOK;
}

Result System::setUserData(void* userData)
{
    Impl(this)->m_UserData = userData;
    return kResultOK;
}
Result System::getUserData(void** userData)
{
    if (!userData)
        return kResultInvalidParam;
    *userData = Impl(this)->m_UserData;
    return kResultOK;
}

// Starts a sound on a free slot. Everything that can fail comes before Begin, so an error leaves
// the slot untouched; the start command then hands the filled slot to the mixer.
Result System::playSound(int channelId, Sound* soundHandle, bool paused, Channel** channelOut)
{
    SystemImpl* self = Impl(this);
    if (channelOut)
        *channelOut = nullptr;
    if (!self->m_Initialized)
        return kResultNotReady;
    if (!soundHandle)
        return kResultInvalidParam;
    SoundImpl* sound = Impl(soundHandle);
    if (sound->m_OpenState.load() != kOpenStateReady)
        return kResultNotReady;
    if (sound->m_NumSubSounds > 0)
        return kResultInvalidParam; // a container plays through its sub-sounds
    if (channelId != kChannelFree && (channelId < 0 || channelId >= self->m_NumChannels))
        return kResultInvalidParam;
    // Stops still queued for the pumped mixer take effect first.
    self->DrainCommandsIfPumped();
    ChannelImpl* channel = channelId == kChannelFree ? self->FindFreeChannel() : &self->m_Channels[channelId];
    // An explicit channel number does not take over a playing slot: it has to be free as well.
    if (!channel || channel->m_InUse)
        return kResultChannelAlloc;
    Decoder* decoder = nullptr;
    // Each play of a stream gets its own decoder, owned by the channel from Begin on and deleted
    // when the channel ends.
    if (sound->m_Stream)
    {
        if (const Result created = sound->CreateDecoder(&decoder); created != kResultOK)
            return created;
    }
    channel->Begin(sound, nullptr, decoder, sound->m_DefaultFrequency, sound->m_Mode,
                   (sound->m_Mode & kMode3D) ? 1.0f : 0.0f, paused);
    Command command;
    command.m_Type = CommandType::kStartChannel;
    command.m_Target = channel;
    // Pushed after Begin: once the mixer has the command it may use the slot at any time, so the
    // slot must be complete by then.
    self->PushCommand(command);
    if (channelOut)
        *channelOut = channel->Handle();
    return kResultOK;
}

Result System::playDSP(int channelId, DSP* dspHandle, bool paused, Channel** channelOut)
{
    SystemImpl* self = Impl(this);
    if (channelOut)
        *channelOut = nullptr;
    if (!self->m_Initialized)
        return kResultNotReady;
    if (!dspHandle || Impl(dspHandle)->m_IsHead)
        return kResultInvalidParam;
    DSPImpl* dsp = Impl(dspHandle);
    // A unit feeds one place at a time.
    if (dsp->m_Group)
        dsp->remove();
    if (dsp->m_PlayingChannel)
        dsp->m_PlayingChannel->Handle()->stop();
    self->DrainCommandsIfPumped();
    // An index out of range yields null here and so reports kResultChannelAlloc, while playSound
    // calls it an invalid parameter.
    ChannelImpl* channel = channelId == kChannelFree ? self->FindFreeChannel()
                           : (channelId >= 0 && channelId < self->m_NumChannels) ? &self->m_Channels[channelId]
                                                                                 : nullptr;
    if (!channel || channel->m_InUse)
        return kResultChannelAlloc;
    // The frequency is the mix rate, so the unit's output is taken one to one, without resampling.
    // With no sound behind it there is no end of data, hence the loop mode.
    channel->Begin(nullptr, dsp, nullptr, float(self->m_SampleRate), kMode2D | kModeLoopNormal, 0.0f, paused);
    // ProcessChannelEvents and close compare this with their own slot before clearing it, so the
    // end of the old channel does not cut the link to the new one.
    dsp->m_PlayingChannel = channel;
    Command command;
    command.m_Type = CommandType::kStartChannel;
    command.m_Target = channel;
    self->PushCommand(command);
    if (channelOut)
        *channelOut = channel->Handle();
    return kResultOK;
}

// Also used by init to make the master, which is why it needs the initialized flag but copes with
// a null m_Master.
Result System::createChannelGroup(const char* name, ChannelGroup** groupOut)
{
    SystemImpl* self = Impl(this);
    if (!groupOut)
        return kResultInvalidParam;
    *groupOut = nullptr;
    if (!self->m_Initialized)
        return kResultNotReady;
    if (self->m_NumGroups >= kMaxChannelGroups)
        return kResultMemory;
    GroupImpl* group = KitNew<GroupImpl>(kMemoryTypeNormal);
    DSPImpl* head = KitNew<DSPImpl>(kMemoryTypeNormal);
    float* buffer = static_cast<float*>(
        KitAlloc(sizeof(float) * self->m_BlockLength * size_t(self->m_OutputChannels), kMemoryTypeDSPBuffer));
    // The three allocations are checked together and whatever was obtained is given back, so a
    // failure leaves nothing linked or queued.
    if (!group || !head || !buffer)
    {
        KitDelete(group, kMemoryTypeNormal);
        KitDelete(head, kMemoryTypeNormal);
        KitFree(buffer, kMemoryTypeDSPBuffer);
        return kResultMemory;
    }
    group->m_System = self;
    if (name)
        std::strncpy(group->m_Name, name, sizeof(group->m_Name) - 1);
    group->m_Buffer = buffer;
    head->m_System = self;
    // A head stands for the group in its unit chain and belongs to it: it is not in m_AllDSPs and
    // is deleted together with the group.
    head->m_IsHead = true;
    head->m_Group = group;
    head->m_State.instance = head;
    std::strncpy(head->m_Description.name, "ChannelGroup", sizeof(head->m_Description.name) - 1);
    group->m_Head = head;
    // New groups play into the master until given another parent.
    group->m_Parent = self->m_Master;
    group->m_MixParent.store(self->m_Master, std::memory_order_relaxed);
    group->m_NextAll = self->m_AllGroups;
    if (self->m_AllGroups)
        self->m_AllGroups->m_PrevAll = group;
    self->m_AllGroups = group;
    ++self->m_NumGroups;
    Command command;
    command.m_Type = CommandType::kAddGroup;
    command.m_Target = group;
    // The mixer hears of the group only through this command, so all its fields and links are set
    // before it is pushed.
    self->PushCommand(command);
    *groupOut = group;
    return kResultOK;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    SystemImpl* self = Impl(this);
    if (!group)
        return kResultInvalidParam;
    *group = self->m_Master;
    return self->m_Master ? kResultOK : kResultNotReady;
}

// The description is copied, so the caller's may go away afterwards. The unit is linked into
// m_AllDSPs but plays nowhere until it is added to a group or passed to playDSP.
Result System::createDSP(const DSPDescription* description, DSP** dspOut)
{
    SystemImpl* self = Impl(this);
    if (!description || !dspOut)
        return kResultInvalidParam;
    *dspOut = nullptr;
    DSPImpl* dsp = KitNew<DSPImpl>(kMemoryTypeNormal);
    if (!dsp)
        return kResultMemory;
    dsp->m_System = self;
    dsp->m_Description = *description;
    // A name that fills the whole field without a terminator is cut by one character here.
    dsp->m_Description.name[sizeof(dsp->m_Description.name) - 1] = 0;
    dsp->m_State.instance = dsp;
    // Set before the create callback runs, so the callback can already rely on it.
    dsp->m_UserData.store(description->userData);
    if (description->create)
    {
        const Result created = description->create(&dsp->m_State);
        if (created != kResultOK)
        {
            // The unit's release callback is not called for a failed create, so create has to undo
            // its own work before it returns an error.
            KitDelete(dsp, kMemoryTypeNormal);
            return created;
        }
    }
    dsp->m_NextAll = self->m_AllDSPs;
    if (self->m_AllDSPs)
        self->m_AllDSPs->m_PrevAll = dsp;
    self->m_AllDSPs = dsp;
    *dspOut = dsp;
    return kResultOK;
}

// Last step for an object the mixer has let go of. The memory types must match those used at
// allocation.
void SystemImpl::FreeObject(const PendingFree& pending)
{
    switch (pending.m_Kind)
    {
    case PendingFree::kSound:
    {
        SoundImpl* sound = static_cast<SoundImpl*>(pending.m_Object);
        KitFree(sound->m_PCM, kMemoryTypeSample);
        KitFree(sound->m_OwnedMemory, kMemoryTypeSample);
        KitFree(sound->m_OwnedName, kMemoryTypeNormal);
        // Frees just the array; the sub-sounds in it are not visited here.
        KitFree(sound->m_SubSounds, kMemoryTypeNormal);
        KitDelete(sound, kMemoryTypeNormal);
        break;
    }
    case PendingFree::kGroup:
    {
        GroupImpl* group = static_cast<GroupImpl*>(pending.m_Object);
        KitFree(group->m_Buffer, kMemoryTypeDSPBuffer);
        // The head goes with its group and has no release callback run for it.
        KitDelete(group->m_Head, kMemoryTypeNormal);
        KitDelete(group, kMemoryTypeNormal);
        break;
    }
    case PendingFree::kDSP:
    {
        DSPImpl* dsp = static_cast<DSPImpl*>(pending.m_Object);
        // The unit's own clean-up runs only now that the mixer is done
        // with it.
        if (dsp->m_Description.release)
            dsp->m_Description.release(&dsp->m_State);
        KitDelete(dsp, kMemoryTypeNormal);
        break;
    }
    }
}
} // namespace Nuvra::AudioKit
