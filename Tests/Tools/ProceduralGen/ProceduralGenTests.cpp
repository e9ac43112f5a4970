// The generator writes one PNG per output of a description, and the
// description writer names what is wrong with a bad one.

#include "Tools/ProceduralGen/ProceduralDescription.h"
#include "Tools/ProceduralGen/ProceduralOutputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Nuvra::ProceduralTools
{
namespace
{
// The process id in the name keeps test processes running at the same time apart. Leftovers under
// that name are removed, but the folder is not created, so the generator is handed a path that
// does not exist yet.
std::filesystem::path FreshFolder(const char* name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (std::string("nuvra-proceduralgen-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// Width and height from a PNG's header chunk.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG starts with 8 signature bytes, then the header chunk's 4-byte length and 4-byte type,
    // so the type begins at 12, the width at 16 and the height at 20. The size therefore needs 24
    // bytes. A shorter or different file gives {0, 0}, which equals no size the tests expect.
    if (bytes.size() < 24 || bytes[0] != 0x89 || bytes[1] != 'P' || bytes[12] != 'I' || bytes[13] != 'H')
        return {0, 0};
    // PNG numbers are stored with the highest byte first: the bytes 0, 0, 1, 0 give 1 << 8, which
    // is 256.
    auto word = [&](size_t at) { return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]; };
    return {word(16), word(20)};
}

TEST(ProceduralGen, WritesOnePngPerOutputAtTheRequestedSize)
{
    // The output size is given as powers of two, so the default [6, 6] asks for 64 x 64 pixels.
    // The second output names a compressed format, yet a PNG is expected for it as well.
    const std::string description = R"({"graphs": [{"prototype": "Tiles",
      "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [6, 6]},
                 {"uid": 2, "identifier": "$randomseed", "type": 4}],
      "outputs": [{"uid": 10, "nodes": [{"kind": "checker", "cells": 4}]},
                  {"uid": 11, "format": "pvrtc4", "nodes": [{"kind": "noise", "cells": 2, "octaves": 3},
                                                            {"kind": "normal", "source": 0, "strength": 2}]}]}]})";
    std::vector<uint8_t> assembly;
    std::string error;
    // The assembly is built once and serves all three generator calls below, which differ only in
    // their overrides.
    ASSERT_TRUE(BuildAssembly(description, assembly, error)) << error;
    const std::filesystem::path folder = FreshFolder("tiles");
    std::vector<std::string> files;
    ASSERT_TRUE(WriteProceduralOutputs(assembly, folder.string(), {}, files, error)) << error;
    // A file is named after the graph's prototype and the output's uid, in the order of the
    // outputs.
    EXPECT_EQ(files, (std::vector<std::string>{"Tiles-10.png", "Tiles-11.png"}));
    for (const std::string& file : files)
        EXPECT_EQ(PngSize(folder / file), (std::pair<uint32_t, uint32_t>{64, 64})) << file;

    // The size argument overrides the description's; out of range it is refused.
    GenerationOverrides overrides;
    // 2 to the power of 3 is 8, so the same assembly now gives images of 8 x 8 in place of 64 x
    // 64.
    overrides.m_SizeLog2 = 3;
    overrides.m_Seed = 5;
    ASSERT_TRUE(WriteProceduralOutputs(assembly, folder.string(), overrides, files, error)) << error;
    EXPECT_EQ(PngSize(folder / "Tiles-11.png"), (std::pair<uint32_t, uint32_t>{8, 8}));
    overrides.m_SizeLog2 = 13;
    EXPECT_FALSE(WriteProceduralOutputs(assembly, folder.string(), overrides, files, error));
    // The list still held the names of the successful call before, so this shows that a refused
    // call clears it.
    EXPECT_TRUE(files.empty());
    std::filesystem::remove_all(folder);
}

TEST(ProceduralGen, TheSampleMarbleWritesItsColourAndNormal)
{
    // If the sample file cannot be read, the text stays empty and the test stops at BuildAssembly,
    // because an empty text is not JSON.
    std::ifstream in(std::string(NUVRA_SAMPLE_PROCEDURAL_DIR) + "/Marble.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> assembly;
    std::string error;
    ASSERT_TRUE(BuildAssembly(text, assembly, error)) << error;
    const std::filesystem::path folder = FreshFolder("marble");
    std::vector<std::string> files;
    ASSERT_TRUE(WriteProceduralOutputs(assembly, folder.string(), {}, files, error)) << error;
    EXPECT_EQ(files, (std::vector<std::string>{"Marble-10.png", "Marble-11.png"}));
    // 256 is 2 to the power of 8. Only the first output's size is checked; for the second its name
    // in the list is enough.
    EXPECT_EQ(PngSize(folder / "Marble-10.png"), (std::pair<uint32_t, uint32_t>{256, 256}));
    std::filesystem::remove_all(folder);
}

TEST(ProceduralGen, BadDescriptionsNameTheirFault)
{
    // Each row pairs a description with a part of the expected message. The rows range from text
    // that does not parse, through unknown kinds, names and formats, to descriptions that are
    // turned down by the kit.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not JSON"},
        {R"({"graphs": []})", "\"graphs\" is a non-empty list"},
        {R"({"graphs": [{"prototype": "A", "outputs": [{"uid": 1, "nodes": [{"kind": "swirl"}]}]}]})",
         "unknown node kind \"swirl\""},
        {R"({"graphs": [{"prototype": "A", "outputs": [{"uid": 1, "nodes": [{"kind": "input", "input": "x"}]}]}]})",
         "\"input\" names no input of the graph"},
        {R"({"graphs": [{"prototype": "A", "outputs": [{"uid": 1, "nodes": [{"kind": "levels", "source": 0}]}]}]})",
         "refused by the kit"},
        {R"({"graphs": [{"prototype": "A", "outputs": [{"uid": 1, "format": "dxt1", "nodes": [{"kind": "linear"}]}]}]})",
         "\"format\" is \"rgba8\" or \"pvrtc4\""},
        {R"({"graphs": [{"prototype": "A", "outputs": [{"uid": 0, "nodes": [{"kind": "linear"}]}]}]})",
         "refused by the kit"},
    };
    for (const auto& [text, expected] : cases)
    {
        std::vector<uint8_t> assembly;
        std::string error;
        EXPECT_FALSE(BuildAssembly(text, assembly, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // A failed build must hand back no bytes, so a caller cannot take half an assembly for a
        // whole one.
        EXPECT_TRUE(assembly.empty());
    }
}
} // namespace
} // namespace Nuvra::ProceduralTools
