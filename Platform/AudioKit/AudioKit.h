#pragma once
// The low-level audio kit: a software mixer with a tree of channel groups,
// DSP units with read callbacks, channels that play sounds (decoded from
// files, memory or user PCM callbacks), a DSP clock for sample-exact delays,
// 3D listener attributes with a roll-off callback, and three outputs: the
// SDL2 audio device, a WAV file writer and no sound.
//
// With the SDL2 output the mixer runs on SDL's audio thread. With the WAV
// writer and no sound it runs only when the host pumps it: `System::update`
// mixes the blocks that are due by the clock the host injected, so tests and
// headless runs are deterministic and need no sound card.
//
//   System* system = nullptr;
//   System_Create(&system);
//   system->setOutput(kOutputTypeWavWriter);
//   system->setWavWriterPath("out.wav");
//   system->setClock(&MyClock, &myClockState);
//   system->init(64, kInitNormal, nullptr);
//   Sound* sound = nullptr;
//   system->createSound("hit.wav", kModeDefault | kModeCreateSample, nullptr, &sound);
//   Channel* channel = nullptr;
//   system->playSound(kChannelFree, sound, false, &channel);
//   system->update();                      // mixes what the clock says is due
//   sound->release(); system->release();
//
// Every call answers a `Result`; `ErrorText` gives its text. Objects of the
// kit are used from one host thread (the main thread); only the DSP and PCM
// callbacks run on the mixer thread.

#include <cstdint>

namespace Nuvra::AudioKit
{
// Result codes. The values are part of the kit's interface: callers test
// them by number.
enum Result : int
{
    kResultOK = 0,
    kResultChannelAlloc = 10,
    kResultBadFile = 19,
    kResultCouldNotSeek = 20,
    kResultFileEOF = 22,
    kResultFileNotFound = 23,
    kResultFormat = 25,
    kResultInvalidFileHandle = 33,
    kResultInvalidHandle = 36,
    kResultInvalidParam = 37,
    kResultMemory = 43,
    kResultNotReady = 54,
    kResultOutputInit = 60,
    kResultUnsupported = 80,
    // The event layer's codes, in slots the low-level kit leaves free.
    kResultEventNotFound = 74,
    kResultBankNotLoaded = 75,
    kResultBankAlreadyLoaded = 76,
    kResultInvalidIDText = 77,
};
// Text of a result: our own wording for 0 to 95, "Unknown error." above.
const char* ErrorText(int result);

enum OutputType : int
{
    kOutputTypeAutoDetect = 0, // the SDL2 device, or no sound when it cannot open
    kOutputTypeNoSound = 2,
    kOutputTypeWavWriter = 3,
    kOutputTypeSDL2 = 4,
};

enum SpeakerMode : int
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    kSpeakerModeMatrixStereo = 7,
};

enum SoundFormat : int
{
    kSoundFormatNone = 0,
    kSoundFormatPCM8 = 1,
    kSoundFormatPCM16 = 2,
    kSoundFormatPCM24 = 3,
    kSoundFormatPCM32 = 4,
    kSoundFormatPCMFloat = 5,
};

// Sound types, as callers suggest them in `CreateSoundExInfo`.
enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeContainer = 8, // our own container with sub-sounds
    kSoundTypeTrackerIT = 10,
    kSoundTypeTrackerMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeTrackerS3M = 17,
    kSoundTypeUser = 19,
    kSoundTypeWAV = 20,
    kSoundTypeTrackerXM = 21,
};

// Sound and channel mode bits.
enum Mode : uint32_t
{
    kModeDefault = 0,
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeHardware = 0x20, // accepted; every voice is mixed in software
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeAccurateTime = 0x4000,
    kModeMPEGSearch = 0x8000,
    kModeNonBlocking = 0x10000,
    kModeIgnoreTags = 0x2000000,
};

enum TimeUnit : uint32_t
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum DelayType : int
{
    kDelayTypeEndMS = 0, // not supported: delays are on the DSP clock
    kDelayTypeDSPClockStart = 1,
    kDelayTypeDSPClockEnd = 2,
    kDelayTypeDSPClockPause = 3,
    kDelayTypeCount = 4,
};

