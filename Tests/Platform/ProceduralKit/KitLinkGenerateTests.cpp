// Linking and generating: outputs, mips, determinism, which outputs an
// input alters, renumbering of a graph pushed twice, shuffles, constants.

#include "Platform/ProceduralKit/KitFailureHooks.h"
#include "Platform/ProceduralKit/KitGenerator.h"
#include "Tests/Platform/ProceduralKit/ProceduralKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace Nuvra::ProceduralKit
{
namespace
{
using Testing::Image;
using Testing::KitRun;

// UIDs of the sample's three outputs. The order matters: one test compares this list directly with
// the result of CollectAlteredPrograms.
const std::vector<uint32_t> kAllOutputs = {10, 11, 12};

// A shuffle that copies one output channel by channel. The levels can stay 0 to 0 because the
// zeroed record leaves m_LevelsUsed off; with it on, each channel would be mapped to black.
ShuffleRecord Plain(uint32_t uid)
{
    ShuffleRecord r{};
    for (uint32_t c = 0; c < 4; ++c)
        r.m_Channels[c] = {uid, c, 0.0f, 0.0f};
    return r;
}

// Bytes of a square RGBA8 image with its mips down to 1 x 1. For side 4 that is 64 + 16 + 4 = 84;
// integer division takes 1 to 0, which ends the loop.
size_t ChainBytes(int32_t side)
{
    size_t total = 0;
    for (; side >= 1; side /= 2)
        total += size_t(side) * side * 4;
    return total;
}

TEST(ProceduralKitGenerate, OutputsWithFullMipChainAreRepeatableAndFollowSizeAndSeed)
{
    KitRun run;
    ASSERT_EQ(run.Push(Testing::Assemble(Testing::ThreeOutputDescription())), kKitOk);
    uint32_t shuffled = 0;
    const ShuffleRecord record = Plain(10);
    // The shuffled output has to exist before LinkAndInit, since linking is what puts it into the
    // engine's block. The 0 after the format asks for the full mip chain; the shuffle test below
    // passes 1 and gets the base level alone.
    ASSERT_EQ(CreateShuffledOutput(run.m_Linker, &shuffled, kKitFormatRGBA8, 0, kShufflePerChannel, &record), kKitOk);
    ASSERT_TRUE(run.LinkAndInit());

    // 2^8 from the size input's default, mips down to 1 x 1.
    std::map<uint32_t, Image> first = run.Generate({shuffled});
    ASSERT_EQ(first.count(shuffled), 1u);
    EXPECT_EQ(first[shuffled].m_Width, 256);
    EXPECT_EQ(first[shuffled].m_Height, 256);
    // 256, 128, 64 and so on down to 1 are nine levels.
    EXPECT_EQ(first[shuffled].m_MipCount, 9);
    EXPECT_EQ(first[shuffled].m_Bytes.size(), ChainBytes(256));
    // The last level is the average of the whole image, give or take rounding.
    const std::vector<uint8_t>& bytes = first[shuffled].m_Bytes;
    // Sums the first channel of the base level, which is stored first in the chain.
    double sum = 0;
    for (size_t i = 0; i < 256 * 256; ++i)
        sum += bytes[i * 4];
    // The 1 x 1 level is the last four bytes, so size - 4 is its first channel. Each of the eight
    // halvings may round, hence the tolerance of 4.
    EXPECT_NEAR(bytes[bytes.size() - 4], sum / (256 * 256), 4.0);

    // Same inputs, same bytes.
    EXPECT_EQ(run.Generate({shuffled})[shuffled].m_Bytes, bytes);

    // The seed changes the noise; the size changes the size.
    const int32_t seed[4] = {99, 0, 0, 0};
    ASSERT_EQ(PushInput(run.m_Engine, kPushInputValue, uint32_t(run.InputIndex("$randomseed")), kKitInteger1, seed, nullptr), kKitOk);
    EXPECT_NE(run.Generate({shuffled})[shuffled].m_Bytes, bytes);
    // Exponents again: 2^5 by 2^3 gives 32 x 8. The longer side sets the number of levels, and the
    // shorter one stays at 1 once it gets there.
    const int32_t size[4] = {5, 3, 0, 0};
    ASSERT_EQ(PushInput(run.m_Engine, kPushInputValue, uint32_t(run.InputIndex("$outputsize")), kKitInteger2, size, nullptr), kKitOk);
    const Image small = run.Generate({shuffled})[shuffled];
    EXPECT_EQ(small.m_Width, 32);
    EXPECT_EQ(small.m_Height, 8);
    EXPECT_EQ(small.m_MipCount, 6); // 32x8 ... 1x1
}

// Holds the altered set computed from the graph against what the engine really draws: change one
// input, generate all outputs, and see which bytes moved.
TEST(ProceduralKitGenerate, AnInputChangesExactlyTheOutputsOfItsAlteredSet)
{
    std::vector<PackedGraph> graphs;
    const std::vector<uint8_t> assembly = Testing::Assemble(Testing::ThreeOutputDescription());
    ASSERT_EQ(ReadPackedGraphs(assembly.data(), assembly.size(), PackedKind::Assembly, graphs), kKitOk);
    KitRun run;
    ASSERT_EQ(run.Push(assembly), kKitOk);
    ASSERT_TRUE(run.LinkAndInit());
    const std::map<uint32_t, Image> before = run.Generate(kAllOutputs);

    // m_Words is sixteen raw bytes that serve both float and integer inputs; m_Type tells the
    // engine how to read them.
    struct Case
    {
        const char* m_Input;
        uint32_t m_Type;
        int32_t m_Words[4];
    };
    const float tint[4] = {0.0f, 1.0f, 0.5f, 1.0f};
    Case cases[] = {{"tint", kKitFloat4, {}}, {"$randomseed", kKitInteger1, {1234, 0, 0, 0}}};
    // Copied as bytes to keep the float bit patterns; assigning the floats to the integer words
    // would turn 0.5 into 0.
    std::memcpy(cases[0].m_Words, tint, sizeof(tint));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Input);
        // A new run for each case, so exactly one input differs from the defaults that "before"
        // was made with.
        KitRun changed;
        ASSERT_EQ(changed.Push(assembly), kKitOk);
        ASSERT_TRUE(changed.LinkAndInit());
        ASSERT_EQ(PushInput(changed.m_Engine, kPushInputValue, uint32_t(changed.InputIndex(c.m_Input)), c.m_Type, c.m_Words, nullptr), kKitOk);
        const std::map<uint32_t, Image> after = changed.Generate(kAllOutputs);
        const std::vector<uint32_t> altered = CollectAlteredPrograms(graphs[0], FindInput(graphs[0], c.m_Input));
        EXPECT_EQ(altered, std::vector<uint32_t>{10});
        for (const uint32_t uid : kAllOutputs)
        {
            const bool inSet = std::find(altered.begin(), altered.end(), uid) != altered.end();
            // Checks both directions: an output in the set must change, and one outside it must
            // not. A set that is too small or too large fails here.
            EXPECT_EQ(after.at(uid).m_Bytes != before.at(uid).m_Bytes, inSet) << "output " << uid;
        }
    }
    // The size input alters every output.
    EXPECT_EQ(CollectAlteredPrograms(graphs[0], FindInput(graphs[0], "$outputsize")), kAllOutputs);
}

