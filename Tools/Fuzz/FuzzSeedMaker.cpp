// Writes the fuzz targets' seed corpus with the project's own writers:
//
//   nuvra_fuzz_seeds <folder>
//
// <folder>/serialized-file gets one serialized file per layout the reader
// knows (every format, both byte orders, with and without type trees),
// each holding objects of every field kind, references inside and outside
// the file, an object stored in an older layout and one with a script type.
// <folder>/archive gets one archive per compression and block kind, with the
// table at the front and at the end, holding a few nodes over many blocks,
// plus LZMA archives and the legacy stream layouts, which only the archive
// tests' byte builder makes. <folder>/bundle-stream gets bundle downloads:
// a piece-size byte, then an archive around a serialized file seed. <folder>/sound-reader gets WAV files of every
// sample format, Ogg Vorbis files and a container of PCM and Vorbis sounds.
// <folder>/event-bank gets event banks: a master bank of buses and VCAs and
// a bank of events with every flag and parameter target.
// <folder>/user-defaults gets store files of every value type, written by
// the store's own formatter, and one in the untyped form of older files.
// <folder>/vornish-parser gets shader texts that together use every
// construct of the language; <folder>/subprogram-record gets a binary
// sub-program record of every program type.

#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Core/Platform/Linux/UserDefaults.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Game/Progression/Save/SaveFileCodec.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Particles/RegisterParticlesClasses.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Runtime/Text/MadeFont.h"
#include "Tools/Fuzz/FuzzRuntime.h"
#include "Tools/Fuzz/AvatarSeeds.h"
#include "Tools/Fuzz/GIDataSeeds.h"
#include "Tools/Fuzz/LightingDataSeeds.h"
#include "Tools/Fuzz/MeshSeeds.h"
#include "Tools/Fuzz/BankSeeds.h"
#include "Tools/Fuzz/ImageSeeds.h"
#include "Tools/Fuzz/ParticleSystemSeeds.h"
#include "Tools/Fuzz/ProceduralSeeds.h"
#include "Tools/Fuzz/ClipSeeds.h"
#include "Tools/Fuzz/ControllerSeeds.h"
#include "Tools/Fuzz/MuscleClipSeeds.h"
#include "Tools/Fuzz/AnimationClipSeeds.h"
#include "Tools/Fuzz/MotivoBlobSeeds.h"
#include "Tools/Fuzz/SoundSeeds.h"
#include "Tools/Fuzz/VornishSeeds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Fuzz
{
namespace
{
// The store files: typed entries with awkward keys and values, and the
// untyped lines of files written before values had types.
int WriteUserDefaultsSeeds(const std::filesystem::path& folder)
{
    const std::map<std::string, UserDefaultValue> entries = {
        {"NuvraGraphicsQuality", UserDefaultValue::Integer(3)},
        {"Screenmanager Stereo 3D", UserDefaultValue::Integer(-2147483647 - 1)},
        {"Volume", UserDefaultValue::Float(0.75f)},
        {"Tiny", UserDefaultValue::Float(1e-45f)},
        {"Player\tName", UserDefaultValue::String("Ada\nLovelace \\ \xC3\xA9")},
        {"", UserDefaultValue::String("")},
    };
    const std::string files[] = {
        FormatUserDefaults(entries),
        FormatUserDefaults({{"ShowFPS", UserDefaultValue::String("yes")}}),
        "Quality\thigh\nEscaped\\tkey\tline\\nbreak\n",
    };
    int written = 0;
    for (const std::string& text : files)
    {
        std::ofstream file(folder / ("store-" + std::to_string(written)), std::ios::binary);
        file << text;
        written += file.good() ? 1 : 0;
    }
    return written;
}

bool WriteSerializedFileSeed(const std::filesystem::path& folder, uint32_t version, bool bigEndian,
                             bool typeTrees)
{
    SmallAsset* first = MakeTestObject<SmallAsset>();
    SmallAsset* second = MakeTestObject<SmallAsset>();
    SmallAsset* elsewhere = MakeTestObject<SmallAsset>();
    SmallAssetV1* older = MakeTestObject<SmallAssetV1>();
    EveryKindObject* everything = MakeTestObject<EveryKindObject>();
    OldScriptComponent* component = MakeTestObject<OldScriptComponent>();
    first->m_Value = 7;
    first->m_Label = "first";
    first->m_Target = second;
    second->m_Value = -9;
    second->m_Label = "second, a longer label";
    second->m_Target = elsewhere;
    older->m_Value = 3;
    older->m_Removed = 0x0102030405060708;
    older->m_Label = "older layout";
    everything->m_Record = EveryKindRecord::MakeSample(3);
    everything->m_Strong = everything;
    everything->m_Holder.m_Targets.push_back(PPtr<Object>(first));
    everything->m_Holder.m_Targets.push_back(PPtr<Object>(elsewhere));
    component->m_Name = "component";
    component->m_Script = first;

    // Above every other object's path ID in the files that store 32 bits.
    const int64_t bigPathID = version >= kSerializedFileWith64BitPathIDs ? (int64_t(1) << 40) + 3 : 100;
    SerializedFileWriter writer(version, bigEndian, typeTrees);
    writer.SetDataSwapper(SwapObjectDataThroughTree);
    const uint32_t guid[4] = {0x01234567, 0x89abcdef, 0x0badf00d, 0xfeedface};
    const int32_t shared = writer.AddExternalReference("sharedassets0.assets", guid, 2);
    writer.MapExternalObject(elsewhere->GetInstanceID(), shared, 42);
    const int16_t scriptType = version >= kSerializedFileWithScriptTypes ? writer.AddScriptType(shared, 11) : -1;
    writer.AddObject(*second, bigPathID);
    writer.AddObject(*first, 1);
    writer.AddObject(*everything, 2);
    // Trees of format 3 cannot describe today's padding, so the older layout
    // goes only where it can be read back.
    if (typeTrees && version != 3)
        writer.AddObject(*older, 3, ClassIDs::Mesh);
    writer.AddObject(*component, 4, -1, scriptType);
    // A small mip-mapped texture with 16-bit pixels (swapped in big-endian files).
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->SetName("texture");
    if (texture->InitTexture(4, 4, kTexFormatRGB565, Texture2D::kMipMaps, 1, -1, nullptr) && !(typeTrees && version == 3))
        writer.AddObject(*texture, 5);
    // A mip-mapped volume and a cube map, whose readers size their buffers
    // from the stored fields.
    Texture3D* volume = static_cast<Texture3D*>(Texture3D::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(volume);
    volume->ResetToDefaults();
    volume->SetName("volume");
    if (volume->Init(4, 2, 2, kTexFormatAlpha8, true) && !(typeTrees && version == 3))
        writer.AddObject(*volume, 6);
    Cubemap* cube = static_cast<Cubemap*>(Cubemap::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(cube);
    cube->ResetToDefaults();
    cube->SetName("cube");
    if (cube->InitTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipMaps, 6, -1, nullptr) && !(typeTrees && version == 3))
        writer.AddObject(*cube, 7);

    const std::string name = "format" + std::to_string(version) + (bigEndian ? "-big" : "-little") +
                             (typeTrees ? "-trees" : "-plain");
    const bool written = writer.WriteToFile((folder / name).c_str());
    for (Object* object : {static_cast<Object*>(first), static_cast<Object*>(second),
                           static_cast<Object*>(elsewhere), static_cast<Object*>(older),
                           static_cast<Object*>(everything), static_cast<Object*>(component),
                           static_cast<Object*>(texture), static_cast<Object*>(volume),
                           static_cast<Object*>(cube)})
        DestroySingleObject(object);
    if (!written)
        std::fprintf(stderr, "nuvra_fuzz_seeds: could not write %s\n", name.c_str());
    return written;
}
// Small chunks, so that a few kilobytes of data span many blocks.
constexpr uint64_t kArchiveSeedChunkSize = 512;
constexpr size_t kArchiveSeedDataSize = 3000;

// Data that compresses, with some variety: runs, counters and text.
std::vector<uint8_t> ArchiveSeedData()
{
    std::vector<uint8_t> data(kArchiveSeedDataSize);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i < 1000 ? (i / 64) : i < 2000 ? (i * 7) : "nuvra archive "[i % 14]);
    return data;
}

// Answers 0 for a layout the writer declines (it compresses with LZ4 only,
// and not every compression has a stream form), 1 for a written archive,
// -1 for a failure.
int WriteArchiveSeed(const std::filesystem::path& folder, uint32_t compression, bool streamed, bool tableFirst,
                     bool webSignature)
{
    const std::string name = "compression" + std::to_string(compression) + (streamed ? "-stream" : "-chunks") +
                             (tableFirst ? "-tablefirst" : "-tablelast") + (webSignature ? "-web" : "");
    const std::string path = (folder / name).string();
    const std::vector<uint8_t> data = ArchiveSeedData();
    ArchiveStorageWriter writer;
    if (!writer.Begin(path.c_str(), tableFirst, webSignature))
        return -1;
    if (!(streamed ? writer.BeginStreamBlock(compression, ArchiveStorageWriter::kDefaultLevel)
                   : writer.BeginBlock(compression, ArchiveStorageWriter::kDefaultLevel, kArchiveSeedChunkSize)))
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path + ".tmp", ignored);
        return 0;
    }
    const bool written = writer.AddData(data.data(), data.size()) &&
                         writer.AddNode("globalgamemanagers", kArchiveNodeSerializedFile, 0, 1000) &&
                         writer.AddNode("level0", kArchiveNodeSerializedFile, 1000, 1500) &&
                         writer.AddNode("Resources/readme.txt", 0, 2500, 500) && writer.End(nullptr);
    if (!written)
        std::fprintf(stderr, "nuvra_fuzz_seeds: could not write %s\n", name.c_str());
    return written ? 1 : -1;
}
// Bundle downloads: one byte choosing the feeding pieces, then an archive
// whose first entry is a serialized file seed (mounted as a bundle) beside
// a plain data entry, for each table place and block kind.
int WriteBundleStreamSeeds(const std::filesystem::path& folder, const std::filesystem::path& serializedFile)
{
    std::ifstream in(serializedFile, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.empty())
        return 0;
    const std::vector<uint8_t> data = ArchiveSeedData();
    int written = 0;
    for (bool tableFirst : {false, true})
    {
        for (bool chunks : {false, true})
        {
            const std::string name = std::string("bundle") + (chunks ? "-lz4" : "-raw") +
                                     (tableFirst ? "-tablefirst" : "-tablelast");
            const std::filesystem::path archive = folder / (name + ".archive");
            ArchiveStorageWriter writer;
            const bool ok =
                writer.Begin(archive.c_str(), tableFirst, false) &&
                (chunks ? writer.BeginBlock(kCompressionLz4, ArchiveStorageWriter::kDefaultLevel, kArchiveSeedChunkSize)
                        : writer.BeginStreamBlock(kCompressionNone, 0)) &&
                writer.AddData(file.data(), file.size()) && writer.AddData(data.data(), data.size()) &&
                writer.AddNode("CAB-seed", kArchiveNodeSerializedFile, 0, file.size()) &&
                writer.AddNode("CAB-seed.resS", 0, file.size(), data.size()) && writer.End(nullptr);
            if (!ok)
                continue;
            std::ifstream archiveIn(archive, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(archiveIn)), std::istreambuf_iterator<char>());
            archiveIn.close();
            std::filesystem::remove(archive);
            // Pieces of 1 byte for the small seeds' first form, 641 bytes for the other.
            bytes.insert(bytes.begin(), static_cast<uint8_t>(chunks ? 10 : 0));
            std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
            ++written;
        }
    }
    return written;
}

