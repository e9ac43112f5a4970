/*
 * Owns the audio kit's system object and what is built on it: output setup, the channel group
 * tree, the master DSP, effect definitions, and the lists of listeners and sources. Loaded
 * settings reach AwakeAfterLoad, which starts the kit, rebuilds it when a setting it was started
 * with has changed, then applies volume and 3D settings. Each frame, Update starts scheduled
 * sources, updates listeners before sources and pumps the kit; a rebuild requested by the device
 * callback waits until after that pump. Clock and format reach the mixer side through atomics in
 * one process-wide state.
 */
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFileHooks.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
const char* const kSourcePath = "Runtime/Audio/AudioManager";
// The manager constructed last; null before the first one exists and after that last one is
// destroyed.
AudioManager* s_RunningManager = nullptr;

// A kit call whose failure does not stop the operation: logged with our
// line and the call's text, and the operation goes on.
#define NUVRA_AUDIO_CHECK(call) NUVRA_AUDIO_CALL_CHECK(kSourcePath, call)

// Kit memory goes through the engine allocator, labelled by the kit's
// memory type.
MemLabel KitMemoryLabel(uint32_t type)
{
    // Only the low 16 bits choose the label; higher bits are ignored. Allocation, reallocation and
    // freeing all go through this mapping, so a block keeps its label as long as the kit passes
    // the same type for it.
    switch (type & 0xFFFFu)
    {
    case kMemoryTypeStreamFile:
    case kMemoryTypeStreamDecode:
        return kMemFMODStream;
    case kMemoryTypeSample:
        return kMemFMODSample;
    case kMemoryTypeDSPBuffer:
        return kMemFMODExtraDSP;
    default:
        return kMemFMOD;
    }
}
void* KitMemoryAlloc(unsigned int size, uint32_t type)
{
    // Running out of memory yields null here, which lets the kit report the failure as one of its
    // own result codes.
    return LabelledAlloc(size, 16, KitMemoryLabel(type), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
void* KitMemoryRealloc(void* pointer, unsigned int size, uint32_t type)
{
    return LabelledRealloc(pointer, size, 16, KitMemoryLabel(type), kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                           __LINE__);
}
void KitMemoryFree(void* pointer, uint32_t type)
{
    LabelledFree(pointer, KitMemoryLabel(type));
}

double PlayerClockSeconds(void*)
{
    return GetTimeSinceStartup();
}

bool GuidIsZero(const Guid& guid)
{
    static const Guid zero;
    return std::memcmp(&guid, &zero, sizeof(Guid)) == 0;
}

// The master DSP counts the frames mixed through it into the engine DSP
// clock and passes its input on unchanged.
int MasterDSPProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels, int)
{
    // The clock counts frames, not samples: a block of 512 stereo frames adds 512, while the copy
    // below moves 1024 floats. Relaxed order is enough because the counter publishes no other
    // data.
    static_cast<AudioEffectSharedState*>(state->effectData)->m_DSPClock.fetch_add(frames, std::memory_order_relaxed);
    std::memcpy(out, in, sizeof(float) * frames * static_cast<unsigned int>(inChannels));
    return 0;
}
} // namespace

// One state for the whole process, built on first use. The master DSP is given a pointer to it and
// writes its clock while mixing, so it has to outlive the kit system; a function-local static
// does.
AudioEffectSharedState& GetAudioEffectSharedState()
{
    static AudioEffectSharedState state;
    return state;
}

