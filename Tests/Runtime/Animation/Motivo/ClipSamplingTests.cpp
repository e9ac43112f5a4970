// Muscle clips: their three curve parts sampled through the per-instance
// cache, the stored form of the muscle constant, the humanoid curve names
// and the transform and time readers.

#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"
#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/MuscleClipFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;

// Serves both as the time of a closing key frame, which no finite time reaches, and as a sample
// time beyond either end.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The bit pattern of a float, not its value converted: a key stream keeps floats and counts side
// by side as 32-bit words. Copying the bytes avoids reading a float through an integer pointer.
uint32_t Word(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// Storage comes from the given allocator and Fill releases nothing, so the allocator has to
// outlive the use of the array.
template <class T> void Fill(BlobArray<T>& array, const std::vector<T>& values, memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, values.size(), &allocator);
    for (size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
}

// A key stream from frames of (time, keys of (curve, a, b, c, d)).
struct Key
{
    uint32_t curve;
    // In these tests a and b are 0, c is the slope and d the value at the key's own frame time.
    // The time counts from that frame: a key (-1, 7) at 1.0 gives 7 - 0.5 = 6.5 at 1.5.
    float a, b, c, d;
};
// A frame becomes a time word, a count word and five words per key. One frame with two keys is 2 +
// 2 * 5 = 12 words; a closing frame without keys is 2.
std::vector<uint32_t> KeyStream(const std::vector<std::pair<float, std::vector<Key>>>& frames)
{
    std::vector<uint32_t> words;
    for (const auto& [time, keys] : frames)
    {
        words.push_back(Word(time));
        words.push_back(uint32_t(keys.size()));
        for (const Key& key : keys)
            words.insert(words.end(), {key.curve, Word(key.a), Word(key.b), Word(key.c), Word(key.d)});
    }
    return words;
}

// Samples a clip through fresh memory and output, as a player would.
struct Sampler
{
    // Keeps a reference to the clip, so the clip must outlive the sampler. Memory and output are
    // sized from the clip here, so its curve counts must be set before this runs.
    Sampler(const Clip& clip) : m_Clip(clip)
    {
        m_Memory = CreateClipMemory(clip, GetClipCurveCount(clip), m_Allocator);
        m_Output = CreateClipOutput(clip, m_Allocator);
    }
    ~Sampler()
    {
        DestroyClipOutput(m_Output, m_Allocator);
        DestroyClipMemory(m_Memory, m_Allocator);
        // Comes after both records are released: a count other than 0 here means that an
        // allocation was left behind.
        EXPECT_EQ(m_Allocator.m_Live, 0);
    }
    // Copies the values out because the output is reused, and the next call writes over it. The
    // key cache in the memory is kept between calls, so the order of the times matters to what is
    // tested.
    std::vector<float> At(float time)
    {
        SampleClip(m_Clip, time, *m_Memory, *m_Output);
        return std::vector<float>(m_Output->m_Values, m_Output->m_Values + GetClipCurveCount(m_Clip));
    }

    const Clip& m_Clip;
    CountingAllocator m_Allocator;
    ClipMemory* m_Memory;
    ClipOutput* m_Output;
};

TEST(ClipSampling, StreamedCurvesFollowTheirLatestKeyForwardAndBack)
{
    ChainedAllocator blob;
    Clip clip;
    clip.m_StreamedClip.curveCount = 2;
    // Curve 0: 2 + t from 0; curve 1: constant 5 from 0, 7 - t from 1.
    Fill(clip.m_StreamedClip.data,
         KeyStream({{0.0f, {{0, 0, 0, 1, 2}, {1, 0, 0, 0, 5}}}, {1.0f, {{1, 0, 0, -1, 7}}}, {kInfinity, {}}}),
         blob);
    Sampler sampler(clip);
    // Curve 0 gives 2 + 0.5. It has no key in the frame at 1.0, so at 1.5 it still follows its
    // first key, 2 + 1.5 = 3.5, while curve 1 has moved on to its second.
    EXPECT_EQ(sampler.At(0.5f), (std::vector<float>{2.5f, 5.0f}));
    EXPECT_EQ(sampler.At(1.5f), (std::vector<float>{3.5f, 6.5f}));
    // Backwards rewinds, and forward again gives the same as before.
    EXPECT_EQ(sampler.At(0.2f), (std::vector<float>{2.2f, 5.0f}));
    EXPECT_EQ(sampler.At(1.5f), (std::vector<float>{3.5f, 6.5f}));
    // The cache was last used at 1.5, so reading one curve at 0.5 has to rewind it too: 6.5 there
    // would mean that the later key was still in use.
    EXPECT_EQ(EvaluateClipCurve(clip, 0.5f, *sampler.m_Memory, 1), 5.0f);
    EXPECT_EQ(EvaluateClipCurve(clip, 0.5f, *sampler.m_Memory, 7), 0.0f); // no such curve
}

TEST(ClipSampling, ABrokenKeyStreamStopsAtTheEndOfItsData)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> words;
        float expected;
    };
    const std::vector<uint32_t> good = KeyStream({{0.0f, {{0, 0, 0, 0, 4}}}});
    std::vector<uint32_t> overlong = good;
    // The frame's header promises 1000 keys but only two words follow, less than a single key. The
    // frame must be left out whole and the key from time 0 must stay in force.
    overlong.insert(overlong.end(), {Word(0.5f), 1000, 0, Word(1.0f)}); // claims 1000 keys
    const Case cases[] = {
        {"no end frame", good, 4.0f},
        {"a frame longer than the data", overlong, 4.0f},
        {"a key of a curve the clip lacks", KeyStream({{0.0f, {{9, 0, 0, 0, 1}, {0, 0, 0, 0, 3}}}}), 3.0f},
        {"a header cut short", {Word(0.0f)}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChainedAllocator blob;
        Clip clip;
        // With a single curve, index 9 is out of range. That key is skipped, but the one after it
        // in the same frame still applies, hence 3.
        clip.m_StreamedClip.curveCount = 1;
        Fill(clip.m_StreamedClip.data, c.words, blob);
        Sampler sampler(clip);
        EXPECT_EQ(sampler.At(2.0f), (std::vector<float>{c.expected}));
        // A second, later sample shows that having run into the end of the data leaves the cache
        // usable and the value unchanged.
        EXPECT_EQ(sampler.At(3.0f), (std::vector<float>{c.expected}));
    }
}