// Regression: a drift times a long time once reached a float-to-integer
// conversion out of range.
TEST(ProceduralKitGenerate, TimeMovesDriftingNoiseAndAnOverflowingDriftCountsAsNone)
{
    KitRun run;
    // Output size 2^4 = 16. The drift of 1e30 is chosen so that the time alone decides whether the
    // product stays in range.
    ASSERT_EQ(run.Push(Testing::Assemble(R"({"graphs": [{"prototype": "Smoke",
      "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [4, 4]},
                 {"uid": 2, "identifier": "$time", "type": 0}],
      "outputs": [{"uid": 10, "nodes": [{"kind": "noise", "cells": 4, "octaves": 3, "drift": 1e30}]}]}]})")),
              kKitOk);
    ASSERT_TRUE(run.LinkAndInit());
    const uint32_t time = uint32_t(run.InputIndex("$time"));
    // The reference image, made before any time is pushed.
    const std::vector<uint8_t> still = run.Generate({10}).at(10).m_Bytes;
    // 1e-30 times the drift of 1e30 is about 1, an ordinary offset, so the noise has to move.
    const float small[4] = {1e-30f, 0, 0, 0};
    ASSERT_EQ(PushInput(run.m_Engine, kPushInputValue, time, kKitFloat1, small, nullptr), kKitOk);
    EXPECT_NE(run.Generate({10}).at(10).m_Bytes, still);
    // 1e30 times 1e30 is 1e60, far past the largest float of about 3.4e38. Such a drift counts as
    // none, so the bytes must equal the reference again.
    const float huge[4] = {1e30f, 0, 0, 0};
    ASSERT_EQ(PushInput(run.m_Engine, kPushInputValue, time, kKitFloat1, huge, nullptr), kKitOk);
    EXPECT_EQ(run.Generate({10}).at(10).m_Bytes, still);
}