// Recursive, so a thread that already holds the lock can take it again in a nested call without
// blocking itself.
std::recursive_mutex& GetAudioMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Forces every numeric setting into its range, for example 5000 virtual voices down to 4095. Zero
// stays allowed for the sample rate and the DSP buffer size, where InitNormal reads it as "use the
// kit's own value"; voice counts start at 1.
void AudioSettings::CheckConsistency()
{
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = std::clamp(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = std::clamp(m_DopplerFactor, 0.0f, 10.0f);
    m_DefaultSpeakerMode = std::clamp(m_DefaultSpeakerMode, 1, 7);
    m_SampleRate = std::clamp(m_SampleRate, 0, 96000);
    m_DSPBufferSize = std::clamp(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = std::clamp(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = std::clamp(m_RealVoiceCount, 1, 255);
}

AudioManager::AudioManager(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    s_RunningManager = this;
}

AudioManager::~AudioManager()
{
    // A newer manager may have taken over the pointer; destroying an older one must not clear it.
    if (s_RunningManager == this)
        s_RunningManager = nullptr;
}

void AudioManager::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Settings.ResetToDefaults();
    m_CurrentDeviceGUID = Guid();
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    // The stored tree carries this meta flag on the volume alone.
    constexpr uint32_t kVolumeMetaFlags = 2048;
    Super::Transfer(transfer);
    // The strings are the keys of the stored data, spaces included, and the order is the stored
    // order. Renaming a key or moving a line breaks the reading of existing settings.
    transfer.Transfer(m_Settings.m_Volume, "m_Volume", kVolumeMetaFlags);
    transfer.Transfer(m_Settings.m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_Settings.m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_Settings.m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_Settings.m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_Settings.m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_Settings.m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_Settings.m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_Settings.m_SpatializerPlugin, "m_SpatializerPlugin");
    transfer.Transfer(m_Settings.m_DisableAudio, "m_DisableAudio");
    transfer.Transfer(m_Settings.m_VirtualizeEffects, "m_VirtualizeEffects");
    // Pads the stream after the trailing flags, so that whatever follows starts on an aligned
    // offset.
    transfer.Align();
}

AudioManager* AudioManager::GetRunning()
{
    return s_RunningManager;
}

AudioManager& GetAudioManager()
{
    // Needs a running manager, as the pointer is not tested. Code that can run before start-up or
    // during shutdown uses GetRunning and checks for null.
    return *s_RunningManager;
}

namespace
{
// Gathers the objects into a temporary list first, then calls the function on each, so the
// function does not run in the middle of the search. T::kClassID must belong to T for the cast to
// hold.
template <class T, class F> void ForEachObjectOfClass(F&& function)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllObjectsOfClass(T::kClassID, objects, false);
    for (Object* object : objects)
        function(*static_cast<T*>(object));
}
} // namespace

// Turns a kit result into a bool for early returns. A failure is remembered as the last error and
// logged as the message followed directly by the kit's text, which is why the messages end in a
// separator; success leaves the last error as it was.
bool AudioManager::ReportFMODResult(int result, const char* message)
{
    if (result == kResultOK)
        return true;
    m_LastFMODErrorText = ErrorText(result);
    m_LastFMODError = result;
    ErrorString((std::string(message) + m_LastFMODErrorText).c_str());
    return false;
}

// Creates the system object if there is none, configures and opens it through InitNormal, then
// builds callbacks, master DSP and groups on top. It serves both the first start and ReinitFMOD,
// where the system object still exists and only its contents are made again.
bool AudioManager::InitFMOD()
{
    if (m_Settings.m_DisableAudio)
        return false;
    const EngineString level = GetCommandLineOptionValue("fmoddebuglevel");
    // Text that does not start with a number parses as 0.
    Debug_SetLevel(static_cast<uint32_t>(std::strtoul(level.c_str(), nullptr, 10)));

    if (!m_FMODSystem)
    {
        // The allocator hooks must be in place before the first system object is created, since
        // the kit allocates from then on.
        Memory_Initialize(&KitMemoryAlloc, &KitMemoryRealloc, &KitMemoryFree);
        if (!ReportFMODResult(System_Create(&m_FMODSystem), "FMOD failed to initialize ... "))
        {
            m_FMODSystem = nullptr;
            return false;
        }
        // Installed once per system object, because the object outlives the close and init of a
        // rebuild.
        m_FMODSystem->setFileSystem(&AudioFileOpen, &AudioFileClose, &AudioFileRead, &AudioFileSeek, -1);
    }
    unsigned int version = 0;
    NUVRA_AUDIO_CHECK(m_FMODSystem->getVersion(&version));

    if (!InitNormal())
    {
        // The whole system is given up, and the disable flag makes later AwakeAfterLoad and
        // InitFMOD calls return at once instead of failing again. The contents are closed before
        // the object itself is released.
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
        m_Settings.m_DisableAudio = true;
        return false;
    }
    if (!ReportFMODResult(m_FMODSystem->setStreamBufferSize(64000, kTimeUnitRawBytes), "FMOD failed to initialize ... "))
        return false;
    if (!ReportFMODResult(m_FMODSystem->setCallback(&AudioManager::SystemCallback),
                          "FMOD failed to setup system callbacks ... "))
        return false;
    if (!ReportFMODResult(m_FMODSystem->set3DRolloffCallback(&AudioSource::RolloffCallback),
                          "FMOD failed to setup channel callbacks ... "))
        return false;
    if (!ReportFMODResult(m_FMODSystem->getMasterChannelGroup(&m_ChannelGroup_FMODMaster),
                          "FMOD failed to setup channel groups ... "))
        return false;

    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    SoundFormat format = kSoundFormatNone;
    int sampleRate = 0;
    m_FMODSystem->getSoftwareFormat(&sampleRate, &format, nullptr, nullptr, nullptr, nullptr);
    // These values are published before the master DSP is created, because effects read them from
    // the shared state.
    shared.m_SampleRate.store(sampleRate, std::memory_order_relaxed);
    int buffers = 0;
    unsigned int bufferLength = 0;
    m_FMODSystem->getDSPBufferSize(&bufferLength, &buffers);
    shared.m_DSPBufferLength.store(bufferLength, std::memory_order_relaxed);
    // The starting value is stored before the master DSP joins the mix. From then on its process
    // function adds to this counter, and a later store could wipe out frames already counted.
    shared.m_DSPClock.store(GetDSPClock(), std::memory_order_relaxed);

    // The definition survives a rebuild and is released in CleanupBeforeDestroy; only the DSP made
    // from it is new each time.
    if (!m_MasterDefinition)
    {
        AudioEffectDefinition master = {};
        master.structSize = sizeof(AudioEffectDefinition);
        master.paramStructSize = 64;
        // The struct was zeroed and one byte is held back, so the name is terminated even if it
        // has to be cut.
        std::strncpy(master.name, "MasterDSP", sizeof(master.name) - 1);
        master.process = &MasterDSPProcess;
        m_MasterDefinition = new AudioPluginDSP(master);
    }
    m_MasterDSP = m_MasterDefinition->CreateDSP(m_FMODSystem, &shared, nullptr, nullptr);
    if (m_MasterDSP)
        NUVRA_AUDIO_CHECK(m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, NULL));

    // Builds two chains below the master group: FX_IgnoreVol holds FX_UseVol, and NoFX_IgnoreVol
    // holds NoFX_UseVol. ApplyConfiguration sets the volume on the two inner groups alone, so
    // sounds in the outer ones escape it. Listener filters sit on FX_IgnoreVol and therefore
    // process both FX groups but neither NoFX group. The first failure ends the chain of calls.
    const char* const kGroupFailure = "FMOD failed to setup channel groups ... ";
    if (!ReportFMODResult(m_FMODSystem->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume),
                          kGroupFailure) ||
        !ReportFMODResult(m_FMODSystem->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume),
                          kGroupFailure) ||
        !ReportFMODResult(m_FMODSystem->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume),
                          kGroupFailure) ||
        !ReportFMODResult(m_FMODSystem->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume),
                          kGroupFailure) ||
        !ReportFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), kGroupFailure) ||
        !ReportFMODResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), kGroupFailure) ||
        !ReportFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), kGroupFailure) ||
        !ReportFMODResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume),
                          kGroupFailure))
        return false;
    RerouteReverbUnits();

    // Later comparisons are made against the requested values, so a speaker
    // mode lowered for the driver is overwritten here.
    m_Active.m_SpeakerMode = m_Settings.m_DefaultSpeakerMode;
    // AwakeAfterLoad compares these with the settings to decide on a rebuild. With the lowered
    // speaker mode left in place, each later call would see a difference and rebuild again.
    m_Active.m_SampleRate = m_Settings.m_SampleRate;
    m_Active.m_DSPBufferSize = m_Settings.m_DSPBufferSize;
    m_Active.m_VirtualVoiceCount = m_Settings.m_VirtualVoiceCount;
    m_Active.m_RealVoiceCount = m_Settings.m_RealVoiceCount;
    m_Active.m_VirtualizeEffects = m_Settings.m_VirtualizeEffects;
    m_SoundManager = NUVRA_NEW(SoundManager, kMemAudio)(m_FMODSystem);
    return true;
}