enum OpenState : int
{
    kOpenStateReady = 0,
    kOpenStateLoading = 1,
    kOpenStateError = 2,
    kOpenStateConnecting = 3,
};

enum ChannelCallbackType : int
{
    kChannelCallbackEnd = 0,
    kChannelCallbackVirtualVoice = 1,
};

enum SystemCallbackType : int
{
    kSystemCallbackDeviceListChanged = 0,
};

// Memory types handed to the memory hooks.
enum MemoryType : uint32_t
{
    kMemoryTypeNormal = 0,
    kMemoryTypeStreamFile = 1,
    kMemoryTypeStreamDecode = 2,
    kMemoryTypeSample = 4,
    kMemoryTypeDSPBuffer = 8,
};

enum InitFlags : uint32_t
{
    kInitNormal = 0,
};

// playSound and playDSP: any free channel.
constexpr int kChannelFree = -1;
// Default channel priority; 0 is the most important, 256 the least.
constexpr int kDefaultPriority = 128;
constexpr int kMaxPriority = 256;

struct Vector
{
    float x = 0, y = 0, z = 0;
};

struct Guid
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
};

class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;

// Memory hooks (process-wide, installed before `System_Create`). Null hooks
// restore the default, the engine's labelled allocator.
using MemoryAllocCallback = void* (*)(unsigned int size, uint32_t type);
using MemoryReallocCallback = void* (*)(void* pointer, unsigned int size, uint32_t type);
using MemoryFreeCallback = void (*)(void* pointer, uint32_t type);
Result Memory_Initialize(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free);
// Stored for the host; the kit writes no diagnostics of its own.
Result Debug_SetLevel(uint32_t level);

// File hooks (per system). open answers the file size and a handle; read
// reports the bytes read and 22 when fewer than asked were there.
using FileOpenCallback = Result (*)(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                    void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead,
                                    void* userData);
using FileSeekCallback = Result (*)(void* handle, unsigned int position, void* userData);

using SystemCallback = Result (*)(System* system, int type, void* data1, void* data2);
using ChannelCallback = Result (*)(Channel* channel, int type, void* data1, void* data2);
// Distance attenuation of a 3D channel, asked during `System::update`.
using RolloffCallback = float (*)(Channel* channel, float distance);
// The host's clock in seconds, for the pumped outputs.
using ClockCallback = double (*)(void* userData);

// User PCM: fill `bytes` bytes of the sound's format; set position moves the
// reader to a PCM frame. Both run on the mixer thread for streams.
using SoundPCMReadCallback = Result (*)(Sound* sound, void* data, unsigned int bytes);
using SoundPCMSetPositionCallback = Result (*)(Sound* sound, int subSound, unsigned int position,
                                               uint32_t timeUnit);

struct CreateSoundExInfo
{
    int size = sizeof(CreateSoundExInfo);
    unsigned int length = 0;       // bytes of data (memory, raw, user), or 0 for the whole file
    unsigned int fileOffset = 0;   // where the sound starts in the file
    int numChannels = 0;           // raw and user sounds
    int defaultFrequency = 0;      // raw and user sounds; overrides the file's rate when set
    SoundFormat format = kSoundFormatNone; // raw and user sounds
    unsigned int decodeBufferSize = 0;     // frames per stream read; 0 = the system's stream buffer
    SoundPCMReadCallback pcmReadCallback = nullptr;
    SoundPCMSetPositionCallback pcmSetPositionCallback = nullptr;
    void* userData = nullptr;
    SoundType suggestedSoundType = kSoundTypeUnknown;
};

// DSP units.
struct DSPState
{
    DSP* instance = nullptr;
    void* pluginData = nullptr;
};
using DSPCreateCallback = Result (*)(DSPState* state);
using DSPReleaseCallback = Result (*)(DSPState* state);
using DSPResetCallback = Result (*)(DSPState* state);
// in and out hold length frames of inChannels (in) and outChannels (out)
// floats; an error answer leaves silence in that block.
using DSPReadCallback = Result (*)(DSPState* state, float* in, float* out, unsigned int length, int inChannels,
                                   int outChannels);