TEST(ProceduralKitLink, SecondMaterialOfAPrototypeIsRenumberedAndReportedOnce)
{
    const std::vector<uint8_t> assembly = Testing::Assemble(Testing::ThreeOutputDescription());
    KitRun run;
    ASSERT_EQ(run.Push(assembly), kKitOk);
    // The first push meets no UIDs already in use, so nothing is renumbered.
    EXPECT_TRUE(run.m_Changes.empty());
    ASSERT_EQ(run.Push(assembly), kKitOk);

    // Inputs 1-3 (kind 1) and outputs 10-12 (kind 0), each once, to UIDs
    // nothing else holds.
    std::set<uint32_t> previousInputs, previousOutputs, fresh;
    // Sorts the reported changes by kind. The insert into "fresh" fails if two changes were given
    // the same new UID, across inputs and outputs alike.
    for (const KitRun::Change& change : run.m_Changes)
    {
        (change.m_Kind == kUidChangedInput ? previousInputs : previousOutputs).insert(change.m_Previous);
        EXPECT_TRUE(fresh.insert(change.m_New).second);
        EXPECT_TRUE(change.m_Kind == kUidChangedInput || change.m_Kind == kUidChangedOutput);
    }
    // The count is needed next to the sets: a set swallows repeats, so an input reported twice
    // would show up only here.
    EXPECT_EQ(run.m_Changes.size(), 6u);
    EXPECT_EQ(previousInputs, (std::set<uint32_t>{1, 2, 3}));
    EXPECT_EQ(previousOutputs, (std::set<uint32_t>{10, 11, 12}));
    for (const uint32_t uid : {1u, 2u, 3u, 10u, 11u, 12u})
        EXPECT_EQ(fresh.count(uid), 0u);

    // Selecting: everything off, the second material's colour on; an unknown UID fails.
    uint32_t secondColour = 0;
    // Finds the new UID of the second material's output 10. If no such change was reported it
    // stays 0, and the Generate check at the end can't pass for the right output.
    for (const KitRun::Change& change : run.m_Changes)
        if (change.m_Kind == kUidChangedOutput && change.m_Previous == 10)
            secondColour = change.m_New;
    // UID 0 can belong to no output, as a description using it is refused; here it makes the call
    // apply to all outputs.
    EXPECT_EQ(substanceLinkerHandleSelectOutputs(run.m_Linker, kSelectUnselect, 0), kKitOk);
    EXPECT_EQ(substanceLinkerHandleSelectOutputs(run.m_Linker, kSelectSelect, secondColour), kKitOk);
    // The refused call must also leave the selection as it was, since the link right after it
    // depends on that.
    EXPECT_EQ(substanceLinkerHandleSelectOutputs(run.m_Linker, kSelectSelect, 4242), kKitErrorUnknownUid);
    ASSERT_TRUE(run.LinkAndInit());
    // Only the selected graph's inputs are described, under their new UIDs.
    SubstanceInputDesc desc{};
    std::set<uint32_t> described;
    // Walks the descriptors until the first index that is not answered with kKitOk, which is the
    // one past the last.
    for (uint32_t i = 0; GetInputDesc(run.m_Engine, i, &desc) == kKitOk; ++i)
        described.insert(desc.m_Uid);
    std::set<uint32_t> renumberedInputs;
    for (const KitRun::Change& change : run.m_Changes)
        if (change.m_Kind == kUidChangedInput)
            renumberedInputs.insert(change.m_New);
    EXPECT_EQ(described, renumberedInputs);
    // Output 10 of the first material was switched off before linking, so the engine doesn't know
    // it.
    const uint32_t first = 10;
    EXPECT_EQ(PushOutputs(run.m_Engine, kPushOutputsRequest, &first, 1, 0), kKitErrorUnknownUid);
    EXPECT_EQ(run.Generate({secondColour}).count(secondColour), 1u);
}