// Chooses the output, then sets speaker mode, buffer size, mix format and voice count, and opens
// the device last. The order matters: the kit takes these settings only before init, which is why
// changing one of them later means a full rebuild.
bool AudioManager::InitNormal()
{
    // Done first, because the values below are handed to the kit without further range checks.
    m_Settings.CheckConsistency();

    // The output: the WAV writer when the player was started with
    // "-audiowav <file>", else the sound device when it opens.
    const EngineString wavPath = GetCommandLineOptionValue("audiowav");
    if (!wavPath.empty())
    {
        m_FMODSystem->setOutput(kOutputTypeWavWriter);
        m_FMODSystem->setWavWriterPath(wavPath.c_str());
        // The writer mixes only when pumped: blocks fall due by the player's
        // clock, so a run on virtual time writes the audio of exactly the
        // time its frames covered.
        m_FMODSystem->setClock(&PlayerClockSeconds, nullptr);
    }

    int numDrivers = 0;
    if (!ReportFMODResult(m_FMODSystem->getNumDrivers(&numDrivers), "FMOD failed to get number of drivers ... "))
        return false;
    // Without a driver the no-sound output is selected, so that initialisation can go on and the
    // rest of the engine still gets a working system.
    if (numDrivers == 0 || m_Settings.m_DisableAudio)
    {
        if (!ReportFMODResult(m_FMODSystem->setOutput(kOutputTypeNoSound),
                              "FMOD failed to initialize nosound device ... "))
            return false;
    }

    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    SpeakerMode driverMode = kSpeakerModeStereo;
    // A negative index means no particular driver is selected; driver 0 is queried then.
    if (!ReportFMODResult(m_FMODSystem->getDriverCaps(driver < 0 ? 0 : driver, &m_DriverCaps, nullptr, &driverMode),
                          "FMOD failed to get driver capabilities ... "))
        return false;
    m_DriverSpeakerMode = driverMode;

    // InitNormal works from this copy so that it can lower the speaker mode without touching the
    // stored settings.
    m_Active.m_SpeakerMode = m_Settings.m_DefaultSpeakerMode;
    m_Active.m_SampleRate = m_Settings.m_SampleRate;
    m_Active.m_DSPBufferSize = m_Settings.m_DSPBufferSize;
    m_Active.m_VirtualVoiceCount = m_Settings.m_VirtualVoiceCount;
    m_Active.m_RealVoiceCount = m_Settings.m_RealVoiceCount;
    m_Active.m_VirtualizeEffects = m_Settings.m_VirtualizeEffects;
    // The request is capped at what the driver reports: with a driver mode of 2 and a setting of
    // 6, mode 2 is used. A setting of 7 is exempt and is passed on whatever the driver says.
    if (m_DriverSpeakerMode < m_Settings.m_DefaultSpeakerMode && m_Settings.m_DefaultSpeakerMode != 7)
        m_Active.m_SpeakerMode = m_DriverSpeakerMode;

    // Extra driver data for mobile audio sessions; the kit ignores it. With
    // no recording or music-override setting, the category is 1 and the
    // mix-with-others byte is set.
    const uint32_t category = 1;
    // The category fills bytes 0 to 3 and the two flags follow at 4 and 5, so the layout depends
    // on sizeof(category) being 4.
    std::memcpy(m_ExtraDriverData, &category, sizeof(category));
    m_ExtraDriverData[4] = 0;
    m_ExtraDriverData[5] = 1;

    // A refused mode is not fatal: stereo is tried next, and only its failure ends initialisation.
    if (m_FMODSystem->setSpeakerMode(static_cast<SpeakerMode>(m_Active.m_SpeakerMode)) != kResultOK)
    {
        WarningString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                      "stereo.");
        if (!ReportFMODResult(m_FMODSystem->setSpeakerMode(kSpeakerModeStereo), "FMOD failed to set speaker mode ... "))
            return false;
    }

    int numBuffers = 0;
    // The kit's own buffer length is read once, before the first override. After a rebuild the kit
    // could report the length set last time, and a setting of 0 would no longer lead back to the
    // default.
    if (m_DefaultDSPBufferLength == 0)
        m_FMODSystem->getDSPBufferSize(&m_DefaultDSPBufferLength, &numBuffers);
    unsigned int ignoredLength = 0;
    // Only the number of buffers matters here. It is passed back unchanged below, so that the
    // setting alters the length and nothing else.
    if (!ReportFMODResult(m_FMODSystem->getDSPBufferSize(&ignoredLength, &numBuffers),
                          "FMOD failed to get number of DSP buffers"))
        return false;
    // A setting of 256 gives 256 frames; a setting of 0 gives the remembered default.
    const unsigned int bufferLength =
        m_Settings.m_DSPBufferSize != 0 ? static_cast<unsigned int>(m_Settings.m_DSPBufferSize) : m_DefaultDSPBufferLength;
    if (!ReportFMODResult(m_FMODSystem->setDSPBufferSize(bufferLength, numBuffers), "FMOD failed to set DSP Buffer size ... "))
        return false;

    int kitRate = 0;
    SoundFormat format = kSoundFormatNone;
    int resampler = 0;
    if (!ReportFMODResult(m_FMODSystem->getSoftwareFormat(&kitRate, &format, nullptr, nullptr, &resampler, nullptr),
                          "FMOD failed to get driver capabilities ... "))
        return false;
    // A rate of 0 keeps the kit's current rate. A requested rate that the kit rejects as an
    // invalid parameter is replaced by that same current rate; other errors are not retried and
    // end initialisation.
    const int rate = m_Active.m_SampleRate != 0 ? m_Active.m_SampleRate : kitRate;
    Result result = m_FMODSystem->setSoftwareFormat(rate, format, 0, 8, resampler);
    if (result == kResultInvalidParam)
        result = m_FMODSystem->setSoftwareFormat(kitRate, format, 0, 8, resampler);
    if (!ReportFMODResult(result, "FMOD failed to get driver capabilities ... "))
        return false;

    // Real voices are the ones mixed in software. The larger pool of virtual voices is the channel
    // count passed to init below.
    if (!ReportFMODResult(m_FMODSystem->setSoftwareChannels(m_Settings.m_RealVoiceCount),
                          "FMOD failed to set software channel count ... "))
        return false;

    // If the device does not open, init is tried once more on the no-sound output with the same
    // settings. Only a second failure makes InitNormal fail.
    if (m_FMODSystem->init(m_Settings.m_VirtualVoiceCount, kInitNormal, m_ExtraDriverData) != kResultOK)
    {
        ErrorString("FMOD failed to initialize the output device, attempting to initialize the null output.");
        m_FMODSystem->setOutput(kOutputTypeNoSound);
        if (!ReportFMODResult(m_FMODSystem->init(m_Settings.m_VirtualVoiceCount, kInitNormal, m_ExtraDriverData),
                              "FMOD failed to initialize ... "))
            return false;
    }
    return true;
}