using DSPSetPositionCallback = Result (*)(DSPState* state, unsigned int position);
using DSPSetParameterCallback = Result (*)(DSPState* state, int index, float value);
using DSPGetParameterCallback = Result (*)(DSPState* state, int index, float* value, char* valueText);

struct DSPParameterDesc
{
    float min = 0, max = 1, defaultValue = 0;
    char name[16] = {};
    char label[16] = {};
    const char* description = nullptr;
};

struct DSPDescription
{
    char name[32] = {};
    unsigned int version = 0;
    int channels = 0; // 0: as many as its input
    DSPCreateCallback create = nullptr;
    DSPReleaseCallback release = nullptr;
    DSPResetCallback reset = nullptr;
    DSPReadCallback read = nullptr;
    DSPSetPositionCallback setPosition = nullptr;
    int numParameters = 0;
    const DSPParameterDesc* parameterDesc = nullptr;
    DSPSetParameterCallback setParameter = nullptr;
    DSPGetParameterCallback getParameter = nullptr;
    void* userData = nullptr;
};

// Stored and answered back; reverbs are not mixed.
struct ReverbChannelProperties
{
    int direct = 0;
    int room = 0;
    unsigned int flags = 0;
    DSP* connectionPoint = nullptr;
};

Result System_Create(System** system);

class System
{
public:
    Result release();

    // Before init.
    Result setOutput(OutputType output);
    Result getOutput(OutputType* output);
    Result setWavWriterPath(const char* path);
    Result getNumDrivers(int* count);
    Result getDriverInfo(int id, char* name, int nameLength, Guid* guid);
    Result getDriverCaps(int id, uint32_t* caps, int* controlPanelOutputRate, SpeakerMode* controlPanelSpeakerMode);
    Result setDriver(int driver);
    Result getDriver(int* driver);
    Result setSpeakerMode(SpeakerMode mode);
    Result getSpeakerMode(SpeakerMode* mode);
    Result setSoftwareFormat(int sampleRate, SoundFormat format, int numOutputChannels, int maxInputChannels,
                             int resampler);
    Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels, int* maxInputChannels,
                             int* resampler, int* bits);
    Result setDSPBufferSize(unsigned int length, int numBuffers);
    Result getDSPBufferSize(unsigned int* length, int* numBuffers);
    Result setSoftwareChannels(int count);
    Result getSoftwareChannels(int* count);
    Result setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                         FileSeekCallback seek, int blockAlign);
    // The hooks in force (the defaults when none were set), so layers above
    // read their own files the way the kit reads sounds.
    Result getFileSystem(FileOpenCallback* open, FileCloseCallback* close, FileReadCallback* read,
                         FileSeekCallback* seek);
    Result setCallback(SystemCallback callback);
    Result setClock(ClockCallback clock, void* userData);

    Result init(int maxChannels, uint32_t flags, void* extraDriverData);
    Result close();
    // Channel callbacks, the 3D computation, non-blocking opens, and for the
    // pumped outputs the mixing of every block due by the clock.
    Result update();
    // Pumped outputs: mixes exactly this many blocks now, clock or not.
    Result mixBlocks(unsigned int count);
    // Stops the output clock: no block is mixed until mixerResume, which
    // continues with the next block (none is skipped or mixed twice).
    Result mixerSuspend();
    Result mixerResume();

    Result getVersion(unsigned int* version);
    Result setStreamBufferSize(unsigned int size, uint32_t unit);
    Result getStreamBufferSize(unsigned int* size, uint32_t* unit);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);
    Result get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result getDSPClock(unsigned int* high, unsigned int* low);
    Result getChannelsPlaying(int* count);

    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound);
    Result createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result getMasterChannelGroup(ChannelGroup** group);
    Result playSound(int channelId, Sound* sound, bool paused, Channel** channel);
    Result playDSP(int channelId, DSP* dsp, bool paused, Channel** channel);

    Result setUserData(void* userData);
    Result getUserData(void** userData);