TEST(ClipSampling, DenseFramesInterpolateAndClampToTheirRange)
{
    struct Case
    {
        // The frame position is (time - beginTime) * sampleRate: (1.375 - 1) * 4 = 1.5 lies
        // halfway between 20 and 40, hence 30. Positions outside 0 to 2 hold the first or last
        // frame, infinite ones included, where interpolating would give NaN.
        float beginTime, sampleRate, time;
        float expected;
    };
    // Frames 10, 20, 40 of one curve.
    const Case cases[] = {
        {1.0f, 4.0f, 1.375f, 30.0f}, // halfway between frames 1 and 2
        {1.0f, 4.0f, 5.0f, 40.0f},   // after the last frame
        {1.0f, 4.0f, 1.5f, 40.0f},   // at the last frame
        {1.0f, 4.0f, 0.5f, 10.0f},   // two frames before the start
        {1.0f, 4.0f, kInfinity, 40.0f},
        {1.0f, 4.0f, -kInfinity, 10.0f},
        {0.0f, 30.0f, 0.05f, 30.0f}, // f = 1.5
        {0.0f, 30.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        ChainedAllocator blob;
        Clip clip;
        clip.m_DenseClip.m_FrameCount = 3;
        clip.m_DenseClip.m_CurveCount = 1;
        clip.m_DenseClip.m_BeginTime = c.beginTime;
        clip.m_DenseClip.m_SampleRate = c.sampleRate;
        Fill(clip.m_DenseClip.m_SampleArray, {10.0f, 20.0f, 40.0f}, blob);
        Sampler sampler(clip);
        EXPECT_FLOAT_EQ(sampler.At(c.time)[0], c.expected);
    }

    // Samples that fall short of the frames are not read: zeros.
    ChainedAllocator blob;
    Clip shortClip;
    // Four frames of one curve need four samples and only two are stored, so time 3 would reach
    // past the array.
    shortClip.m_DenseClip.m_FrameCount = 4;
    shortClip.m_DenseClip.m_CurveCount = 1;
    shortClip.m_DenseClip.m_SampleRate = 1.0f;
    Fill(shortClip.m_DenseClip.m_SampleArray, {1.0f, 2.0f}, blob);
    Sampler sampler(shortClip);
    EXPECT_EQ(sampler.At(3.0f), (std::vector<float>{0.0f}));
}

TEST(ClipSampling, PartsAreNumberedStreamedDenseConstant)
{
    ChainedAllocator blob;
    Clip constantsOnly;
    Fill(constantsOnly.m_ConstantClip.data, {1.0f, 2.0f, 3.0f}, blob);
    {
        Sampler sampler(constantsOnly);
        // Constant values need no current key to be remembered, so no cache is allocated for them.
        EXPECT_EQ(sampler.m_Memory->m_CacheCount, 0u);
        EXPECT_EQ(sampler.m_Memory->m_Cache, nullptr);
        EXPECT_EQ(sampler.At(0.0f), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    }

    Clip all;
    all.m_StreamedClip.curveCount = 1;
    Fill(all.m_StreamedClip.data, KeyStream({{0.0f, {{0, 0, 0, 0, 9}}}, {kInfinity, {}}}), blob);
    // A single frame has no neighbour to interpolate with, so time 0.25 reads that frame as it is.
    all.m_DenseClip.m_FrameCount = 1;
    all.m_DenseClip.m_CurveCount = 2;
    Fill(all.m_DenseClip.m_SampleArray, {5.0f, 6.0f}, blob);
    Fill(all.m_ConstantClip.data, {7.0f}, blob);
    Sampler sampler(all);
    // Indexes run on from part to part: the streamed curve is 0, the dense ones are 1 and 2, and
    // the constant is 3. The single-curve reads below must use the same numbering.
    EXPECT_EQ(sampler.At(0.25f), (std::vector<float>{9.0f, 5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(EvaluateClipCurve(all, 0.25f, *sampler.m_Memory, 2), 6.0f);
    EXPECT_EQ(EvaluateClipCurve(all, 0.25f, *sampler.m_Memory, 3), 7.0f);
}

// A muscle constant with a clip of streamed curves, written and read back
// by every reader.
TEST(ClipMuscleConstantFormat, StaticArraysAreWrittenFullAndEveryReaderReadsBack)
{
    ChainedAllocator blob;
    ClipMuscleConstant* stored = NewBlobRecord<ClipMuscleConstant>(blob);
    // 154 is the last of the 155 slots. A new record starts with no curve bound, the height kept
    // and a stop time of 1, so these are settings a reader cannot take to be zero.
    EXPECT_EQ(stored->m_IndexArray[154], -1);
    EXPECT_TRUE(stored->m_KeepOriginalPositionY);
    EXPECT_EQ(stored->m_StopTime, 1.0f);
    stored->m_IndexArray[6] = 0;
    // 51 is the last of the 52 muscle values, so it would be lost if the array were written short.
    stored->m_DeltaPose.m_DoFArray[51] = 0.5f;
    stored->m_LoopTime = true;
    Fill(stored->m_ValueArrayDelta, {ValueDelta{1.0f, 2.0f}}, blob);
    // The clip and its binding are null: the writer creates them empty.
    const dynamic_array<uint8_t> bytes = WriteBlob(*stored, blob);
    const std::vector<int32_t> words = WordsOf(bytes);
    // The delta pose's static arrays are written at full capacity: goals at
    // byte 80 (after the root and two float4s), the hands' values 48 bytes
    // into each 148-byte hand pose, then the muscles and translations.
    struct Count
    {
        size_t byte;
        int32_t count;
    };
    // The offsets check one another: the hand poses start at 388 and 536, which are 148 apart, the
    // muscles follow at 536 + 148 = 684, and the translations at 684 + 4 + 52 * 4 = 896.
    for (const Count& c : {Count{80, 4}, Count{436, 20}, Count{584, 20}, Count{684, 52}, Count{896, 7}})
    {
        ASSERT_LT(c.byte / 4, words.size());
        EXPECT_EQ(words[c.byte / 4], c.count) << c.byte;
    }
    // Index array: the count 155 then the entries, the first 6 being -1.
    const auto indexCount = std::find(words.begin(), words.end(), 155);
    ASSERT_LT(indexCount + 8, words.end());
    // Seven entries are compared, slots 0 to 6, and the last is the 0 stored above.
    EXPECT_EQ(std::vector<int32_t>(indexCount + 1, indexCount + 8), (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, 0}));

    const TypeTree tree = GenerateTree(*stored, ClipMuscleConstant::kTypeName);
    const TypeTreeIterator indexArray = FindChildByPath(tree.Root(), "m_IndexArray");
    ASSERT_FALSE(indexArray.IsNull());
    EXPECT_STREQ(indexArray.GetTypeName(), "staticvector");
    for (bool guided : {false, true})
    {
        SCOPED_TRACE(guided ? "guided" : "stream");
        ClipMuscleConstant* read = NewBlobRecord<ClipMuscleConstant>(blob);
        // The guided reader follows the type tree made from the stored record, while the stream
        // reader takes the bytes in the order of the current layout. Both must give the same
        // record.
        ASSERT_TRUE(guided ? ReadBlobGuided(tree, bytes, *read, blob) : ReadBlob<BinaryStreamReader>(bytes, *read, blob));
        EXPECT_EQ(read->m_IndexArray[6], 0);
        EXPECT_EQ(read->m_IndexArray[5], -1);
        EXPECT_EQ(read->m_DeltaPose.m_DoFArray[51], 0.5f);
        EXPECT_TRUE(read->m_LoopTime);
        EXPECT_TRUE(read->m_KeepOriginalPositionY);
        ASSERT_FALSE(read->m_Clip.IsNull());
        EXPECT_EQ(GetClipCurveCount(*read->m_Clip), 0u);
        // The stored record had no clip at all, so a binding here shows that the writer filled in
        // the nested record as well.
        EXPECT_FALSE(read->m_Clip->m_Binding.IsNull());
        ASSERT_EQ(read->m_ValueArrayDelta.size(), 1u);
        EXPECT_EQ(read->m_ValueArrayDelta[0].m_Stop, 2.0f);
        // Slot 6 is the one bound slot and belongs to the motion's range. That is enough, even
        // though the clip read back has no curves.
        EXPECT_TRUE(ClipHasMotionCurves(*read));
    }
}

// Counts that size a player's buffers must be backed by the data; the
// sample clip is, and each spoiled copy is refused with one error.
TEST(ClipMuscleConstantFormat, CountsTheDataDoesNotBackAreRefused)
{
    struct Case
    {
        const char* what;
        // Spoils a valid constant in one place, so a refusal can only come from that change. The
        // lambdas capture nothing, which lets them convert to plain function pointers.
        void (*spoil)(ClipMuscleConstant&);
        bool valid;
    };
    const Case cases[] = {
        {"the sample", [](ClipMuscleConstant&) {}, true},
        {"no curves record", [](ClipMuscleConstant& c) { c.m_Clip.Set(nullptr); }, false},
        {"a streamed count of billions", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.curveCount = 0xF0000000u; },
         false},
        {"dense frames without samples", [](ClipMuscleConstant& c) { c.m_Clip->m_DenseClip.m_FrameCount = 4; }, false},
        {"a negative frame count", [](ClipMuscleConstant& c) { c.m_Clip->m_DenseClip.m_FrameCount = -3; }, false},
        {"a humanoid index past the curves", [](ClipMuscleConstant& c) { c.m_IndexArray[20] = 5; }, false},
        {"a humanoid index below -1", [](ClipMuscleConstant& c) { c.m_IndexArray[20] = -2; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChainedAllocator blob;
        // Each case gets its own blob and sample, so one spoiled copy does not reach the next.
        ClipMuscleConstant* constant = Nuvra::Testing::MakeSampleMuscleClip(blob);
        c.spoil(*constant);
        // Starts after the sample is built, so the entries counted below are those of the
        // validation: none when valid, exactly one when refused.
        LogCapture log;
        EXPECT_EQ(ValidateClipMuscleConstant(*constant), c.valid);
        EXPECT_EQ(TestLogEntries(log).size(), c.valid ? 0u : 1u);
    }
}

// Version 1 had no loop-time flag of its own: the loop-blend flag stood for it.
struct FirstVersionMuscleConstant : ClipMuscleConstant
{
    // Hides the base's Transfer instead of overriding it, so it takes effect only where the static
    // type is this one; the stored record must be held as FirstVersionMuscleConstant.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ClipMuscleConstant::Transfer(transfer);
        // Set after the base has run, so that 1 is the version that ends up in the tree.
        transfer.SetVersion(1);
    }
};

TEST(ClipMuscleConstantFormat, AFirstVersionConstantLoopsWhenItBlendedLoops)
{
    ChainedAllocator blob;
    FirstVersionMuscleConstant* stored = NewBlobRecord<FirstVersionMuscleConstant>(blob);
    // Only the blend flag is set; the loop time is left alone, and reading has to derive it from
    // the version.
    stored->m_LoopBlend = true;
    const dynamic_array<uint8_t> bytes = WriteBlob(*stored, blob);
    // The tree carries the current type's name, so the guided read takes it for an older form of
    // the same type.
    const TypeTree tree = GenerateTree(*stored, ClipMuscleConstant::kTypeName);
    ASSERT_EQ(tree.Root().GetNode().m_Version, 1);
    ClipMuscleConstant* read = NewBlobRecord<ClipMuscleConstant>(blob);
    ASSERT_TRUE(ReadBlobGuided(tree, bytes, *read, blob));
    EXPECT_TRUE(read->m_LoopTime);
}

TEST(HumanCurveNames, IdsFindTheirIndexes)
{
    InitializeHumanCurveNames();
    struct Case
    {
        const char* name;
        int32_t index;
    };
    // The entries sit at the edges of the groups: motion from 0, root up to 13, the four goals 14
    // to 41, the 52 muscles 42 to 93, the fingers 94 to 133 and the translations 134 to 154. A
    // translation has no w, so RootT.w finds nothing.
    const Case cases[] = {
        {"MotionT.x", 0},
        {"RootQ.w", 13},
        {"LeftFootT.x", 14},
        {"RightHandQ.w", 41},
        {"Spine Front-Back", 42},
        {"Right Hand In-Out", 93},
        {"LeftHand.Thumb.1 Stretched", 94},
        {"RightHand.Little.3 Stretched", 133},
        {"SpineTDOF.x", 134},
        {"RightShoulderTDOF.z", 154},
        {"RootT.w", -1},
        {"", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The lookup goes by the CRC of the name's characters, without the closing zero.
        EXPECT_EQ(FindHumanCurveIndex(Crc32(c.name, std::strlen(c.name))), c.index);
        if (c.index >= 0)
        {
            // The index must also lead back to the same name, so both directions of the table
            // agree.
            EXPECT_STREQ(GetHumanCurveName(c.index), c.name);
        }
    }
}

TEST(MuscleClipReaders, TransformsComeFromTheirSevenCurves)
{
    ChainedAllocator blob;
    ClipMuscleConstant constant;
    Clip* clip = NewBlobRecord<Clip>(blob);
    constant.m_Clip.Set(clip);
    // The slots below refer to these four constants by index: 0 is -2, 1 is 0, 2 is 3 and 3 is 4.
    Fill(clip->m_ConstantClip.data, {-2.0f, 0.0f, 3.0f, 4.0f}, blob);
    CountingAllocator allocator;
    ClipMemory* memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);

    // No motion curves: the identity.
    EXPECT_EQ(EvaluateMotionX(constant, *memory, 0.5f), xform());
    // Only MotionQ.w, at -2: a half-turn of sign -1.
    constant.m_IndexArray[6] = 0;
    EXPECT_EQ(EvaluateMotionX(constant, *memory, 0.5f).q, float4(0, 0, 0, -1));
    // All four rotation curves at 0: no direction, the identity rotation.
    for (int i = 3; i < 7; ++i)
        constant.m_IndexArray[size_t(i)] = 1;
    // A rotation of length 0 cannot be normalised by dividing, so it has to fall back to the
    // identity.
    EXPECT_EQ(EvaluateMotionX(constant, *memory, 0.5f).q, float4(0, 0, 0, 1));
    // The root: translation from T, rotation (0, 0, 3, 4) normalised.
    constant.m_IndexArray[7] = 0;
    constant.m_IndexArray[12] = 2;
    constant.m_IndexArray[13] = 3;
    const xform root = EvaluateRootX(constant, *memory, 0.0f);
    EXPECT_EQ(root.t, float4(-2, 0, 0, 0));
    // The unbound x and y read as 0, and (3, 4) has length 5, hence 0.6 and 0.8.
    EXPECT_EQ(root.q, float4(0, 0, 0.6f, 0.8f));
    EXPECT_EQ(root.s, float4(1, 1, 1, 1));
    // The goals count from 0 to 3, so 4 is one past the last and gives the identity.
    EXPECT_EQ(EvaluateGoalX(constant, *memory, 4, 0.0f), xform());

    // Start and stop values; an index the delta array lacks reads as missing.
    Fill(constant.m_ValueArrayDelta, {ValueDelta{1.0f, 5.0f}}, blob);
    // Slot 7 refers to entry 0, the only one there is, giving 1 at the start and 5 at the stop.
    // The rotation slots refer to entries 2 and 3, which do not exist, hence the identity.
    EXPECT_EQ(GetRootStartX(constant).t, float4(1, 0, 0, 0));
    EXPECT_EQ(GetRootStopX(constant).t, float4(5, 0, 0, 0));
    EXPECT_EQ(GetRootStopX(constant).q, float4(0, 0, 0, 1));
    DestroyClipMemory(memory, allocator);
}

TEST(MuscleClipReaders, ClipTimeClampsOrLoopsAndMirrorsAtNegativeSpeed)
{
    struct Case
    {
        bool loop;
        float t, offset, speed;
        float normalized, cycles;
    };
    // Looping at 0.5 with an offset of 0.75 makes 1.25: fraction 0.25 after one cycle. A time of
    // -0.25 wraps to 0.75, and a speed of -0 mirrors 0.25 to 0.75 just as -1 does.
    const Case cases[] = {
        {false, 1.7f, 0.0f, 1.0f, 1.0f, 1.0f},  {false, -0.3f, 0.0f, 1.0f, 0.0f, -0.0f},
        {true, 1.25f, 0.0f, 1.0f, 0.25f, 1.0f}, {true, -0.25f, 0.0f, 1.0f, 0.75f, -0.0f},
        {true, 1.25f, 0.0f, -1.0f, 0.75f, 1.0f}, {false, 0.25f, 0.0f, -0.0f, 0.75f, 0.0f},
        {true, 0.5f, 0.75f, 1.0f, 0.25f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.loop << " " << c.t << " " << c.offset << " " << c.speed);
        // No case expects -9, so an output that is left unwritten fails the test.
        float normalized = -9.0f;
        float cycles = -9.0f;
        const float seconds = ComputeClipTime(c.loop, c.t, 2.0f, 4.0f, c.offset, c.speed, c.t < 0.0f, normalized, cycles);
        EXPECT_FLOAT_EQ(normalized, c.normalized);
        // An exact comparison takes -0 and 0 as equal, so the sign of a zero cycle count is not
        // checked.
        EXPECT_EQ(cycles, c.cycles);
        // The clip runs from 2 to 4 seconds, so the returned time must match the normalized one:
        // 0.75 gives 3.5.
        EXPECT_FLOAT_EQ(seconds, 2.0f + 2.0f * c.normalized);
    }
}
} // namespace
} // namespace Nuvra::Motivo::Testing