// Tears down what InitFMOD built but keeps the system object, so the caller can either initialise
// it again or release it. Users go before what they use: sources before groups, clip sounds before
// the sound manager, and the system is closed last.
void AudioManager::CloseFMOD()
{
    if (!m_FMODSystem)
        return;
    ForEachObjectOfClass<AudioSource>([](AudioSource& source) { source.ReleaseKitResources(); });
    // Holds the addresses of the members, so that the loop can clear each pointer as well as
    // release its group.
    ChannelGroup** groups[] = {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                               &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume};
    for (ChannelGroup** group : groups)
    {
        if (*group)
            (*group)->release();
        *group = nullptr;
    }
    if (m_MasterDSP)
        m_MasterDSP->release();
    m_MasterDSP = nullptr;
    // The master group comes from the system and is not released here; only the pointer is
    // dropped.
    m_ChannelGroup_FMODMaster = nullptr;
    // Also works on clips that no source plays, since it visits all clip objects rather than a
    // list kept by the manager.
    ForEachObjectOfClass<AudioClip>([](AudioClip& clip) { clip.ReleaseSound(); });
    if (m_SoundManager)
        NUVRA_DELETE(m_SoundManager, kMemAudio);
    m_SoundManager = nullptr;
    m_FMODSystem->close();
}

// Rebuilds the kit's contents with the current settings. InitFMOD may fail and drop the system
// object, so callers have to test m_FMODSystem again afterwards.
void AudioManager::ReinitFMOD()
{
    if (!m_FMODSystem)
        return;
    CloseFMOD();
    InitFMOD();
    // Clips are read again from their files; sources and listeners make
    // their kit objects again.
    ForEachObjectOfClass<AudioClip>([](AudioClip& clip) {
        // The clip is taken off the modified list before its data is loaded anew.
        clip.m_ModifiedClipNode.Unlink();
        clip.ReloadFromDisk();
    });
    ForEachObjectOfClass<AudioSource>([](AudioSource& source) { source.AwakeAfterLoad(kAwakeDefault); });
    for (AudioListener* listener : std::vector<AudioListener*>(m_Listeners))
        listener->ApplyFilters();
    // Setting the flag first makes the call below announce the rebuild at once; without it the
    // call would return without doing anything.
    m_ConfigurationChanged = true;
    NotifyConfigurationChanged();
}

