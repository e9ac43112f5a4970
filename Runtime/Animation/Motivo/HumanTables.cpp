/*
 * Holds the constant tables of the humanoid body plan: names, the muscles of each bone, default
 * masses and the bones with translation values. All names sit in one flat array cut into sections,
 * and each name getter adds its section's start to a local index. Bone order is shared by the bone
 * names, the muscle map rows and the masses, so a change to it must be made in all three.
 */
#include "Runtime/Animation/Motivo/HumanTables.h"

namespace Nuvra::Motivo
{
// Sections hold 5 fingers, 3 phalanges, 4 finger values, 24 bones and 52 muscles, so Hips is entry
// 12 and the first muscle entry 36. Curve names are assembled from these strings and hashed into
// ids, so rewording a bone or muscle also changes the ids of its curves.
const char* const kBodyPlanNames[kBodyPlanNameCount] = {
    // Fingers.
    "Thumb", "Index", "Middle", "Ring", "Little",
    // Phalanges.
    "Proximal", "Intermediate", "Distal",
    // Finger values.
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    // Bones.
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    // Muscles.
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
    "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out",
    "Right Eye Down-Up", "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out", "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down",
    "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up", "Left Arm Front-Back",
    "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out", "Left Hand Down-Up",
    "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up",
    "Right Arm Front-Back", "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out",
    "Right Hand Down-Up", "Right Hand In-Out",
};

// Row is the bone, entries are muscle indices, -1 means no muscle in that column. LeftLowerLeg has
// 21 (Left Lower Leg Stretch) and 22 (Left Lower Leg Twist In-Out) with a gap between. Each muscle
// from 0 to 51 appears exactly once, and the upper and lower arms and legs keep their twist in the
// last column.
const int32_t kBoneMuscleMap[kHumanBoneCount][kBoneMuscleColumns] = {
    {-1, -1, -1}, // Hips
    {18, 19, 20}, // LeftUpperLeg
    {26, 27, 28}, // RightUpperLeg
    {21, -1, 22}, // LeftLowerLeg
    {29, -1, 30}, // RightLowerLeg
    {23, 24, -1}, // LeftFoot
    {31, 32, -1}, // RightFoot
    {0, 1, 2},    // Spine
    {3, 4, 5},    // Chest
    {6, 7, 8},    // Neck
    {9, 10, 11},  // Head
    {-1, 34, 35}, // LeftShoulder
    {-1, 43, 44}, // RightShoulder
    {36, 37, 38}, // LeftUpperArm
    {45, 46, 47}, // RightUpperArm
    {39, -1, 40}, // LeftLowerArm
    {48, -1, 49}, // RightLowerArm
    {41, 42, -1}, // LeftHand
    {50, 51, -1}, // RightHand
    {25, -1, -1}, // LeftToes
    {33, -1, -1}, // RightToes
    {-1, 12, 13}, // LeftEye
    {-1, 14, 15}, // RightEye
    {-1, 16, 17}, // Jaw
};

// Left and right bones weigh the same, the eyes and jaw nothing; the entries add up to 82.5.
const float kHumanBoneMassDefaults[kHumanBoneCount] = {
    12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f, 24.0f, 1.0f, 4.0f, 0.5f,
    0.5f,  2.0f,  2.0f,  1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f,  0.0f, 0.0f, 0.0f,
};

namespace
{
// The bones of the seven translation entries, in entry order.
const int32_t kTDoFBones[kTDoFCount] = {kSpine, kChest, kNeck, kLeftUpperLeg, kRightUpperLeg, kLeftShoulder,
                                        kRightShoulder};
} // namespace

// Expects 0 to 4; the index is relative to the section, so 5 would already name the first phalanx.
const char* GetFingerName(int32_t finger)
{
    return kBodyPlanNames[kFingerNameStart + finger];
}

const char* GetPhalanxName(int32_t phalanx)
{
    return kBodyPlanNames[kPhalanxNameStart + phalanx];
}

const char* GetFingerValueName(int32_t value)
{
    return kBodyPlanNames[kFingerValueNameStart + value];
}

const char* GetBoneName(int32_t bone)
{
    return kBodyPlanNames[kBoneNameStart + bone];
}

const char* GetMuscleName(int32_t muscle)
{
    return kBodyPlanNames[kMuscleNameStart + muscle];
}

// Unlike the name getters this one checks its range; the -1 it may answer is no valid argument for
// GetBoneName.
int32_t GetTDoFBone(int32_t index)
{
    return index >= 0 && index < kTDoFCount ? kTDoFBones[index] : -1;
}
} // namespace Nuvra::Motivo
