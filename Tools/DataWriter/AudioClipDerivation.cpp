/*
 * Fills in an audio clip from the WAV file its resource names. The source is resolved below a
 * content root, read whole, decoded once to learn its format, and its bytes are handed to the
 * build's resource store. The clip is changed only at the very end, so a failure at any step
 * leaves it as authored.
 */
#include "Tools/DataWriter/AudioClipDerivation.h"

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Tools/DataWriter/ContentProject.h"
#include "Tools/DataWriter/DerivedData.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Nuvra::DataWriter
{
namespace
{
// Fallback for documents whose context carries no content root of its own. It is set at
// registration, which therefore comes before any derivation.
std::string s_ContentRoot;

// Sound files are outside input: anything larger is refused unread.
constexpr std::uintmax_t kMaxSoundFileSize = 256u * 1024u * 1024u;

bool ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    // The error-code form of file_size reports a missing file through code instead of throwing.
    // The messages here are sentence ends that DeriveAudioClip puts after the file's name.
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code)
    {
        error = "cannot be read (" + code.message() + ")";
        return false;
    }
    // Checked before the read, so an oversized file never reaches memory.
    if (size == 0 || size > kMaxSoundFileSize)
    {
        error = size == 0 ? "is empty" : "is larger than a sound file may be";
        return false;
    }
    std::ifstream stream(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (!stream.good() && !stream.eof())
    {
        error = "cannot be read";
        return false;
    }
    return true;
}

// The stored format of a WAV file as the player's audio kit reads it: the
// file is decoded whole, so a short or damaged one is refused.
bool DescribeWav(const std::vector<uint8_t>& bytes, SampleClip::Description& description, std::string& error)
{
    using namespace AudioKit;
    // Each step runs only while result is still OK. The first failure's code thus lasts until the
    // error text, and the releases below are reached on each path.
    System* system = nullptr;
    Result result = System_Create(&system);
    // The sound is opened only to learn its format, so nothing has to be played.
    if (result == kResultOK)
        result = system->setOutput(kOutputTypeNoSound);
    if (result == kResultOK)
        result = system->init(1, kInitNormal, nullptr);
    Sound* sound = nullptr;
    if (result == kResultOK)
    {
        CreateSoundExInfo info;
        // The data is passed as a bare pointer into memory, so its length must travel with it.
        info.length = static_cast<unsigned int>(bytes.size());
        info.suggestedSoundType = kSoundTypeWAV;
        result = system->createSound(reinterpret_cast<const char*>(bytes.data()), kModeOpenMemory | kModeCreateSample,
                                     &info, &sound);
    }
    SoundType type = kSoundTypeUnknown;
    SoundFormat format = kSoundFormatNone;
    int channels = 0;
    int bits = 0;
    unsigned int frames = 0;
    float frequency = 0.0f;
    if (result == kResultOK)
        result = sound->getFormat(&type, &format, &channels, &bits);
    if (result == kResultOK)
        result = sound->getLength(&frames, kTimeUnitPCM);
    if (result == kResultOK)
        result = sound->getDefaults(&frequency, nullptr);
    // Released before the system that created it. Both may be null if an early step failed.
    if (sound != nullptr)
        sound->release();
    if (system != nullptr)
        system->release();
    if (result != kResultOK)
    {
        error = std::string("is no WAV file the player can play (") + ErrorText(result) + ")";
        return false;
    }
    description.m_Frequency = static_cast<int>(frequency);
    description.m_Channels = channels;
    description.m_BitsPerSample = bits;
    // Seconds from sample frames: 22050 frames at 44100 Hz give 0.5. A rate of zero gives length 0
    // instead of a division by zero.
    description.m_Length = frequency > 0.0f ? static_cast<float>(frames) / frequency : 0.0f;
    description.m_IsTrackerFormat = false;
    description.m_SubsoundIndex = 0;
    description.m_CompressionFormat = 0; // PCM, as the file holds it
    return true;
}

bool DeriveAudioClip(DerivationContext& context, std::string& error)
{
    auto* clip = dynamic_cast<AudioClip*>(context.m_Object);
    // The store callback is needed further down, so its absence is caught here before any file is
    // touched.
    if (clip == nullptr || !context.m_StoreResource)
    {
        error = "the audio clip's derivation was handed another class";
        return false;
    }
    const std::string source = clip->GetResource().m_Source.c_str();
    if (source.empty())
    {
        error = "m_Resource.m_Source names no sound file of the content folder";
        return false;
    }
    std::string resolved;
    std::vector<uint8_t> bytes;
    std::string message;
    // The document's own project comes first, so a nested project finds its sounds below its own
    // folder.
    const std::string& root = context.m_ContentRoot.empty() ? s_ContentRoot : context.m_ContentRoot;
    if (!ResolveContentPath(root, source, resolved, message))
    {
        error = "m_Resource.m_Source: " + message;
        return false;
    }
    SampleClip::Description description;
    // Decoding runs only on bytes that were read, and message holds the reason of whichever step
    // failed.
    if (!ReadSoundFile(resolved, bytes, message) || !DescribeWav(bytes, description, message))
    {
        error = "the sound file \"" + source + "\" " + message;
        return false;
    }
    // SetDescription takes a whole description, so the authored load settings are carried over
    // into the new one first.
    description.m_LoadType = clip->GetLoadType();
    description.m_PreloadAudioData = clip->GetPreloadAudioData();
    description.m_LoadInBackground = clip->GetLoadInBackground();
    description.m_Legacy3D = clip->GetLegacy3D();
    std::string fileName;
    uint64_t offset = 0;
    // The store reports the file and offset where it put the bytes. These replace the WAV path as
    // the clip's source.
    context.m_StoreResource(bytes, fileName, offset);
    description.m_Resource.m_Source = fileName.c_str();
    description.m_Resource.m_Offset = offset;
    description.m_Resource.m_Size = bytes.size();
    clip->SetDescription(description);
    return true;
}
} // namespace

void RegisterAudioClipDerivation(const std::string& contentRoot)
{
    s_ContentRoot = contentRoot;
    RegisterDerivation(AudioClip::kClassID, &DeriveAudioClip);
}
} // namespace Nuvra::DataWriter