// Brings the kit in line with freshly loaded settings. Nothing happens when audio is disabled. A
// first call starts the kit, a change to rate, buffer size, speaker mode or voice counts rebuilds
// it, and a change to effect virtualisation alone is passed to the active sources without a
// rebuild.
void AudioManager::AwakeAfterLoad()
{
    if (m_Settings.m_DisableAudio)
        return;
    if (!m_FMODSystem)
    {
        InitFMOD();
        m_ListenerPaused = false;
        if (!m_FMODSystem)
            return;
    }
    // Example: running with rate 0 and loading settings with rate 48000 differs in one field,
    // which is enough for a rebuild. Volume, doppler and rolloff are left out, because
    // ApplyConfiguration can set them on a running kit.
    if (m_Active.m_SampleRate == m_Settings.m_SampleRate && m_Active.m_DSPBufferSize == m_Settings.m_DSPBufferSize &&
        m_Active.m_SpeakerMode == m_Settings.m_DefaultSpeakerMode &&
        m_Active.m_VirtualVoiceCount == m_Settings.m_VirtualVoiceCount &&
        m_Active.m_RealVoiceCount == m_Settings.m_RealVoiceCount)
    {
        if (m_Active.m_VirtualizeEffects != m_Settings.m_VirtualizeEffects)
        {
            for (AudioSourceHooks* source : m_ActiveSources)
                source->UpdateSpatializerActive();
            m_Active.m_VirtualizeEffects = m_Settings.m_VirtualizeEffects;
        }
    }
    else
    {
        ReinitFMOD();
        // The rebuild can lose the system, and ApplyConfiguration uses it without a test.
        if (!m_FMODSystem)
            return;
    }
    ApplyConfiguration();
}

// Applies the settings that need no rebuild. The groups may be missing and are tested, but the
// caller must make sure that a kit system exists.
void AudioManager::ApplyConfiguration()
{
    m_CurrentVolume = m_Settings.m_Volume;
    if (m_ChannelGroup_FX_UseVolume)
        m_ChannelGroup_FX_UseVolume->setVolume(m_CurrentVolume);
    if (m_ChannelGroup_NoFX_UseVolume)
        m_ChannelGroup_NoFX_UseVolume->setVolume(m_CurrentVolume);
    m_FMODSystem->set3DSettings(m_Settings.m_DopplerFactor, 1.0f, m_Settings.m_RolloffScale);
}

void AudioManager::CleanupBeforeDestroy()
{
    // The lists hold plain pointers and own nothing. CloseFMOD does not depend on them, because it
    // finds the sources by class.
    m_ActiveSources.clear();
    m_ScheduledSources.clear();
    m_Listeners.clear();
    if (m_FMODSystem)
    {
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
    }
    // Definitions are released after the system, since DSPs made from them may exist until it
    // closes.
    for (AudioPluginDSP* definition : m_EffectDefinitions)
        definition->Release();
    // Assigning a fresh vector also gives up the storage, so a later refresh finds capacity 0 and
    // reserves again.
    m_EffectDefinitions = std::vector<AudioPluginDSP*>();
    if (m_MasterDefinition)
        m_MasterDefinition->Release();
    m_MasterDefinition = nullptr;
    // The kit is closed: no mixer thread uses the script buffers any more.
    if (m_ScriptBufferManager)
        NUVRA_DELETE(m_ScriptBufferManager, kMemAudio);
    m_ScriptBufferManager = nullptr;
    Super::CleanupBeforeDestroy();
}

AudioPluginDSP** AudioManager::GetEffectDefinitions(int* count)
{
    *count = 0;
    if (m_Settings.m_DisableAudio)
        return nullptr;
    // A refresh with no offers keeps just the definitions that have a kit plugin handle and
    // releases the others. The returned array belongs to the manager and can change with the next
    // refresh.
    RefreshEffectDefinitions({});
    *count = static_cast<int>(m_EffectDefinitions.size());
    return m_EffectDefinitions.empty() ? nullptr : m_EffectDefinitions.data();
}

// Mark and sweep over the definitions: those with a kit plugin handle start as seen, offers mark
// or add entries by name, and whatever stays unseen is released. Returns the number left.
int AudioManager::RefreshEffectDefinitions(const std::vector<std::vector<const AudioEffectDefinition*>>& pluginLists)
{
    // Reserving up front keeps the array handed out by GetEffectDefinitions at the same address
    // while there are no more than 1024 entries.
    if (m_EffectDefinitions.capacity() == 0)
        m_EffectDefinitions.reserve(1024);
    for (AudioPluginDSP* definition : m_EffectDefinitions)
        definition->m_Seen = definition->m_KitPluginHandle != 0;
    for (const std::vector<const AudioEffectDefinition*>& plugin : pluginLists)
        for (const AudioEffectDefinition* offered : plugin)
        {
            bool found = false;
            // The name is the identity. An offer whose name is already known keeps the existing
            // definition, so DSPs built from it stay valid, and the offered struct is not taken
            // over.
            for (AudioPluginDSP* definition : m_EffectDefinitions)
                if (std::strncmp(definition->GetDefinition().name, offered->name, sizeof(offered->name)) == 0)
                {
                    definition->m_Seen = true;
                    found = true;
                    break;
                }
            if (!found)
                m_EffectDefinitions.push_back(new AudioPluginDSP(*offered));
        }
    for (size_t i = 0; i < m_EffectDefinitions.size();)
    {
        if (m_EffectDefinitions[i]->m_Seen)
        {
            ++i;
            continue;
        }
        m_EffectDefinitions[i]->Release();
        // The last entry fills the gap and i stays put so that it is checked too: removing A from
        // [A, B, C] gives [C, B], and C is looked at next. The order of definitions is not kept.
        m_EffectDefinitions[i] = m_EffectDefinitions.back();
        m_EffectDefinitions.pop_back();
    }
    return static_cast<int>(m_EffectDefinitions.size());
}