// Per-pixel reference of a shuffle: the same program unshuffled, each
// channel remapped through its levels.
TEST(ProceduralKitShuffle, UsageEntriesAndInvertedAlphaMatchAPerPixelReference)
{
    KitRun run;
    ASSERT_EQ(run.Push(Testing::Assemble(Testing::ThreeOutputDescription())), kKitOk);
    // The order inside a channel is source UID, source channel, low level, high level; the last
    // number of a record turns the levels on.
    struct Case
    {
        const char* m_Name;
        ShuffleRecord m_Record;
    };
    // What the material side builds for usage 3, usage 4, and an output
    // whose alpha comes inverted from channel 0 of the checker (grayscale).
    const Case cases[] = {
        {"usage 3", {{{10, 1, 1.0f, 0.0f}, {10, 1, 1.0f, 0.0f}, {10, 1, 1.0f, 0.0f}, {10, 0, 0.0f, 1.0f}}, 1}},
        {"usage 4", {{{10, 0, 0.0f, 1.0f}, {10, 1, 1.0f, 0.0f}, {10, 2, 0.0f, 1.0f}, {10, 3, 0.0f, 1.0f}}, 1}},
        {"inverted alpha", {{{10, 0, 0.0f, 1.0f}, {10, 1, 0.0f, 1.0f}, {10, 2, 0.0f, 1.0f}, {11, 0, 1.0f, 0.0f}}, 1}},
        {"plain alpha", {{{12, 0, 0.0f, 0.0f}, {12, 1, 0.0f, 0.0f}, {12, 2, 0.0f, 0.0f}, {11, 0, 0.0f, 0.0f}}, 0}},
    };
    // Kept in the order of the cases, so that index k names both the case and its output.
    std::vector<uint32_t> uids;
    for (const Case& c : cases)
    {
        uint32_t uid = 0;
        ASSERT_EQ(CreateShuffledOutput(run.m_Linker, &uid, kKitFormatRGBA8, 1, kShufflePerChannel, &c.m_Record), kKitOk);
        uids.push_back(uid);
    }
    ASSERT_TRUE(run.LinkAndInit());
    std::vector<uint32_t> requested = uids;
    // The unshuffled sources are generated in the same request, to serve as the reference for the
    // same inputs and size.
    requested.insert(requested.end(), kAllOutputs.begin(), kAllOutputs.end());
    const std::map<uint32_t, Image> images = run.Generate(requested);
    for (size_t k = 0; k < uids.size(); ++k)
    {
        SCOPED_TRACE(cases[k].m_Name);
        const std::vector<uint8_t>& got = images.at(uids[k]).m_Bytes;
        // Exactly one level of 256 x 256 RGBA8, because these outputs were created with 1 where
        // the full mip chain takes 0.
        ASSERT_EQ(got.size(), 256u * 256u * 4u);
        int worst = 0;
        for (size_t p = 0; p < 256 * 256; ++p)
            for (int c = 0; c < 4; ++c)
            {
                // The value runs from low to high as v goes from 0 to 1. With levels 1 to 0, a
                // source byte of 64 gives 1 - 64/255, which is 191. The "plain alpha" case has
                // levels 0 to 0 but the flag off, so v must pass through; applying the levels
                // would give black.
                const ShuffleChannel& ch = cases[k].m_Record.m_Channels[c];
                const float v = float(images.at(ch.m_SourceUid).m_Bytes[p * 4 + ch.m_SourceChannel]) / 255.0f;
                const float mapped = cases[k].m_Record.m_LevelsUsed ? ch.m_LevelLow + v * (ch.m_LevelHigh - ch.m_LevelLow) : v;
                worst = std::max(worst, std::abs(int(got[p * 4 + size_t(c)]) - int(std::lround(mapped * 255.0f))));
            }
        // The reference reads the rounded source; the kit maps before rounding.
        EXPECT_LE(worst, 1);
    }
    // The inverted alpha of a checker is exactly its complement.
    const std::vector<uint8_t>& inverted = images.at(uids[2]).m_Bytes;
    const std::vector<uint8_t>& checker = images.at(11).m_Bytes;
    for (size_t p = 0; p < 256 * 256; ++p)
        ASSERT_EQ(inverted[p * 4 + 3], 255 - checker[p * 4]) << "pixel " << p;
}