// Layouts the writer has no compressor or no form for, laid out byte by byte.
int WriteForgedArchiveSeeds(const std::filesystem::path& folder)
{
    const std::vector<uint8_t> data = ArchiveSeedData();
    const std::vector<TestNode> nodes = {{0, 1000, kArchiveNodeSerializedFile, "globalgamemanagers"},
                                         {1000, 2000, 0, "level0"}};
    // One streamed LZMA block, and chunks of LZMA and of LZ4 under the
    // high-compression type.
    const Bytes stream = EncodeLzmaStream(data, true);
    WriteWholeFile((folder / "forged-lzma-stream").string(),
                   BuildArchive({{static_cast<uint32_t>(data.size()), static_cast<uint32_t>(stream.size()),
                                  static_cast<uint16_t>(kCompressionLzma | uint32_t{kArchiveBlockStreamed})}},
                                nodes, stream)
                       .m_Bytes);
    for (uint32_t compression : {kCompressionLzma, kCompressionLz4HC})
    {
        std::vector<TestBlock> blocks;
        Bytes packed;
        for (size_t at = 0; at < data.size(); at += kArchiveSeedChunkSize)
        {
            const size_t size = std::min<size_t>(kArchiveSeedChunkSize, data.size() - at);
            const Bytes chunk(data.begin() + at, data.begin() + at + size);
            const Bytes encoded = compression == kCompressionLzma ? EncodeLzmaStream(chunk, false) : EncodeLz4(chunk);
            blocks.push_back({static_cast<uint32_t>(size), static_cast<uint32_t>(encoded.size()),
                              static_cast<uint16_t>(compression)});
            packed.insert(packed.end(), encoded.begin(), encoded.end());
        }
        WriteWholeFile((folder / ("forged-compression" + std::to_string(compression) + "-chunks")).string(),
                       BuildArchive(blocks, nodes, packed).m_Bytes);
    }
    // The legacy stream layouts: a directory, then the data, raw or as LZMA.
    const uint32_t dataAt = static_cast<uint32_t>(BuildLegacyDirectory({{0, 1000, 0, "level0"}}).size());
    Bytes plain = BuildLegacyDirectory({{dataAt, 1000, 0, "level0"}});
    plain.insert(plain.end(), data.begin(), data.begin() + 1000);
    WriteWholeFile((folder / "forged-legacy-raw").string(),
                   BuildLegacyStreamArchive("NuvraRaw", plain, static_cast<uint32_t>(plain.size())));
    WriteWholeFile((folder / "forged-legacy-web").string(),
                   BuildLegacyStreamArchive("NuvraWeb", EncodeLzmaStream(plain, true, true),
                                            static_cast<uint32_t>(plain.size())));
    return 5;
}
} // namespace
} // namespace Nuvra::Fuzz