void AudioManager::GetSpatializerDefinitions(std::vector<AudioPluginDSP*>& definitions)
{
    for (AudioPluginDSP* definition : m_EffectDefinitions)
        if (definition->GetDefinition().flags & kAudioEffectSpatializer)
            definitions.push_back(definition);
}

// Returns the first spatializer whose name equals the setting exactly, or null when none matches,
// which includes a plugin that is no longer loaded.
AudioPluginDSP* AudioManager::GetSpatializerDefinition()
{
    std::vector<AudioPluginDSP*> spatializers;
    GetSpatializerDefinitions(spatializers);
    for (AudioPluginDSP* definition : spatializers)
        if (m_Settings.m_SpatializerPlugin == definition->GetDefinition().name)
            return definition;
    return nullptr;
}

void AudioManager::Update()
{
    if (!m_FMODSystem)
        return;
    // Scheduled sources come first, so that they join the active list in time for this frame's
    // AudioUpdate. Listeners follow before the sources, which measure from the listener's
    // position.
    ProcessScheduledSources();
    // Sources may leave the list while they update.
    for (AudioListener* listener : std::vector<AudioListener*>(m_Listeners))
        listener->Update();
    for (AudioSourceHooks* source : std::vector<AudioSourceHooks*>(m_ActiveSources))
        source->AudioUpdate();
    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    int sampleRate = 0;
    m_FMODSystem->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr);
    shared.m_SampleRate.store(sampleRate, std::memory_order_relaxed);
    // Only the main thread writes the flags: a load and a store are enough.
    const uint32_t flags = shared.m_Flags.load(std::memory_order_relaxed);
    // Replaces the two lowest bits and keeps the rest: bit 0 is set on each update and bit 1
    // follows the application pause. Flags of 6 without a pause become 5.
    shared.m_Flags.store((flags & ~3u) | 1u | (m_ApplicationPaused ? 2u : 0u), std::memory_order_relaxed);
    // The kit is pumped after listeners and sources have sent their values, so that they take
    // effect in this frame.
    m_FMODSystem->update();
    // The device callback only sets this flag. The rebuild closes the system, so it has to wait
    // until no kit call is in progress. The flag is cleared first, leaving room for a new request
    // during the rebuild.
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        ReinitFMOD();
    }
    NotifyConfigurationChanged();
}

// Runs the same order as Update, listeners before sources, for objects whose velocity is measured
// per fixed step. The kit itself is not pumped here.
void AudioManager::FixedUpdate()
{
    if (!m_FMODSystem)
        return;
    for (AudioListener* listener : std::vector<AudioListener*>(m_Listeners))
        listener->FixedUpdate();
    for (AudioSourceHooks* source : std::vector<AudioSourceHooks*>(m_ActiveSources))
        source->AudioFixedUpdate();
}

void AudioManager::AddListener(AudioListener* listener)
{
    // Each listener is held once, so adding it again, for instance after a second AddToManager,
    // does not make it update twice per frame.
    if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

void AudioManager::RemoveListener(AudioListener* listener)
{
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}

void AudioManager::UpdateListenerAttributes(const Vector& position, const Vector& velocity, const Vector& forward,
                                            const Vector& up)
{
    // Everything goes to kit listener 0. With several listeners registered, the one that sends
    // last in a frame decides what is heard.
    if (m_FMODSystem)
        NUVRA_AUDIO_CHECK(m_FMODSystem->set3DListenerAttributes(0, &position, &velocity, &forward, &up));
}

// Walks from the object up to the root: a Rigidbody on the object or on any parent means that
// physics moves it, and velocity is then measured in the fixed step.
int AudioManager::GetVelocityUpdateMode(GameObject& gameObject)
{
    for (Transform* transform = &gameObject.GetTransform(); transform; transform = transform->GetParent())
    {
        const GameObject& owner = transform->GetGameObject();
        for (int i = 0; i < owner.GetComponentCount(); ++i)
            if (owner.GetComponentClassIDAtIndex(i) == ClassIDs::Rigidbody)
                return kVelocityUpdateFixed;
    }
    return kVelocityUpdateNormal;
}

// Each active source assigns its groups anew. Scheduled sources are not visited, as they are off
// the active list.
void AudioManager::ReapplyMixerRouting()
{
    for (AudioSourceHooks* source : std::vector<AudioSourceHooks*>(m_ActiveSources))
        source->AssignGroupsHook();
}

void AudioManager::RerouteReverbUnits()
{
    // The kit's reverb units hang below the unit the master group's head
    // feeds; they move below the master DSP so that the engine clock and
    // effects see them.
    NUVRA_AUDIO_CHECK(m_FMODSystem->update());
    DSP* dspMaster = nullptr;
    DSP* dspMasterParent = nullptr;
    DSP* dspTarget = nullptr;
    // A failed query leaves the pointer null, and the function then ends without changing the
    // connections.
    NUVRA_AUDIO_CHECK(m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster));
    if (!dspMaster)
        return;
    NUVRA_AUDIO_CHECK(dspMaster->getOutput(0, &dspMasterParent, NULL));
    if (!dspMasterParent)
        return;
    NUVRA_AUDIO_CHECK(dspMaster->getInput(0, &dspTarget, NULL));
    if (!dspTarget)
        return;
    // Goes one unit further down: the target is the first input of the head's first input.
    NUVRA_AUDIO_CHECK(dspTarget->getInput(0, &dspTarget, NULL));
    if (!dspTarget)
        return;
    int numInputs = 0;
    NUVRA_AUDIO_CHECK(dspMasterParent->getNumInputs(&numInputs));
    for (int n = 0; n < numInputs; ++n)
    {
        DSP* dspToBeRerouted = nullptr;
        NUVRA_AUDIO_CHECK(dspMasterParent->getInput(n, &dspToBeRerouted, NULL));
        if (!dspToBeRerouted)
            continue;
        // Zeroed, so a failed getInfo leaves an empty name, which does not match below.
        char namebuf[32] = {};
        NUVRA_AUDIO_CHECK(dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL));
        if (std::strcmp(namebuf, "SFX Reverb") != 0)
            continue;
        // Cuts the outputs and keeps the inputs, so the reverb unit moves together with what feeds
        // it.
        NUVRA_AUDIO_CHECK(dspToBeRerouted->disconnectAll(false, true));
        NUVRA_AUDIO_CHECK(dspTarget->addInput(dspToBeRerouted, NULL));
    }
}