// Tells three answers apart: a format the kit knows but can't write, a number it doesn't take as a
// format, and a format that works.
TEST(ProceduralKitShuffle, FormatsOtherThanRGBA8AndPVRTCAreRefusedWithACode)
{
    KitRun run;
    ASSERT_EQ(run.Push(Testing::Assemble(Testing::ThreeOutputDescription())), kKitOk);
    const ShuffleRecord record = Plain(10);
    const std::pair<uint32_t, int32_t> cases[] = {{kKitFormatDXT1, kKitErrorUnsupportedFormat},
                                                  {kKitFormatETC1, kKitErrorUnsupportedFormat},
                                                  {kKitFormatDXT5, kKitErrorUnsupportedFormat},
                                                  {3, kKitErrorInvalidArgument},
                                                  {kKitFormatRGBA8, kKitOk},
                                                  {kKitFormatPVRTC4, kKitOk}};
    for (const auto& [format, expected] : cases)
    {
        uint32_t uid = 0;
        EXPECT_EQ(CreateShuffledOutput(run.m_Linker, &uid, format, 0, kShufflePerChannel, &record), expected) << format;
    }
    // A channel from an output the handle lacks.
    ShuffleRecord unknown = record;
    // Three channels are still valid, so this shows that a single unknown source is enough for a
    // refusal.
    unknown.m_Channels[3].m_SourceUid = 999;
    uint32_t uid = 0;
    EXPECT_EQ(CreateShuffledOutput(run.m_Linker, &uid, kKitFormatRGBA8, 0, kShufflePerChannel, &unknown), kKitErrorUnknownUid);
}

TEST(ProceduralKitLink, ConstantsSurviveLaterPushesAndLeaveTheDescriptors)
{
    const std::vector<uint8_t> assembly = Testing::Assemble(Testing::ThreeOutputDescription());
    KitRun run;
    ASSERT_EQ(run.Push(assembly), kKitOk);
    // Exponents 4 and 4, that is 16 x 16, which can't be confused with the default of 256.
    const int32_t size[4] = {4, 4, 0, 0};
    const int32_t seed[4] = {77, 0, 0, 0};
    // 1 and 2 are the UIDs of the size and seed inputs. The linker addresses inputs by UID, while
    // the engine's PushInput below takes a descriptor index.
    ASSERT_EQ(SetConstant(run.m_Linker, 1, size), kKitOk);
    ASSERT_EQ(SetConstant(run.m_Linker, 2, seed), kKitOk);
    const int32_t tooLarge[4] = {13, 13, 0, 0};
    // Refused, and the 16 set before must stay in force; the width check further down would notice
    // if it didn't.
    EXPECT_EQ(SetConstant(run.m_Linker, 1, tooLarge), kKitErrorInvalidValue);
    EXPECT_EQ(SetConstant(run.m_Linker, 555, size), kKitErrorUnknownUid);
    // A second material of the prototype comes after the constants.
    ASSERT_EQ(run.Push(assembly), kKitOk);
    ASSERT_TRUE(run.LinkAndInit());

    // The frozen inputs are not described; the second material's are.
    EXPECT_EQ(run.InputIndex("$outputsize", 0), run.InputIndex("$outputsize"));
    // The second argument picks among inputs with the same identifier. Two materials were pushed,
    // but just one size and one seed are left, because the first material's are frozen. "tint" was
    // not frozen and so is found twice.
    EXPECT_EQ(run.InputIndex("$outputsize", 1), -1);
    EXPECT_EQ(run.InputIndex("$randomseed", 1), -1);
    EXPECT_GE(run.InputIndex("tint", 1), 0);
    const std::map<uint32_t, Image> images = run.Generate({10});
    // Output 10 still belongs to the first material, the one with the constants; the renumbering
    // touched the second.
    EXPECT_EQ(images.at(10).m_Width, 16);

    // The same constants give the same pixels as pushing the values.
    KitRun pushed;
    // A second run reaches the same state the other way, with size and seed pushed to the engine
    // after linking.
    ASSERT_EQ(pushed.Push(assembly), kKitOk);
    ASSERT_TRUE(pushed.LinkAndInit());
    ASSERT_EQ(PushInput(pushed.m_Engine, kPushInputValue, uint32_t(pushed.InputIndex("$outputsize")), kKitInteger2, size, nullptr), kKitOk);
    ASSERT_EQ(PushInput(pushed.m_Engine, kPushInputValue, uint32_t(pushed.InputIndex("$randomseed")), kKitInteger1, seed, nullptr), kKitOk);
    EXPECT_EQ(pushed.Generate({10}).at(10).m_Bytes, images.at(10).m_Bytes);
}

