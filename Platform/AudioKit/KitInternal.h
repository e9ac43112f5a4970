#pragma once
// The kit's objects behind the public handles, shared by its .cpp files.
//
// Ownership between the two threads: the host thread owns every object and
// its structure (which group a channel plays into, a group's parent and its
// DSP chain). The mixer keeps its own copy of the structure, changed only by
// commands it drains from a single-producer queue at the start of each block;
// single values (volumes, pan, paused, delays) are atomics read once per
// block. The mixer answers through atomics: a channel's end, virtual state and
// position, and the DSP clock. An object the mixer may still reference is
// freed only after the mixer has drained the command that unlinked it.

#include "Platform/AudioKit/AudioKit.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Nuvra::AudioKit
{
struct SystemImpl;
struct SoundImpl;
struct ChannelImpl;
struct GroupImpl;
struct DSPImpl;

// Limits of what a file may claim, checked before anything is allocated.
constexpr int kMaxSoundChannels = 32;
constexpr int kMaxSampleRate = 768000;
// Largest decoded sample the kit will hold (a header asking for more is bad
// input, not a reason to try).
constexpr uint64_t kMaxSampleBytes = 256ull * 1024 * 1024;
constexpr int kMaxDSPsPerGroup = 16;
constexpr int kMaxChannelGroups = 1024;
constexpr int kMaxOutputChannels = 8;
constexpr int kMaxVirtualChannels = 4095;

void* KitAlloc(size_t size, uint32_t type);
void* KitRealloc(void* pointer, size_t size, uint32_t type);
void KitFree(void* pointer, uint32_t type);

template <typename T, typename... Args>
T* KitNew(uint32_t type, Args&&... args)
{
    void* memory = KitAlloc(sizeof(T), type);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}
template <typename T>
void KitDelete(T* object, uint32_t type)
{
    if (object)
    {
        object->~T();
        KitFree(object, type);
    }
}

// Bytes of a sound, read through the system's file hooks or from memory, in
// the window [base, base + size) of the whole.
class ByteSource
{
public:
    ~ByteSource() { Close(); }
    Result OpenFile(SystemImpl& system, const char* name, unsigned int offset, unsigned int length);
    Result OpenMemory(const uint8_t* data, unsigned int offset, unsigned int length);
    void Close();
    // Reads up to `size` bytes at the current position, never past the window.
    Result Read(void* buffer, unsigned int size, unsigned int* bytesRead);
    Result Seek(unsigned int position);
    unsigned int Size() const { return m_Size; }
    unsigned int Position() const { return m_Position; }

private:
    SystemImpl* m_System = nullptr;
    void* m_Handle = nullptr;
    void* m_HandleUserData = nullptr;
    const uint8_t* m_Memory = nullptr;
    unsigned int m_Base = 0;
    unsigned int m_Size = 0;
    unsigned int m_Position = 0;
    // Where the file handle really is, to skip needless seeks.
    unsigned int m_FilePosition = 0;
};

// What a reader found at the top of a sound.
struct SoundLayout
{
    SoundType m_Type = kSoundTypeUnknown;
    SoundFormat m_Format = kSoundFormatNone; // of PCM payloads; float for Vorbis
    int m_Channels = 0;
    int m_Rate = 0;
    uint64_t m_Frames = 0;
    // PCM payloads: where the samples are, relative to the sound's window.
    unsigned int m_DataOffset = 0;
    unsigned int m_DataSize = 0;
    bool m_IsVorbis = false;
    unsigned int m_LoopStart = 0;
    unsigned int m_LoopEnd = 0; // inclusive; 0 with m_HasLoop false: the whole sound
    bool m_HasLoop = false;
    // The data chunk claims more than the file holds (a recorder that never
    // wrote its lengths, or a cut file): the frames present are used.
    bool m_DataCut = false;
};

// Where a sound's encoded bytes are, so that each stream play can open its
// own reader.
struct DataRef
{
    const char* m_Name = nullptr;  // file name (owned by the sound), or null
    const uint8_t* m_Memory = nullptr; // memory (the caller's or the sound's own copy)
    unsigned int m_Offset = 0;
    unsigned int m_Size = 0;
};

// Frames in playback order from one source, as interleaved floats.
class Decoder
{
public:
    virtual ~Decoder() = default;
    // Reads up to `frames` frames; *got < frames only at the end or on error.
    virtual Result Read(float* out, uint32_t frames, uint32_t* got) = 0;
    virtual Result Seek(uint64_t frame) = 0;
};

// Readers (the kit's own formats; Vorbis through libvorbisfile).
Result ReadWavLayout(ByteSource& source, SoundLayout& layout);
Result ReadContainerHeader(ByteSource& source, SoundLayout* entries, int capacity, int* count);
Result ReadContainerCount(ByteSource& source, int* count);
int BytesPerSample(SoundFormat format);
// Little-endian samples of any of the kit's formats to float.
void ConvertPCMToFloat(const uint8_t* in, float* out, uint32_t samples, SoundFormat format);
Decoder* CreatePCMDecoder(ByteSource* source, const SoundLayout& layout);
// Opens the Vorbis stream and fills channels, rate and length.
Result CreateVorbisDecoder(ByteSource* source, SoundLayout& layout, Decoder** decoder);

// A small first-in, first-out queue for one producer thread and one consumer
// thread.
template <typename T, uint32_t Capacity>
class SingleProducerQueue
{
public:
    bool Push(const T& item)
    {
        const uint32_t tail = m_Tail.load(std::memory_order_relaxed);
        // Acquire: the consumer's reading of the slot we are about to reuse
        // happened before it advanced the head.
        if (tail - m_Head.load(std::memory_order_acquire) >= Capacity)
            return false;
        m_Items[tail % Capacity] = item;
        // Release: the item is written before the consumer can see it.
        m_Tail.store(tail + 1, std::memory_order_release);
        return true;
    }
    bool Pop(T& item)
    {
        const uint32_t head = m_Head.load(std::memory_order_relaxed);
        // Acquire: pairs with the producer's release of the tail.
        if (head == m_Tail.load(std::memory_order_acquire))
            return false;
        item = m_Items[head % Capacity];
        m_Head.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    T m_Items[Capacity];
    std::atomic<uint32_t> m_Head{0};
    std::atomic<uint32_t> m_Tail{0};
};

enum class CommandType : uint8_t
{
    kStartChannel,
    kStopChannel,
    kSeekChannel,
    kAddGroup,
    kRemoveGroup,
    kSetChain,
    kSetFade,
};

struct Command
{
    CommandType m_Type = CommandType::kStartChannel;
    void* m_Target = nullptr;
    uint64_t m_Value = 0;
    int m_ChainLength = 0;
    DSPImpl* m_Chain[kMaxDSPsPerGroup] = {};
    // kSetFade: m_Value is the start tick, m_ChainLength the length.
    float m_FadeFrom = 1.0f;
    float m_FadeTo = 1.0f;
};

struct SoundImpl : Sound
{
    SystemImpl* m_System = nullptr;
    uint32_t m_Mode = 0;
    SoundType m_Type = kSoundTypeUnknown;
    SoundFormat m_Format = kSoundFormatNone;
    int m_Channels = 0;
    int m_Rate = 0;
    uint64_t m_Frames = 0;
    float* m_PCM = nullptr; // decoded samples of a sample sound, interleaved
    bool m_Stream = false;  // decoded while playing, one reader per play
    bool m_IsVorbis = false;
    bool m_IsUser = false;
    SoundLayout m_Layout;  // PCM payload layout, for stream readers
    DataRef m_Data;
    char* m_OwnedName = nullptr;
    uint8_t* m_OwnedMemory = nullptr; // compressed samples keep their bytes here
    unsigned int m_OwnedMemorySize = 0;
    // Loop points in frames, end inclusive; read by the mixer every block.
    std::atomic<uint32_t> m_LoopStart{0};
    std::atomic<uint32_t> m_LoopEnd{0};
    std::atomic<int> m_OpenState{kOpenStateReady};
    // Non-blocking opens: what update needs to finish the open.
    CreateSoundExInfo m_ExInfo;
    bool m_HasExInfo = false;
    SoundPCMReadCallback m_PCMRead = nullptr;
    SoundPCMSetPositionCallback m_PCMSetPosition = nullptr;
    void* m_UserData = nullptr;
    SoundImpl* m_Parent = nullptr;
    SoundImpl** m_SubSounds = nullptr;
    int m_NumSubSounds = 0;
    int m_SubSoundIndex = -1;
    SoundImpl* m_NextLoading = nullptr;
    float m_DefaultFrequency = 0.0f;
    SoundImpl* m_PrevAll = nullptr;
    SoundImpl* m_NextAll = nullptr;

    Result CreateDecoder(Decoder** decoder);
};

struct ChannelImpl : Channel
{
    SystemImpl* m_System = nullptr;
    int m_Index = 0;
    // Host side.
    bool m_InUse = false;
    SoundImpl* m_Sound = nullptr;
    DSPImpl* m_SourceDSP = nullptr;
    Decoder* m_Decoder = nullptr; // owned; read only by the mixer while playing
    ChannelCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
    bool m_LastVirtual = false;
    bool m_StopRequested = false;
    bool m_SourceDSPReleased = false;
    int m_Priority = kDefaultPriority;
    Vector m_Position, m_Velocity;
    float m_MinDistance = 1.0f, m_MaxDistance = 10000.0f;
    float m_DopplerLevel = 1.0f, m_PanLevel = 1.0f, m_Spread = 0.0f;
    ReverbChannelProperties m_Reverb;
    GroupImpl* m_Group = nullptr;

    // Values the mixer reads each block. Paused is stored with release after
    // the other values of a play are set, and loaded with acquire, so a
    // channel that starts paused is heard only with its settings in place.
    std::atomic<float> m_Volume{1.0f};
    std::atomic<float> m_Frequency{0.0f};
    std::atomic<float> m_Pan{0.0f};
    std::atomic<bool> m_Mute{false};
    std::atomic<bool> m_Paused{false};
    std::atomic<uint32_t> m_Mode{0};
    std::atomic<int> m_MixPriority{kDefaultPriority};
    std::atomic<uint64_t> m_Delay[kDelayTypeCount] = {};
    std::atomic<GroupImpl*> m_MixGroup{nullptr};
    // Results of the 3D computation in update.
    std::atomic<float> m_Gain3D{1.0f};
    std::atomic<float> m_Pan3D{0.0f};
    std::atomic<float> m_Doppler{1.0f};
    std::atomic<float> m_PanLevelMix{0.0f}; // 0 for 2D channels

    // Mixer answers. m_Ended is stored with release once the mixer has
    // dropped the channel, so the host may reuse it after an acquire load.
    std::atomic<bool> m_Ended{false};
    std::atomic<bool> m_Virtual{false};
    std::atomic<uint32_t> m_PositionPCM{0};

    // Mixer side only.
    uint64_t m_Cursor = 0;  // next frame the source gives (sample sounds)
    double m_Phase = 0.0;   // resampler phase within the carried frames
    int m_Carry = 0;        // frames kept from the last block
    int m_CarryReal = 0;    // of which came from the source (not padding)
    float m_CarryFrames[2 * kMaxSoundChannels] = {};
    bool m_SourceDone = false;
    bool m_MixEnded = false;
    int m_MixOrder = 0;
    bool m_FadeActive = false;
    uint64_t m_FadeStart = 0;
    uint32_t m_FadeLength = 0;
    float m_FadeFrom = 1.0f;
    float m_FadeTo = 1.0f;

    // A channel handle is the slot's address with the slot's play count in
    // the top bits, which user-space addresses leave clear: a handle kept
    // past its play names an older generation, so once the slot plays again
    // it is refused instead of acting on the new play. The count is host-side
    // only; the mixer never sees handles.
    static constexpr int kGenerationShift = 48;
    static constexpr uintptr_t kAddressMask = (uintptr_t(1) << kGenerationShift) - 1;
    uint16_t m_Generation = 0;

    Channel* Handle()
    {
        return reinterpret_cast<Channel*>(reinterpret_cast<uintptr_t>(static_cast<Channel*>(this)) |
                                          uintptr_t(m_Generation) << kGenerationShift);
    }
    // The slot a handle names, whatever its generation.
    static ChannelImpl* Slot(const Channel* handle)
    {
        return static_cast<ChannelImpl*>(
            reinterpret_cast<Channel*>(reinterpret_cast<uintptr_t>(handle) & kAddressMask));
    }
    static uint16_t GenerationOf(const Channel* handle)
    {
        return uint16_t(reinterpret_cast<uintptr_t>(handle) >> kGenerationShift);
    }

    // kResultOK when the handle names this slot's current play.
    Result Check(const Channel* handle) const;
    void Begin(SoundImpl* sound, DSPImpl* sourceDSP, Decoder* decoder, float frequency, uint32_t mode, float panLevel,
               bool paused);
};

struct GroupImpl : ChannelGroup
{
    SystemImpl* m_System = nullptr;
    char m_Name[64] = {};
    void* m_UserData = nullptr;
    // Host side structure.
    GroupImpl* m_Parent = nullptr;
    DSPImpl* m_Chain[kMaxDSPsPerGroup] = {};
    int m_ChainLength = 0;
    DSPImpl* m_Head = nullptr;
    bool m_IsMaster = false;

    std::atomic<float> m_Volume{1.0f};
    std::atomic<float> m_Pitch{1.0f};
    std::atomic<bool> m_Mute{false};
    // Read by the mixer; written by the host in addGroup and release. The
    // group it points to lives until the mixer drained the command that
    // followed the change (see the file comment).
    std::atomic<GroupImpl*> m_MixParent{nullptr};

    // Mixer side.
    DSPImpl* m_MixChain[kMaxDSPsPerGroup] = {};
    int m_MixChainLength = 0;
    float* m_Buffer = nullptr;
    int m_Depth = 0;
    bool m_InMix = false;
    GroupImpl* m_PrevAll = nullptr;
    GroupImpl* m_NextAll = nullptr;
};

struct DSPImpl : DSP
{
    SystemImpl* m_System = nullptr;
    DSPDescription m_Description;
    DSPState m_State;
    std::atomic<bool> m_Bypass{false};
    std::atomic<bool> m_Active{true};
    std::atomic<void*> m_UserData{nullptr};
    GroupImpl* m_Group = nullptr; // host side: the chain the unit is in
    bool m_IsHead = false;
    ChannelImpl* m_PlayingChannel = nullptr;
    DSPImpl* m_PrevAll = nullptr;
    DSPImpl* m_NextAll = nullptr;
};

struct PendingFree
{
    enum Kind : uint8_t
    {
        kSound,
        kGroup,
        kDSP,
    } m_Kind;
    void* m_Object;
    uint64_t m_Sequence;
};

class Output;

struct SystemImpl : System
{
    // Settings (before init).
    OutputType m_OutputType = kOutputTypeAutoDetect;
    char* m_WavPath = nullptr;
    int m_Driver = 0;
    SpeakerMode m_SpeakerMode = kSpeakerModeStereo;
    int m_SampleRate = 48000;
    int m_MaxInputChannels = 8;
    unsigned int m_BlockLength = 1024;
    int m_NumBuffers = 4;
    int m_SoftwareChannels = 32;
    FileOpenCallback m_FileOpen = nullptr;
    FileCloseCallback m_FileClose = nullptr;
    FileReadCallback m_FileRead = nullptr;
    FileSeekCallback m_FileSeek = nullptr;
    SystemCallback m_Callback = nullptr;
    ClockCallback m_Clock = nullptr;
    void* m_ClockUserData = nullptr;
    void* m_UserData = nullptr;
    unsigned int m_StreamBufferSize = 16384;
    uint32_t m_StreamBufferUnit = kTimeUnitRawBytes;
    float m_DopplerScale = 1.0f, m_DistanceFactor = 1.0f, m_RolloffScale = 1.0f;
    Vector m_ListenerPosition, m_ListenerVelocity, m_ListenerForward{0, 0, 1}, m_ListenerUp{0, 1, 0};
    RolloffCallback m_Rolloff = nullptr;

    // Running state.
    bool m_Initialized = false;
    OutputType m_ActiveOutput = kOutputTypeNoSound;
    int m_OutputChannels = 2;
    Output* m_Output = nullptr;
    bool m_Threaded = false; // the mixer runs on the output's own thread
    bool m_Suspended = false; // mixerSuspend: the output clock stands still
    int m_LastDriverCount = -1;
    GroupImpl* m_Master = nullptr;
    DSPImpl* m_OutputUnit = nullptr; // what the master's head feeds
    ChannelImpl* m_Channels = nullptr;
    int m_NumChannels = 0;
    double m_ClockStart = -1.0;
    uint64_t m_BlocksMixed = 0;
    SoundImpl* m_Loading = nullptr;
    SoundImpl* m_AllSounds = nullptr;
    GroupImpl* m_AllGroups = nullptr;
    DSPImpl* m_AllDSPs = nullptr;
    float* m_OutputBuffer = nullptr;
    int m_NumGroups = 0;

    SingleProducerQueue<Command, 4096>* m_Commands = nullptr;
    uint64_t m_CommandsPushed = 0;
    // Stored with release by the mixer after it applied a command batch.
    std::atomic<uint64_t> m_CommandsApplied{0};
    PendingFree* m_PendingFrees = nullptr;
    int m_NumPendingFrees = 0;
    int m_PendingFreeCapacity = 0;

    // Mixer side.
    std::atomic<uint64_t> m_DSPClock{0};
    ChannelImpl** m_MixChannels = nullptr;
    int m_NumMixChannels = 0;
    GroupImpl** m_MixGroups = nullptr;
    int m_NumMixGroups = 0;
    ChannelImpl** m_Order = nullptr; // scratch for the voice choice
    float* m_SourceScratch = nullptr;
    float* m_ResampleScratch = nullptr;
    float* m_DSPScratch = nullptr;
    float* m_FadeScratch = nullptr; // a channel under a gain ramp mixes here first
    unsigned int m_SourceScratchFrames = 0;

    // Host thread.
    void PushCommand(const Command& command);
    // Pumped outputs: the host thread is the mixer, so it may apply the queue
    // itself whenever it is not inside a mix.
    void DrainCommandsIfPumped();
    void DeferFree(PendingFree::Kind kind, void* object);
    void FreeAcknowledged(bool all);
    void FreeObject(const PendingFree& pending);
    void ProcessChannelEvents();
    void Update3D();
    void FinishNonBlockingOpens();
    Result AllocateMixerState();
    void FreeMixerState();
    Result FinishOpen(SoundImpl& sound, const char* nameOrData, CreateSoundExInfo* exInfo);
    ChannelImpl* FindFreeChannel();

    // Mixer thread.
    void ApplyCommands();
    void MixBlock(float* out);
    void MixChannel(ChannelImpl& channel, uint64_t clock, float* groupBuffer, bool audible);
    uint32_t MixSampleDirect(ChannelImpl& channel, uint32_t frames, float* to, bool audible);
    uint32_t MixResampled(ChannelImpl& channel, uint32_t frames, double step, int sourceChannels, float* to,
                          bool audible);
    static void Gains(const ChannelImpl& channel, float* gain, float* left, float* right);
    uint32_t PullSourceFrames(ChannelImpl& channel, float* out, uint32_t frames);
    void RunChain(GroupImpl& group);
};

// Outputs: where mixed blocks go.
class Output
{
public:
    virtual ~Output() = default;
    virtual Result Start() = 0;
    virtual void Stop() = 0;
    // Pumped outputs take each block the host mixes.
    virtual void Write(const float* frames, unsigned int count) = 0;
    virtual bool IsThreaded() const = 0;
};
Output* CreateNoSoundOutput();
Output* CreateWavWriterOutput(SystemImpl& system, const char* path, Result* result);
Output* CreateSDL2Output(SystemImpl& system, Result* result);
int SDL2DriverCount();
bool SDL2DriverName(int index, char* name, int length);
void DestroyOutput(Output* output);

inline SystemImpl* Impl(System* system) { return static_cast<SystemImpl*>(system); }
inline SoundImpl* Impl(Sound* sound) { return static_cast<SoundImpl*>(sound); }
inline GroupImpl* Impl(ChannelGroup* group) { return static_cast<GroupImpl*>(group); }
inline DSPImpl* Impl(DSP* dsp) { return static_cast<DSPImpl*>(dsp); }

int SpeakerModeChannels(SpeakerMode mode);
void InstallDefaultFileHooks(SystemImpl& system);
// Chain edits of a group, shared by groups and units.
void SendChain(GroupImpl& group);
void RemoveFromChain(DSPImpl& dsp);
Result InsertIntoChain(GroupImpl& group, DSPImpl& dsp, int index);
} // namespace Nuvra::AudioKit