void AudioManager::SetPause(bool pause)
{
    // Repeating the current state does nothing; the pause bookkeeping runs on real changes alone.
    if (m_ListenerPaused == pause)
        return;
    m_ListenerPaused = pause;
    UpdatePauseClock();
}

void AudioManager::SetApplicationPause(bool pause)
{
    if (m_ApplicationPaused == pause)
        return;
    m_ApplicationPaused = pause;
    UpdatePauseClock();
}

bool AudioManager::IsAudioPaused(bool ignoreListenerPause) const
{
    // An application pause silences everything. A listener pause spares sources that ask to ignore
    // it.
    return m_ApplicationPaused || (m_ListenerPaused && !ignoreListenerPause);
}

uint64_t AudioManager::GetDSPClock() const
{
    if (!m_FMODSystem)
        return 0;
    unsigned int high = 0, low = 0;
    m_FMODSystem->getDSPClock(&high, &low);
    // The kit returns the clock in two 32-bit halves; widening the high half before the shift
    // keeps its bits. High 1 and low 5 give 4294967301.
    return (uint64_t(high) << 32) | low;
}

// Keeps the total of DSP ticks spent paused, which ProcessScheduledSources adds to absolute start
// times. Both pause kinds share one interval: listener pause at 1000, application pause at 2000,
// first release at 3000 and second at 5000 count as 4000 ticks.
void AudioManager::UpdatePauseClock()
{
    const uint64_t clock = GetDSPClock();
    if (m_ListenerPaused || m_ApplicationPaused)
    {
        // A start of 0 means that no pause is being measured. A second pause during the first must
        // not move the start.
        if (m_PauseStartDSPClock == 0)
            m_PauseStartDSPClock = clock;
    }
    else if (m_PauseStartDSPClock != 0)
    {
        m_PausedDSPTicks += clock - m_PauseStartDSPClock;
        m_PauseStartDSPClock = 0;
    }
    // Sources are told after the flags and tick totals are settled, since they may ask for them.
    for (AudioSourceHooks* source : m_ActiveSources)
        source->UpdatePauseState();
}

namespace
{
bool Contains(const std::vector<AudioSourceHooks*>& list, AudioSourceHooks* source)
{
    return std::find(list.begin(), list.end(), source) != list.end();
}
void Remove(std::vector<AudioSourceHooks*>& list, AudioSourceHooks* source)
{
    list.erase(std::remove(list.begin(), list.end(), source), list.end());
}
} // namespace

bool AudioManager::IsActiveSource(const AudioSourceHooks* source) const
{
    return std::find(m_ActiveSources.begin(), m_ActiveSources.end(), source) != m_ActiveSources.end();
}

bool AudioManager::IsScheduledSource(const AudioSourceHooks* source) const
{
    return std::find(m_ScheduledSources.begin(), m_ScheduledSources.end(), source) != m_ScheduledSources.end();
}

void AudioManager::AddActiveSource(AudioSourceHooks* source)
{
    if (!Contains(m_ActiveSources, source))
        m_ActiveSources.push_back(source);
}

// Clears both lists, so no pointer to the source stays behind whichever state it was in.
void AudioManager::RemoveSource(AudioSourceHooks* source)
{
    Remove(m_ScheduledSources, source);
    Remove(m_ActiveSources, source);
}

void AudioManager::UnscheduleSource(AudioSourceHooks* source)
{
    Remove(m_ScheduledSources, source);
}

void AudioManager::ScheduleSource(AudioSourceHooks* source, double time)
{
    // The sign carries the meaning: a positive time is a point on the clock without pauses, a
    // negative one a delay from the moment of processing, and 0 plays without a scheduled start.
    // Scheduling again just replaces the time.
    source->m_ScheduledTime = time;
    // A node lives in one list at a time: scheduling takes it off the active
    // list until it is processed.
    Remove(m_ActiveSources, source);
    if (!Contains(m_ScheduledSources, source))
        m_ScheduledSources.push_back(source);
}