TEST(ProceduralKitEngine, BadInputsAndOutputRequestsAnswerCodes)
{
    KitRun run;
    ASSERT_EQ(run.Push(Testing::Assemble(Testing::ThreeOutputDescription())), kKitOk);
    ASSERT_TRUE(run.LinkAndInit());
    const int32_t value[4] = {1, 1, 0, 0};
    // Descriptor indexes are looked up by identifier, so the cases don't depend on the order in
    // which the inputs are described.
    const int32_t size = run.InputIndex("$outputsize");
    // One bad axis is enough: 8 alone would be valid, but 13 means 8192. The negative case does
    // the same with the other axis.
    const int32_t tooLarge[4] = {13, 8, 0, 0};
    const int32_t negative[4] = {8, -1, 0, 0};
    const float notFinite[4] = {NAN, 0, 0, 1};
    // One PushInput call per case. Apart from the named fault the arguments are valid, so the code
    // can't come from an earlier check.
    struct Case
    {
        const char* m_Name;
        uint32_t m_Flags, m_Index, m_Type;
        const void* m_Value;
        int32_t m_Expected;
    };
    // The sample has three inputs, so index 3 is the first one past the end. A null value is
    // refused for a value push but accepted for a hint, which carries none.
    const Case cases[] = {
        {"index past the descriptors", kPushInputValue, 3, kKitInteger2, value, kKitErrorUnknownInput},
        {"wrong type", kPushInputValue, uint32_t(size), kKitFloat2, value, kKitErrorTypeMismatch},
        {"size past 4096", kPushInputValue, uint32_t(size), kKitInteger2, tooLarge, kKitErrorInvalidValue},
        {"negative size", kPushInputValue, uint32_t(size), kKitInteger2, negative, kKitErrorInvalidValue},
        {"not finite", kPushInputValue, uint32_t(run.InputIndex("tint")), kKitFloat4, notFinite, kKitErrorInvalidValue},
        {"value missing", kPushInputValue, uint32_t(size), kKitInteger2, nullptr, kKitErrorInvalidArgument},
        {"unknown flags", 7, uint32_t(size), kKitInteger2, value, kKitErrorInvalidArgument},
        {"hint", kPushInputHint, uint32_t(size), kKitInteger2, nullptr, kKitOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PushInput(run.m_Engine, c.m_Flags, c.m_Index, c.m_Type, c.m_Value, nullptr), c.m_Expected) << c.m_Name;
    SubstanceInputDesc desc{};
    EXPECT_EQ(GetInputDesc(run.m_Engine, 3, &desc), kKitErrorUnknownInput);
    const uint32_t unknown = 77;
    EXPECT_EQ(PushOutputs(run.m_Engine, kPushOutputsRequest, &unknown, 1, 0), kKitErrorUnknownUid);
    // A refused push left the size alone.
    EXPECT_EQ(run.Generate({12}).at(12).m_Width, 256);
}

TEST(ProceduralKitEngine, ImageInputsAreSampledAndCopied)
{
    KitRun run;
    // The output size is 2^2 = 4 on each side, so an RGBA8 level is 4 x 4 x 4 = 64 bytes, the size
    // of the all-zero image expected below.
    ASSERT_EQ(run.Push(Testing::Assemble(R"({"graphs": [{"prototype": "Decal",
      "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [2, 2]},
                 {"uid": 2, "identifier": "picture", "type": 5}],
      "outputs": [{"uid": 10, "nodes": [{"kind": "image", "input": "picture"}]}]}]})")),
              kKitOk);
    ASSERT_TRUE(run.LinkAndInit());
    // No image yet: transparent black.
    EXPECT_EQ(run.Generate({10}).at(10).m_Bytes, std::vector<uint8_t>(64, 0));
    // A 2 x 2 image with a padded row, sampled nearest onto 4 x 4.
    std::vector<uint8_t> pixels = {10, 20, 30, 40, 50, 60, 70, 80, 0, 0, 0, 0, 90, 100, 110, 120, 130, 140, 150, 160, 0, 0, 0, 0};
    // The row pitch is 12 bytes: two pixels of four bytes plus four of padding. The second row
    // therefore starts at byte 12, with 90.
    const KitImageInput image{2, 2, 12, pixels.data()};
    ASSERT_EQ(PushInput(run.m_Engine, kPushInputValue, uint32_t(run.InputIndex("picture")), kKitImage, &image, nullptr), kKitOk);
    std::fill(pixels.begin(), pixels.end(), 0); // the kit holds its own copy
    const std::vector<uint8_t> out = run.Generate({10}).at(10).m_Bytes;
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), (std::vector<uint8_t>{10, 20, 30, 40}));
    // The last pixel proves that the pitch is used. Rows read as packed, 8 bytes apart, would end
    // on 90, 100, 110, 120 instead.
    EXPECT_EQ(std::vector<uint8_t>(out.end() - 4, out.end()), (std::vector<uint8_t>{130, 140, 150, 160}));
    // 5000 is past the 4096 limit, while the pitch of 5000 x 4 = 20000 fits the width. The buffer
    // holds only 24 bytes, so the size must be refused before a pixel is read.
    const KitImageInput oversized{5000, 1, 20000, pixels.data()};
    EXPECT_EQ(PushInput(run.m_Engine, kPushInputValue, uint32_t(run.InputIndex("picture")), kKitImage, &oversized, nullptr),
              kKitErrorInvalidValue);
}