private:
    System() = default;
    ~System() = default;
    friend struct SystemImpl;
    friend Result System_Create(System**);
};

class Sound
{
public:
    Result release();
    Result getSystemObject(System** system);
    Result getLength(unsigned int* length, uint32_t unit);
    Result getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits);
    Result getDefaults(float* frequency, int* priority);
    Result getMode(uint32_t* mode);
    Result setMode(uint32_t mode);
    Result setLoopPoints(unsigned int start, uint32_t startUnit, unsigned int end, uint32_t endUnit);
    Result getLoopPoints(unsigned int* start, uint32_t startUnit, unsigned int* end, uint32_t endUnit);
    Result getOpenState(OpenState* state, unsigned int* percentBuffered, bool* starving, bool* diskBusy);
    // Whether the file's data claimed more than it holds (only what is
    // there plays); the host decides what to tell its user.
    Result getDataCut(bool* cut);
    Result getNumSubSounds(int* count);
    Result getSubSound(int index, Sound** subSound);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

private:
    Sound() = default;
    ~Sound() = default;
    friend struct SoundImpl;
};

class Channel
{
public:
    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setPan(float pan);
    Result getPan(float* pan);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    Result setPriority(int priority);
    Result getPriority(int* priority);
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    Result setPosition(unsigned int position, uint32_t unit);
    Result getPosition(unsigned int* position, uint32_t unit);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result setDelay(int type, unsigned int high, unsigned int low);
    Result getDelay(int type, unsigned int* high, unsigned int* low);
    // A gain ramp on the DSP clock: from `fromGain` at the tick (high, low)
    // to `toGain` `length` frames later, held there afterwards; it scales the
    // channel's volume frame by frame.
    Result setFadeRamp(unsigned int high, unsigned int low, unsigned int length, float fromGain, float toGain);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result get3DAttributes(Vector* position, Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
    Result set3DDopplerLevel(float level);
    Result get3DDopplerLevel(float* level);
    Result set3DPanLevel(float level);
    Result get3DPanLevel(float* level);
    Result set3DSpread(float angle);
    Result get3DSpread(float* angle);
    Result setReverbProperties(const ReverbChannelProperties* properties);
    Result getReverbProperties(ReverbChannelProperties* properties);
    Result setCallback(ChannelCallback callback);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result isPlaying(bool* playing);
    Result isVirtual(bool* isVirtual);
    Result getCurrentSound(Sound** sound);
    Result getSystemObject(System** system);

private:
    Channel() = default;
    ~Channel() = default;
    friend struct ChannelImpl;
};

class ChannelGroup
{
public:
    Result release();
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setPitch(float pitch);
    Result getPitch(float* pitch);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    Result addGroup(ChannelGroup* child);
    Result getParentGroup(ChannelGroup** parent);
    Result getNumGroups(int* count);
    Result getGroup(int index, ChannelGroup** group);
    Result getNumChannels(int* count);
    Result getName(char* name, int length);
    // The group's head unit: its DSP chain hangs below it.
    Result getDSPHead(DSP** head);
    // Puts the unit at the top of the chain, just below the head (it runs
    // last); a unit already somewhere else is moved.
    Result addDSP(DSP* dsp, void* connectionOut);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

private:
    ChannelGroup() = default;
    ~ChannelGroup() = default;
    friend struct GroupImpl;
};

class DSP
{
public:
    Result release();
    Result remove();
    Result addInput(DSP* target, void* connectionOut);
    Result disconnectAll(bool inputs, bool outputs);
    Result getNumInputs(int* count);
    Result getNumOutputs(int* count);
    Result getInput(int index, DSP** input, void* connectionOut);
    Result getOutput(int index, DSP** output, void* connectionOut);
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setActive(bool active);
    Result getActive(bool* active);
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value, char* valueText, int valueTextLength);
    Result getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getSystemObject(System** system);

private:
    DSP() = default;
    ~DSP() = default;
    friend struct DSPImpl;
};
} // namespace Nuvra::AudioKit