void AudioManager::ProcessScheduledSources()
{
    const uint64_t clock = GetDSPClock();
    for (AudioSourceHooks* source : m_ScheduledSources)
    {
        const double time = source->m_ScheduledTime;
        if (time == 0.0)
            continue;
        int rate = 0;
        m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        // At 48000 Hz with 24000 paused ticks, a time of 2.0 becomes 96000 + 24000 = tick 120000.
        // A time of -0.5 at clock 100000 becomes 24000 + 100000 = tick 124000.
        const uint64_t tick = time > 0.0 ? static_cast<uint64_t>(time * rate + double(m_PausedDSPTicks))
                                         : static_cast<uint64_t>(-time * rate + double(clock));
        source->SetScheduledStart(tick);
    }
    std::vector<AudioSourceHooks*> scheduled;
    // The member list is emptied before the sources are called, so a hook that schedules a source
    // adds it to the fresh list instead of changing the one being walked.
    scheduled.swap(m_ScheduledSources);
    for (AudioSourceHooks* source : scheduled)
    {
        // The source goes back on the active list first, then gets its 3D values and its pause
        // state, so it starts with both up to date.
        AddActiveSource(source);
        source->UpdateChannels3D();
        source->UpdatePauseState();
    }
}

bool AudioManager::SetOutputDevice(const Guid* guid)
{
    if (!m_FMODSystem)
        return false;
    // No guid means the default device: driver 0 is chosen and the default is remembered, without
    // announcing a configuration change.
    if (!guid || GuidIsZero(*guid))
    {
        m_CurrentDeviceGUID = Guid();
        return m_FMODSystem->setDriver(0) == kResultOK;
    }
    int numDrivers = 0, current = 0;
    if (m_FMODSystem->getNumDrivers(&numDrivers) != kResultOK || m_FMODSystem->getDriver(&current) != kResultOK)
        return false;
    char name[64];
    Guid currentGuid;
    // The device is already in use, so this counts as success and nobody is notified.
    if (m_FMODSystem->getDriverInfo(current, name, sizeof(name), &currentGuid) == kResultOK &&
        std::memcmp(&currentGuid, guid, sizeof(Guid)) == 0)
        return true;
    for (int driver = 0; driver < numDrivers; ++driver)
    {
        // Devices are matched by guid and not by index, because indices can shift when the device
        // list changes.
        Guid driverGuid;
        if (m_FMODSystem->getDriverInfo(driver, name, sizeof(name), &driverGuid) != kResultOK ||
            std::memcmp(&driverGuid, guid, sizeof(Guid)) != 0)
            continue;
        const Result result = m_FMODSystem->setDriver(driver);
        if (result == kResultOK)
        {
            // Both flags are picked up by the next NotifyConfigurationChanged, which tells scripts
            // that the device was the reason.
            m_ConfigurationChanged = true;
            m_DeviceWasChanged = true;
            m_CurrentDeviceGUID = *guid;
            return true;
        }
        // The device exists but cannot be opened, so the previous driver is restored. Other errors
        // let the search go on.
        if (result == kResultOutputInit)
        {
            m_FMODSystem->setDriver(current);
            return false;
        }
    }
    return false;
}

int AudioManager::GetNumOutputDrivers() const
{
    int count = 0;
    if (m_FMODSystem)
        m_FMODSystem->getNumDrivers(&count);
    return count;
}

// Static, because the kit wants a plain function pointer; the manager is looked up through
// GetRunning. On a changed device list it selects the remembered device again and, if that fails,
// asks Update for a rebuild.
Result AudioManager::SystemCallback(System* system, int type, void*, void* data2)
{
    if (type == kSystemCallbackDeviceListChanged)
    {
        int numDrivers = 0;
        // With no device left there is nothing to select, and the current setup stays.
        if (system->getNumDrivers(&numDrivers) != kResultOK || numDrivers == 0)
            return kResultOK;
        AudioManager* manager = GetRunning();
        if (manager && !manager->SetOutputDevice(&manager->m_CurrentDeviceGUID))
        {
            WarningString(FormatString("Default audio device was changed, but the audio system failed to initialize "
                                       "it (%s). Attempting to reset sound system.",
                                       ErrorText(manager->m_LastFMODError))
                              .c_str());
            manager->m_ResetRequested = true;
        }
        return kResultOK;
    }
    if (type == 7)
        return data2 ? kResultInvalidParam : kResultOK;
    return kResultOK;
}

void AudioManager::NotifyConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    // Both flags are cleared before anyone is called, so that a callback which changes the
    // configuration can raise them again for a nested notification.
    m_ConfigurationChanged = false;
    const bool deviceWasChanged = m_DeviceWasChanged;
    m_DeviceWasChanged = false;
    // The script buffers are set up for the new configuration before callbacks and scripts run.
    if (m_ScriptBufferManager)
        m_ScriptBufferManager->Init();
    // The depth is tested before it is raised: calls at depth 0 and 1 notify, a third nested one
    // only logs. This stops scripts that change the configuration inside the callback from
    // recursing forever.
    if (m_ConfigurationChangedDepth++ < 2)
    {
        GetGlobalCallbacks().m_AudioConfigurationChanged.Invoke();
        InvokeOnAudioConfigurationChangedInScripts(deviceWasChanged);
    }
    else
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls "
                    "have been aborted after two recursions. Use the deviceWasChanged argument to only call "
                    "AudioSettings.SetConfiguration in response to device changes.");
    // Lowered on both paths, so the count returns to 0 once the outermost call ends.
    --m_ConfigurationChangedDepth;
}
// Created on first use, so games without script audio pay nothing. The manager owns it and deletes
// it in CleanupBeforeDestroy.
AudioScriptBufferManager& AudioManager::GetScriptBufferManager()
{
    if (!m_ScriptBufferManager)
        m_ScriptBufferManager = NUVRA_NEW(AudioScriptBufferManager, kMemAudio)();
    return *m_ScriptBufferManager;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AudioManager)
} // namespace Nuvra
