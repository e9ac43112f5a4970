/*
 * Builds small skeletons and poses with known contents, turns word lists into byte streams and
 * back, and flattens blobs into plain vectors that tests can compare with ==. A skeleton is made
 * first, since a pose takes its node count from it, and both come from the caller's allocator,
 * which has to outlive them. The byte helpers use the machine's own byte order, and swapping each
 * word imitates a stream from the other kind of machine.
 */
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <cmath>
#include <cstring>

namespace Nuvra::Motivo::Testing
{
Skeleton* MakeSkeleton(memory::Allocator& allocator, std::initializer_list<int32_t> parents,
                       std::initializer_list<uint32_t> ids, uint32_t axesCount)
{
    // The parent count sizes both arrays, so there must be one ID per parent.
    EXPECT_EQ(parents.size(), ids.size());
    Skeleton* skeleton = CreateSkeleton(static_cast<uint32_t>(parents.size()), axesCount, allocator);
    uint32_t i = 0;
    for (int32_t parent : parents)
        skeleton->m_Node[i++].m_ParentId = parent;
    i = 0;
    for (uint32_t id : ids)
        skeleton->m_ID[i++] = id;
    return skeleton;
}

SkeletonPose* MakeDistinctPose(memory::Allocator& allocator, const Skeleton& skeleton)
{
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    for (uint32_t i = 0; i < pose->m_X.size(); ++i)
    {
        const float f = static_cast<float>(i);
        // A quaternion holds the sine and cosine of half the angle, so node 1 turns by 0.4
        // radians.
        const float half = 0.1f * (f + 1.0f);
        pose->m_X[i].t = float4(f + 1.0f, 2.0f * f, -f, 0.0f);
        pose->m_X[i].q = float4(0.0f, 0.0f, std::sin(half), std::cos(half));
        pose->m_X[i].s = float4(f + 1.0f, 2.0f * (f + 1.0f), 3.0f * (f + 1.0f), 1.0f);
    }
    return pose;
}

dynamic_array<uint8_t> WordBytes(const std::vector<int32_t>& words)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.resize(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

std::vector<int32_t> WordsOf(const dynamic_array<uint8_t>& bytes)
{
    // Rounds down: 10 bytes give two words, and the last two bytes are dropped.
    std::vector<int32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

dynamic_array<uint8_t> SwapEveryWord(const dynamic_array<uint8_t>& bytes)
{
    EXPECT_EQ(bytes.size() % 4, 0u);
    dynamic_array<uint8_t> swapped(bytes);
    for (size_t i = 0; i + 3 < swapped.size(); i += 4)
    {
        // Bytes 0 1 2 3 become 3 2 1 0, so swapping twice restores the stream.
        std::swap(swapped[i], swapped[i + 3]);
        std::swap(swapped[i + 1], swapped[i + 2]);
    }
    return swapped;
}

SkeletonContents Contents(const Skeleton& skeleton)
{
    SkeletonContents contents;
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
        contents.m_Nodes.push_back({skeleton.m_Node[i].m_ParentId, skeleton.m_Node[i].m_AxesId, skeleton.m_ID[i]});
    contents.m_AxesCount = skeleton.m_AxesArray.m_Count;
    for (const Axes& axes : skeleton.m_AxesArray)
    {
        // Each axes entry adds 22 floats, five vectors and then the length and type, in this fixed
        // order.
        for (const float4* v : {&axes.m_PreQ, &axes.m_PostQ, &axes.m_Sgn, &axes.m_Limit.m_Min, &axes.m_Limit.m_Max})
            contents.m_AxesValues.insert(contents.m_AxesValues.end(), {v->x, v->y, v->z, v->w});
        contents.m_AxesValues.push_back(axes.m_Length);
        contents.m_AxesValues.push_back(static_cast<float>(axes.m_Type));
    }
    return contents;
}

std::vector<xform> PoseContents(const SkeletonPose& pose)
{
    return std::vector<xform>(pose.m_X.begin(), pose.m_X.end());
}
} // namespace Nuvra::Motivo::Testing
