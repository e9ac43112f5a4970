#pragma once
// The blob the motivo-blob fuzz target reads and its seeds: a skeleton and a
// pose behind links, as an avatar holds them, written by the stream writer.

#include "Runtime/Animation/Motivo/Skeleton.h"

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
struct SkeletonPoseBlob
{
    static constexpr const char* kTypeName = "SkeletonPoseBlob";

    OffsetPtr<Motivo::Skeleton> m_Skeleton;
    OffsetPtr<Motivo::SkeletonPose> m_Pose;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_Pose, "m_Pose");
    }
};

// Streams of skeletons of 0, 1 and 12 nodes with their poses.
std::vector<std::vector<uint8_t>> MakeMotivoBlobSeeds();
} // namespace Nuvra::Fuzz