// Each failure is set by the name of the operation and must come back with exactly the number
// chosen here. The numbers differ from call to call, so a code left over from an earlier step
// would show.
TEST(ProceduralKitHooks, NamedOperationsFailWithTheChosenCodeAndResourcesAreKept)
{
    KitRun run;
    const std::vector<uint8_t> assembly = Testing::Assemble(Testing::ThreeOutputDescription());
    SetOperationFailure("substanceLinkerHandlePushAssemblyMemory", 41);
    EXPECT_EQ(run.Push(assembly), 41);
    // The setting isn't tied to a handle or a run, so it must be cleared before the next real
    // call, and before the test ends.
    ClearOperationFailures();
    ASSERT_EQ(run.Push(assembly), kKitOk);
    SetOperationFailure("substanceLinkerHandleLink", 42);
    const void* block = nullptr;
    size_t size = 0;
    EXPECT_EQ(substanceLinkerHandleLink(run.m_Linker, &block, &size), 42);
    ClearOperationFailures();
    // Links again after the forced failure: a failed push or link must leave the linker usable.
    ASSERT_TRUE(run.LinkAndInit());

    SubstanceHardwareResources resources{};
    resources.m_CoreUsage[0] = 9;
    // Entries far apart are filled, so a copy that takes just the front of the array fails the
    // memcmp below.
    resources.m_CoreUsage[31] = 1;
    resources.m_MemoryBudget = 134217728;
    SetOperationFailure("SetResources", 43);
    EXPECT_EQ(SetResources(run.m_Engine, 0, &resources, nullptr, 0), 43);
    ClearOperationFailures();
    // The failed call must not have stored anything; the budget is still zero until the next one
    // succeeds.
    EXPECT_EQ(GetResources(run.m_Engine).m_MemoryBudget, 0u);
    ASSERT_EQ(SetResources(run.m_Engine, 0, &resources, nullptr, 0), kKitOk);
    EXPECT_EQ(std::memcmp(&GetResources(run.m_Engine), &resources, sizeof(resources)), 0);
    SetOperationFailure("Compute", 44);
    EXPECT_EQ(Compute(run.m_Engine, 0), 44);
    ClearOperationFailures();

    LinkerContext* context = nullptr;
    EXPECT_EQ(CreateLinkerContext(&context, 0x10001, 26), kKitErrorVersionMismatch);
    // On a version mismatch the pointer stays null, so there is nothing to release.
    EXPECT_EQ(context, nullptr);
}
} // namespace
} // namespace Nuvra::ProceduralKit