// Network packet inputs: a role byte (bit 0 server, bit 1 proxy), then
// packets as a length byte and their bytes: a client's state update with a
// time stamp; a server's client registration, RPC removal and relayed
// registration and disconnection.
int WriteNetworkPacketSeeds(const std::filesystem::path& folder)
{
    const std::vector<std::vector<uint8_t>> seeds = {
        {0, 12, 27, 0, 0, 0, 0, 0, 0, 1, 0, 127, 0x0C, 0x03},
        {1, 5, 131, 0, 0, 0, 1, 13, 130, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x05, 0, 0, 0, 0, 0xFF},
        {3, 16, 135, 0xFD, 0xFF, 0xFF, 0x80, 0x1E, 0x61, 131, 0, 0, 0, 7, 0, 0, 0, 1, 8, 135, 0xFD, 0xFF, 0xFF, 0x80,
         0x1E, 0x61, 19},
    };
    int written = 0;
    for (const auto& seed : seeds)
    {
        std::ofstream out(folder / ("seed-" + std::to_string(written)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        written += out.good() ? 1 : 0;
    }
    return written;
}

int main(int argc, char** argv)
{
    using namespace Nuvra;
    using namespace Nuvra::Fuzz;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: nuvra_fuzz_seeds <folder>\n");
        return 2;
    }
    StartFuzzRuntime(argc, argv,
                     []
                     {
                         RegisterParticlesClasses();
                         RegisterAnimationClasses();
                         GetClassRegistry().SetClassRegistrationCallback(
                             LightProbes::kClassID, &LightProbes::RegisterClass, nullptr, nullptr, nullptr);
                     });
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "serialized-file";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra_fuzz_seeds: cannot make %s\n", folder.c_str());
        return 1;
    }
    int failures = 0;
    int written = 0;
    for (uint32_t version = kSerializedFileRefusedVersion + 1; version <= kSerializedFileCurrentVersion; ++version)
    {
        for (bool bigEndian : {false, true})
        {
            for (bool typeTrees : {false, true})
            {
                if (WriteSerializedFileSeed(folder, version, bigEndian, typeTrees))
                    ++written;
                else
                    ++failures;
            }
        }
    }
    std::printf("nuvra_fuzz_seeds: %d serialized files in %s\n", written, folder.c_str());

    const std::filesystem::path archiveFolder = std::filesystem::path(argv[1]) / "archive";
    std::filesystem::create_directories(archiveFolder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra_fuzz_seeds: cannot make %s\n", archiveFolder.c_str());
        return 1;
    }
    int archives = 0;
    for (uint32_t compression : {kCompressionNone, kCompressionLzma, kCompressionLz4, kCompressionLz4HC})
    {
        for (bool streamed : {false, true})
        {
            for (bool tableFirst : {false, true})
            {
                const int result = WriteArchiveSeed(archiveFolder, compression, streamed, tableFirst, false);
                archives += result > 0 ? 1 : 0;
                failures += result < 0 ? 1 : 0;
            }
        }
    }
    const int result = WriteArchiveSeed(archiveFolder, kCompressionLz4, false, false, true);
    archives += result > 0 ? 1 : 0;
    failures += result < 0 ? 1 : 0;
    archives += WriteForgedArchiveSeeds(archiveFolder);
    std::printf("nuvra_fuzz_seeds: %d archives in %s\n", archives, archiveFolder.c_str());

    const std::filesystem::path bundleFolder = std::filesystem::path(argv[1]) / "bundle-stream";
    std::filesystem::create_directories(bundleFolder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra_fuzz_seeds: cannot make %s\n", bundleFolder.c_str());
        return 1;
    }
    const int bundles = WriteBundleStreamSeeds(
        bundleFolder, folder / ("format" + std::to_string(kSerializedFileCurrentVersion) + "-little-plain"));
    failures += bundles == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d bundle downloads in %s\n", bundles, bundleFolder.c_str());

    const std::filesystem::path soundFolder = std::filesystem::path(argv[1]) / "sound-reader";
    std::filesystem::create_directories(soundFolder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra_fuzz_seeds: cannot make %s\n", soundFolder.c_str());
        return 1;
    }
    const int sounds = WriteSoundSeeds(soundFolder);
    failures += sounds == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d sounds in %s\n", sounds, soundFolder.c_str());

    const std::filesystem::path bankFolder = std::filesystem::path(argv[1]) / "event-bank";
    std::filesystem::create_directories(bankFolder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra_fuzz_seeds: cannot make %s\n", bankFolder.c_str());
        return 1;
    }
    const int banks = WriteBankSeeds(bankFolder);
    failures += banks == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d event banks in %s\n", banks, bankFolder.c_str());

    const std::filesystem::path storeFolder = std::filesystem::path(argv[1]) / "user-defaults";
    std::filesystem::create_directories(storeFolder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra_fuzz_seeds: cannot make %s\n", storeFolder.c_str());
        return 1;
    }
    const int stores = WriteUserDefaultsSeeds(storeFolder);
    failures += stores == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d store files in %s\n", stores, storeFolder.c_str());

    // The Vornish targets (shader texts and binary sub-program records) and
    // the network packet handler.
    const struct
    {
        const char* m_Name;
        int (*m_Write)(const std::filesystem::path&);
    } vornishSeeds[] = {{"vornish-parser", WriteVornishTextSeeds}, {"subprogram-record", WriteSubProgramRecordSeeds},
                      {"network-packet", WriteNetworkPacketSeeds},
                      {"compressed-texture", WriteCompressedTextureSeeds}};
    for (const auto& seeds : vornishSeeds)
    {
        const std::filesystem::path seedFolder = std::filesystem::path(argv[1]) / seeds.m_Name;
        std::filesystem::create_directories(seedFolder, error);
        const int count = error ? -1 : seeds.m_Write(seedFolder);
        failures += count <= 0 ? 1 : 0;
        std::printf("nuvra_fuzz_seeds: %d seeds in %s\n", count, seedFolder.c_str());
    }

    const std::filesystem::path particleFolder = std::filesystem::path(argv[1]) / "particle-system";
    std::filesystem::create_directories(particleFolder, error);
    const int particleSystems = error ? 0 : WriteParticleSystemSeeds(particleFolder);
    failures += particleSystems == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d particle systems in %s\n", particleSystems, particleFolder.c_str());

    const std::filesystem::path imageFolder = std::filesystem::path(argv[1]) / "image-file";
    std::filesystem::create_directories(imageFolder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra_fuzz_seeds: cannot make %s\n", imageFolder.c_str());
        return 1;
    }
    const int images = WriteImageSeeds(imageFolder);
    failures += images == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d images in %s\n", images, imageFolder.c_str());

    // Replay files of the headless shell: each event, a backwards frame,
    // a malformed line, an unknown key.
    const std::filesystem::path replayFolder = std::filesystem::path(argv[1]) / "replay-file";
    std::filesystem::create_directories(replayFolder, error);
    const char* const replays[] = {
        "{\"frame\": 10, \"event\": \"focusLost\"}\n{\"frame\": 20, \"event\": \"focusGained\"}\n",
        ("{\"frame\": 0, \"event\": \"background\"}\n{\"frame\": 1, \"event\": \"foreground\"}\n"
         "{\"frame\": 2, \"event\": \"memoryWarning\"}\n{\"frame\": 3, \"event\": \"terminate\"}\n"),
        "{\"frame\": 9, \"event\": \"focusLost\"}\n{\"frame\": 8, \"event\": \"focusGained\"}\n",
        "{\"frame\": 1.5e1, \"event\": \"focusLost\", \"x\": [1]}\n{\"frame\": \n",
        // Input events.
        ("{\"frame\": 1, \"event\": \"touch\", \"id\": 1, \"phase\": \"began\", \"x\": 1, \"y\": 2}\n"
         "{\"frame\": 1, \"event\": \"accelerometer\", \"x\": 0.1, \"y\": -0.9, \"z\": 0.2}\n"
         "{\"frame\": 2, \"event\": \"controllerConnect\", \"profile\": \"basic\", \"wired\": true}\n"
         "{\"frame\": 2, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"buttonA\", \"value\": 1}\n"
         "{\"frame\": 3, \"event\": \"keyboardText\", \"text\": \"hi\"}\n{\"frame\": 3, \"event\": \"keyboardDone\"}\n"),
    };
    int replayCount = 0;
    for (const char* replay : replays)
    {
        std::ofstream file(replayFolder / ("replay-" + std::to_string(replayCount) + ".jsonl"), std::ios::binary);
        file << replay;
        replayCount += file ? 1 : 0;
    }
    failures += replayCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d replay files in %s\n", replayCount, replayFolder.c_str());

    // The game's sound texts: a first byte of 0 reads a bank list, others a
    // bank description.
    const std::filesystem::path bankTextFolder = std::filesystem::path(argv[1]) / "bank-description";
    std::filesystem::create_directories(bankTextFolder, error);
    const std::string bankTexts[] = {
        std::string(1, '\0') + "Master.bank\nLevels/One.bank\r\n\n../Up.bank\n/abs.bank\n",
        std::string(1, '\1') +
            R"({"banks": [{"name": "Master", "id": "{00000000-0000-4000-8000-000000000001}", "master": true,
  "buses": [{"path": "bus:/SFX", "id": "{00000000-0000-4000-8000-0000000000b2}", "volume": 0.5}],
  "vcas": [{"path": "vca:/SFX", "id": "{00000000-0000-4000-8000-0000000000c2}",
            "members": ["{00000000-0000-4000-8000-0000000000b2}"]}],
  "events": [{"path": "event:/a", "id": "{00000000-0000-4000-8000-0000000000e1}",
              "bus": "{00000000-0000-4000-8000-0000000000b2}", "loop": true, "is3D": true, "fadeOutMs": 10,
              "sounds": [{"kind": "tone", "frequency": 440, "seconds": 0.01},
                         {"kind": "sweep", "frequency": 100, "endFrequency": 900, "seconds": 0.01},
                         {"kind": "noise", "seed": 3, "seconds": 0.01}],
              "parameters": [{"name": "P", "minimum": 0, "maximum": 2, "default": 1, "target": "choice",
                              "curve": [[0, 0], [2, 2]]}]}]}]})",
        std::string(1, '\1') + R"({"banks": [{"name": "B", "id": "{1}", "events": [{"path": "event:/a"}]}]})",
    };
    int bankTextCount = 0;
    for (const std::string& text : bankTexts)
    {
        std::ofstream file(bankTextFolder / ("bank-text-" + std::to_string(bankTextCount) + ".txt"),
                           std::ios::binary);
        file.write(text.data(), std::streamsize(text.size()));
        bankTextCount += file ? 1 : 0;
    }
    failures += bankTextCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d sound texts in %s\n", bankTextCount, bankTextFolder.c_str());

    // The input kit's texts: a first byte of 0 reads a stored map, 1 kit
    // data, 2 a stored calibration, 3 a stored input behaviour.
    const std::filesystem::path joylineFolder = std::filesystem::path(argv[1]) / "joyline-text";
    std::filesystem::create_directories(joylineFolder, error);
    const std::string joylineTexts[] = {
        std::string(1, '\0') + "map 2 0 0\nbind 0 0 0 0 0 0 1\nbind 1 1 8 0 1 0 1\n",
        std::string(1, '\0') + "map 0 1 0\nbind 1 1 32 0 0 0 1\nbind 0 1 276 2 1 1 0\n",
        std::string(1, '\0') + "map 20 0 0\nbind 0 0 1 1 0 0 1\n",
        std::string(1, '\1') + ("actionCategory 0 Default\nmapCategory 0 1 Default\nlayout 0 Default\n"
                                 "player 1 Second\naction 0 axis 0 Move \"Move sideways\"\ncustom 0 2 4 Touch\n"
                                 "map keyboard 0 0\nbind Move \"left shift\" full negative invert\n"
                                 "map custom 0 0 Touch\nbind Move \"axis 1\"\n"),
        std::string(1, '\0') + "map 0 1 0\nbind 1 1 97 0 0 0 1 3\n",
        std::string(1, '\2') + "calibration 6\naxis 0 1 0.2 0.1 -0.9 0.95 1 1.5\naxis 3 0 0 0 -1 1 0 1\n",
        std::string(1, '\2') + "calibration 6\naxis 1 1 0 0 0.5 0.5 0 1\n",
        std::string(1, '\3') + "behaviour 0 \"Default\"\nmouseXSensitivity 2\nmouseYSensitivity 0.5\n"
                                "joystickSensitivity 1.25\njoystickDeadZone 0.1\n",
    };
    int joylineCount = 0;
    for (const std::string& text : joylineTexts)
    {
        std::ofstream file(joylineFolder / ("joyline-" + std::to_string(joylineCount) + ".txt"), std::ios::binary);
        file << text;
        joylineCount += file ? 1 : 0;
    }
    failures += joylineCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d input kit texts in %s\n", joylineCount, joylineFolder.c_str());

    // The save store's JSON documents, as UTF-16 code units (low byte first).
    const std::filesystem::path jsonFolder = std::filesystem::path(argv[1]) / "json-document";
    std::filesystem::create_directories(jsonFolder, error);
    const std::string jsonTexts[] = {
        R"({"a":1,"b":[true,null,"x"]})",
        R"({"stats":{"kills":12,"best":0.333333333333333,"seen":[1E-05,1E+15,-3.25]},"name":"a\u0022b\u005Cc"})",
        R"(  {"a":[1,2,],"a":{"k":[]},"s":"\u0041\u00e9"}tail)",
        R"({"n":-1.5e3,"m":007,"o":{"p":{"q":[[],[{}]]}}})",
    };
    int jsonCount = 0;
    for (const std::string& text : jsonTexts)
    {
        std::ofstream file(jsonFolder / ("json-" + std::to_string(jsonCount) + ".json16"), std::ios::binary);
        for (const char c : text)
            file << c << '\0';
        jsonCount += file ? 1 : 0;
    }
    failures += jsonCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d JSON documents in %s\n", jsonCount, jsonFolder.c_str());

    // Save files as the store writes them: its first start, every kind and
    // texts with a quote, a pair and a lone surrogate.
    const std::filesystem::path saveFolder = std::filesystem::path(argv[1]) / "save-file";
    std::filesystem::create_directories(saveFolder, error);
    const auto intEntry = [](const char16_t* key, int32_t value) {
        Game::SaveFileEntry entry;
        entry.m_Key = key;
        entry.m_Int = value;
        return entry;
    };
    Game::SaveFileEntry volume;
    volume.m_Key = u"musicVolume";
    volume.m_Kind = Game::SaveValueKind::Float;
    volume.m_Float = 0.5f;
    Game::SaveFileEntry name;
    name.m_Key = u"name";
    name.m_Kind = Game::SaveValueKind::Text;
    name.m_Text = u"say \"hi\" \U0001F600 \xD800";
    Game::SaveFileEntry language;
    language.m_Key = u"language";
    language.m_Kind = Game::SaveValueKind::Text;
    language.m_Text = u"en";
    const std::vector<std::vector<Game::SaveFileEntry>> saves = {
        {},
        {intEntry(u"dataVersion", 9), language},
        {intEntry(u"dataVersion", 12), intEntry(u"coins", -1111), volume, name},
    };
    int saveCount = 0;
    for (const std::vector<Game::SaveFileEntry>& save : saves)
    {
        const std::vector<uint8_t> bytes = Game::EncodeSaveFile(save);
        std::ofstream file(saveFolder / ("save-" + std::to_string(saveCount) + ".sav"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        saveCount += file ? 1 : 0;
    }
    failures += saveCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d save files in %s\n", saveCount, saveFolder.c_str());

    // The analytics client's collector answers and archive bodies, and the
    // response-header texts the scripting API reads.
    const struct
    {
        const char* folder;
        std::vector<std::string> texts;
    } textSeeds[] = {
        {"analytics-json",
         {R"([1, "a", true, null])", R"({"alpha":1,"beta":})", "fals", R"({"status":"ok"})",
          R"([{"event_id":"a b  c","area":"Main"},{"message":"x\n\"y\u00e9"}])",
          R"({"message":"unknown game key","status":"refused"})", "[[[[[[[[[[]]]]]]]]]]"}},
        {"www-headers",
         {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\nno separator here\rX-Id: 1\r\nx-id: 2\r\n",
          "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=\"utf-16\"; format=flowed\r\n",
          "Content-Type: text/html; CHARSET = 'latin1' \n"}},
    };
    for (const auto& seed : textSeeds)
    {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / seed.folder;
        std::filesystem::create_directories(folder, error);
        int count = 0;
        for (const std::string& text : seed.texts)
        {
            std::ofstream file(folder / ("seed-" + std::to_string(count)), std::ios::binary);
            file << text;
            count += file ? 1 : 0;
        }
        failures += count == 0 ? 1 : 0;
        std::printf("nuvra_fuzz_seeds: %d texts in %s\n", count, folder.c_str());
    }

    // Font data: the first bytes of installed font files (whole ones are
    // larger than an input may be), so that the table directory parses and
    // the tables it points at run past the end; and fonts made in code.
    const std::filesystem::path fontFolder = std::filesystem::path(argv[1]) / "font-data";
    std::filesystem::create_directories(fontFolder, error);
    int fontCount = 0;
    for (const char* fontFile : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"})
    {
        std::ifstream source(fontFile, std::ios::binary);
        for (size_t length : {size_t(1024), size_t(16384)})
        {
            std::vector<char> prefix(length);
            source.clear();
            source.seekg(0);
            if (!source.read(prefix.data(), static_cast<std::streamsize>(length)))
                continue;
            std::ofstream seed(fontFolder / ("font-" + std::to_string(fontCount) + ".bin"), std::ios::binary);
            seed.write(prefix.data(), static_cast<std::streamsize>(length));
            fontCount += seed ? 1 : 0;
        }
    }
    // Whole fonts made in code, small enough to be inputs: every glyph path runs.
    for (const auto& madeFont : {Testing::MakeSquareFont("Made", 0), Testing::MakeSquareFont(nullptr, 3)})
    {
        std::ofstream seed(fontFolder / ("font-" + std::to_string(fontCount) + ".ttf"), std::ios::binary);
        seed.write(reinterpret_cast<const char*>(madeFont.data()), static_cast<std::streamsize>(madeFont.size()));
        fontCount += seed ? 1 : 0;
    }
    failures += fontCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d fonts in %s\n", fontCount, fontFolder.c_str());

    // Download cache item info files: the cache's own form, another marker,
    // a short count, a name reaching outside the item.
    const std::filesystem::path itemInfoFolder = std::filesystem::path(argv[1]) / "cache-item-info";
    std::filesystem::create_directories(itemInfoFolder, error);
    const char* const itemInfos[] = {
        "-1\n1797000000\n2\n__data\nmanifest.bin\n",
        "-7\n0\n0\n",
        "-1\n5\n3\n__data\n",
        "-1\n5\n1\n../outside\n",
    };
    int itemInfoCount = 0;
    for (const char* itemInfo : itemInfos)
    {
        std::ofstream file(itemInfoFolder / ("info-" + std::to_string(itemInfoCount)), std::ios::binary);
        file << itemInfo;
        itemInfoCount += file ? 1 : 0;
    }
    failures += itemInfoCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d item info files in %s\n", itemInfoCount, itemInfoFolder.c_str());

    // Response-header texts as the connection builds them, with the line
    // shapes the parser must take: no ':', empty values, blanks on both
    // sides, bare carriage returns, keys differing only in case.
    const std::filesystem::path headerFolder = std::filesystem::path(argv[1]) / "response-headers";
    std::filesystem::create_directories(headerFolder, error);
    const std::string headerTexts[] = {
        "Status: HTTP/1.1 200 OK\nContent-Type: text/plain\ncontent-type: text/html\n",
        "Status: HTTP/1.1 302 Found\nLocation: http://127.0.0.1:8080/next?a=b\nContent-Length: 0\n",
        "garbage line\nA:\nB: \t x y \t\r\n: empty key\r\n",
        "A: 1\rB: 2\r\n\r\nC:",
        std::string("Key: zero\0byte\n", 15),
    };
    int headerCount = 0;
    for (const std::string& text : headerTexts)
    {
        std::ofstream file(headerFolder / ("headers-" + std::to_string(headerCount)), std::ios::binary);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        headerCount += file ? 1 : 0;
    }
    failures += headerCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d header texts in %s\n", headerCount, headerFolder.c_str());

    // Animation blobs: skeletons of 0, 1 and 12 nodes with their poses.
    const std::filesystem::path blobFolder = std::filesystem::path(argv[1]) / "motivo-blob";
    std::filesystem::create_directories(blobFolder, error);
    int blobCount = 0;
    for (const std::vector<uint8_t>& blob : MakeMotivoBlobSeeds())
    {
        std::ofstream file(blobFolder / ("blob-" + std::to_string(blobCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
        blobCount += file ? 1 : 0;
    }
    failures += blobCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d animation blobs in %s\n", blobCount, blobFolder.c_str());

    // Controller blobs: an empty one and one of two layers.
    const std::filesystem::path controllerFolder = std::filesystem::path(argv[1]) / "controller";
    std::filesystem::create_directories(controllerFolder, error);
    int controllerCount = 0;
    for (const std::vector<uint8_t>& controller : MakeControllerSeeds())
    {
        std::ofstream file(controllerFolder / ("controller-" + std::to_string(controllerCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(controller.data()), static_cast<std::streamsize>(controller.size()));
        controllerCount += file ? 1 : 0;
    }
    failures += controllerCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d controller blobs in %s\n", controllerCount, controllerFolder.c_str());

    // Muscle clips with a compressed rotation curve: a default one and the sample.
    const std::filesystem::path muscleClipFolder = std::filesystem::path(argv[1]) / "muscle-clip";
    std::filesystem::create_directories(muscleClipFolder, error);
    int muscleClipCount = 0;
    for (const std::vector<uint8_t>& clip : MakeMuscleClipSeeds())
    {
        std::ofstream file(muscleClipFolder / ("muscle-clip-" + std::to_string(muscleClipCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
        muscleClipCount += file ? 1 : 0;
    }
    failures += muscleClipCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d muscle clips in %s\n", muscleClipCount, muscleClipFolder.c_str());

    // Stored animation clips: empty, compressed, and one with every list.
    const std::filesystem::path animationClipFolder = std::filesystem::path(argv[1]) / "animation-clip";
    std::filesystem::create_directories(animationClipFolder, error);
    int animationClipCount = 0;
    for (const std::vector<uint8_t>& clip : MakeAnimationClipSeeds())
    {
        std::ofstream file(animationClipFolder / ("animation-clip-" + std::to_string(animationClipCount)),
                           std::ios::binary);
        file.write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
        animationClipCount += file ? 1 : 0;
    }
    failures += animationClipCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d animation clips in %s\n", animationClipCount, animationClipFolder.c_str());

    // Stored avatars: humanoid and generic rigs, current and oldest layout.
    const std::filesystem::path avatarFolder = std::filesystem::path(argv[1]) / "avatar";
    std::filesystem::create_directories(avatarFolder, error);
    int avatarCount = 0;
    for (const std::vector<uint8_t>& avatar : MakeAvatarSeeds())
    {
        std::ofstream file(avatarFolder / ("avatar-" + std::to_string(avatarCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(avatar.data()), static_cast<std::streamsize>(avatar.size()));
        avatarCount += file ? 1 : 0;
    }
    failures += avatarCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d avatars in %s\n", avatarCount, avatarFolder.c_str());

    // Stored meshes: plain and at each compression level, with and without skin.
    const std::filesystem::path meshFolder = std::filesystem::path(argv[1]) / "mesh";
    std::filesystem::create_directories(meshFolder, error);
    int meshCount = 0;
    for (const std::vector<uint8_t>& mesh : MakeMeshSeeds())
    {
        std::ofstream file(meshFolder / ("mesh-" + std::to_string(meshCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(mesh.data()), static_cast<std::streamsize>(mesh.size()));
        meshCount += file ? 1 : 0;
    }
    failures += meshCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d meshes in %s\n", meshCount, meshFolder.c_str());

    // Light-probe assets and a realtime GI scene mapping.
    const std::filesystem::path lightingFolder = std::filesystem::path(argv[1]) / "lighting-data";
    std::filesystem::create_directories(lightingFolder, error);
    int lightingCount = 0;
    for (const std::vector<uint8_t>& seed : MakeLightingDataSeeds())
    {
        std::ofstream file(lightingFolder / ("lighting-" + std::to_string(lightingCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        lightingCount += file ? 1 : 0;
    }
    failures += lightingCount < 4 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d lighting data in %s\n", lightingCount, lightingFolder.c_str());

    // The realtime GI kit's blocks.
    const std::filesystem::path giFolder = std::filesystem::path(argv[1]) / "gi-data";
    std::filesystem::create_directories(giFolder, error);
    int giCount = 0;
    for (const std::vector<uint8_t>& seed : MakeGIDataSeeds())
    {
        std::ofstream file(giFolder / ("gi-" + std::to_string(giCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        giCount += file ? 1 : 0;
    }
    failures += giCount < 9 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d GI data blocks in %s\n", giCount, giFolder.c_str());

    // Procedural descriptions and their linked blocks.
    const std::filesystem::path proceduralFolder = std::filesystem::path(argv[1]) / "procedural-assembly";
    std::filesystem::create_directories(proceduralFolder, error);
    int proceduralCount = 0;
    for (const std::vector<uint8_t>& seed : MakeProceduralSeeds())
    {
        std::ofstream file(proceduralFolder / ("procedural-" + std::to_string(proceduralCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        proceduralCount += file ? 1 : 0;
    }
    failures += proceduralCount < 4 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d procedural descriptions in %s\n", proceduralCount, proceduralFolder.c_str());

    // Video clips: pattern clips with and without difference frames.
    const std::filesystem::path clipFolder = std::filesystem::path(argv[1]) / "clip-file";
    std::filesystem::create_directories(clipFolder, error);
    int clipCount = 0;
    for (const std::vector<uint8_t>& clip : MakeClipSeeds())
    {
        std::ofstream file(clipFolder / ("clip-" + std::to_string(clipCount)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
        clipCount += file ? 1 : 0;
    }
    failures += clipCount == 0 ? 1 : 0;
    std::printf("nuvra_fuzz_seeds: %d video clips in %s\n", clipCount, clipFolder.c_str());
    return failures == 0 ? 0 : 1;
}
