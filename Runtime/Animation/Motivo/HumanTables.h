#pragma once
// The human body plan every humanoid record is numbered by: 24 human bones,
// 52 body muscles, five fingers of three phalanges with four finger values
// each, and the seven bones that may carry translation values. The names
// are the ones curve bindings and name tables are built from.
//
//   GetBoneName(kChest);        // "Chest"
//   GetMuscleName(51);          // "Right Hand In-Out"
//   GetTDoFBone(3);             // kLeftUpperLeg
//
// The name look-ups do not check their argument: callers stay within the
// ranges below.

#include <cstdint>

namespace Nuvra::Motivo
{
enum HumanBone : int32_t
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kLastHumanBone
};

constexpr int32_t kHumanBoneCount = kLastHumanBone; // 24
constexpr int32_t kMuscleCount = 52;
constexpr int32_t kFingerCount = 5;
constexpr int32_t kPhalanxCount = 3;
constexpr int32_t kHandBoneCount = kFingerCount * kPhalanxCount; // 15: finger * 3 + phalanx
constexpr int32_t kFingerValueCount = 4;
constexpr int32_t kHandDoFCount = kFingerCount * kFingerValueCount; // 20: finger * 4 + value
constexpr int32_t kTDoFCount = 7;
// Columns of the bone-to-muscle map.
constexpr int32_t kBoneMuscleColumns = 3;

// Every body-plan name in one table: fingers, phalanges, finger values,
// bones, then muscles (these first entries of each kind).
constexpr int32_t kFingerNameStart = 0;
constexpr int32_t kPhalanxNameStart = kFingerNameStart + kFingerCount;
constexpr int32_t kFingerValueNameStart = kPhalanxNameStart + kPhalanxCount;
constexpr int32_t kBoneNameStart = kFingerValueNameStart + kFingerValueCount;
constexpr int32_t kMuscleNameStart = kBoneNameStart + kHumanBoneCount;
constexpr int32_t kBodyPlanNameCount = kMuscleNameStart + kMuscleCount; // 88
extern const char* const kBodyPlanNames[kBodyPlanNameCount];

// For each bone its muscles in the columns k0, k1, k2; -1 for none.
extern const int32_t kBoneMuscleMap[kHumanBoneCount][kBoneMuscleColumns];
// The default share of the body mass of each bone, before normalising.
extern const float kHumanBoneMassDefaults[kHumanBoneCount];
// Their sum: dividing by it makes the default masses add up to 1.
constexpr float kHumanBoneMassSum = 82.5f;

const char* GetFingerName(int32_t finger);
const char* GetPhalanxName(int32_t phalanx);
const char* GetFingerValueName(int32_t value);
// The same look-up under the name the pose code uses.
inline const char* GetFingerDoFName(int32_t value)
{
    return GetFingerValueName(value);
}
const char* GetBoneName(int32_t bone);
const char* GetMuscleName(int32_t muscle);
// The human bone of translation entry index (0-6); -1 for any other index.
int32_t GetTDoFBone(int32_t index);
} // namespace Nuvra::Motivo
