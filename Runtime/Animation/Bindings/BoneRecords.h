#pragma once
// The native form of the managed humanoid bone records, as they cross to
// the engine: each name becomes a newly allocated UTF-8 text (null for a
// null name), vectors, quaternions and integers are copied as they are, in
// the managed field order. The clean-up frees the texts again.
//
//   HumanBoneRecord native;
//   HumanBoneToNative(managedBone, native);
//   ... use native.m_BoneName ...
//   CleanupHumanBoneRecord(native);

#include "ScriptingAPI/Animation/Animator.h"

#include <cstdint>

namespace Nuvra
{
struct HumanBoneRecord
{
    char* m_BoneName = nullptr;
    char* m_HumanName = nullptr;
    NuvraEngine::HumanLimit m_Limit{};
};

struct SkeletonBoneRecord
{
    char* m_Name = nullptr;
    NuvraEngine::Vector3 m_Position{};
    NuvraEngine::Quaternion m_Rotation{};
    NuvraEngine::Vector3 m_Scale{};
    int32_t m_TransformModified = 0;
};

void HumanBoneToNative(const NuvraEngine::HumanBone& managed, HumanBoneRecord& native);
void CleanupHumanBoneRecord(HumanBoneRecord& native);
void SkeletonBoneToNative(const NuvraEngine::SkeletonBone& managed, SkeletonBoneRecord& native);
void CleanupSkeletonBoneRecord(SkeletonBoneRecord& native);
} // namespace Nuvra
