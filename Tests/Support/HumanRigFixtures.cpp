/*
 * Builds a human body from one fixed table of bones and rest positions, either as a loose rig or
 * as an avatar blob. BuildBody does the shared work: it drops the bones the options leave out,
 * renumbers the rest, turns body positions into offsets from the parent and gives the nodes their
 * axes. The avatar builder then replaces the node IDs with path hashes. Both rely on parents
 * standing before their children in the table, an order that dropping bones does not disturb.
 */
#include "Tests/Support/HumanRigFixtures.h"

#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
// A node of the full body: its human bone (or -1 for the root and the
// fingers), the full body's parent entry and its rest position.
struct BodyNode
{
    int32_t bone;
    int32_t parent;
    float x, y, z;
};

// Index of the first finger entry, equal to the number of fixed entries (0 to 24) in FullBody's
// table. Adding a bone to that table moves this value and the hand indices 23 and 24 as well.
constexpr int32_t kFirstFinger = 25;

// The fingers are appended after the fixed bones, all of the left hand first. BuildBody works out
// hand, finger and phalanx from the position alone, so this order is part of the contract.
std::vector<BodyNode> FullBody()
{
    std::vector<BodyNode> nodes = {
        {-1, -1, 0.0f, 0.0f, 0.0f},                 // 0 root
        {kHips, 0, 0.0f, 1.0f, 0.0f},               // 1
        {kLeftUpperLeg, 1, -0.1f, 0.95f, 0.0f},     // 2
        {kRightUpperLeg, 1, 0.1f, 0.95f, 0.0f},     // 3
        {kLeftLowerLeg, 2, -0.1f, 0.5f, 0.01f},     // 4
        {kRightLowerLeg, 3, 0.1f, 0.5f, 0.01f},     // 5
        {kLeftFoot, 4, -0.1f, 0.08f, 0.0f},         // 6
        {kRightFoot, 5, 0.1f, 0.08f, 0.0f},         // 7
        {kLeftToes, 6, -0.1f, 0.02f, 0.12f},        // 8
        {kRightToes, 7, 0.1f, 0.02f, 0.12f},        // 9
        {kSpine, 1, 0.0f, 1.1f, 0.0f},              // 10
        {kChest, 10, 0.0f, 1.25f, 0.01f},           // 11
        {kNeck, 11, 0.0f, 1.5f, 0.0f},              // 12
        {kHead, 12, 0.0f, 1.6f, 0.0f},              // 13
        {kLeftEye, 13, -0.03f, 1.67f, 0.08f},       // 14
        {kRightEye, 13, 0.03f, 1.67f, 0.08f},       // 15
        {kJaw, 13, 0.0f, 1.58f, 0.05f},             // 16
        {kLeftShoulder, 11, -0.05f, 1.45f, 0.0f},   // 17
        {kRightShoulder, 11, 0.05f, 1.45f, 0.0f},   // 18
        {kLeftUpperArm, 17, -0.17f, 1.45f, 0.0f},   // 19
        {kRightUpperArm, 18, 0.17f, 1.45f, 0.0f},   // 20
        {kLeftLowerArm, 19, -0.45f, 1.45f, -0.01f}, // 21
        {kRightLowerArm, 20, 0.45f, 1.45f, -0.01f}, // 22
        {kLeftHand, 21, -0.7f, 1.45f, 0.0f},        // 23
        {kRightHand, 22, 0.7f, 1.45f, 0.0f},        // 24
    };
    for (int32_t side = 0; side < 2; ++side)
    {
        const float sign = side == 0 ? -1.0f : 1.0f;
        const int32_t hand = side == 0 ? 23 : 24;
        for (int32_t f = 0; f < kFingerCount; ++f)
        {
            const float z = 0.04f - 0.02f * float(f);
            // Index of the finger's first phalanx: the first left finger takes entries 25, 26 and
            // 27, with parents 23, 25 and 26.
            const int32_t base = int32_t(nodes.size());
            nodes.push_back({-1, hand, sign * 0.78f, 1.45f, z});
            nodes.push_back({-1, base, sign * 0.82f, 1.45f, z});
            nodes.push_back({-1, base + 1, sign * 0.85f, 1.45f, z});
        }
    }
    return nodes;
}

float4 Tilt(int32_t i, float amount)
{
    return float4(QuaternionNormalize(MathSimd::Float4{amount * std::sin(1.3f * float(i)),
                                                       amount * std::cos(0.7f * float(i)),
                                                       amount * std::sin(2.1f * float(i) + 0.5f), 1.0f}));
}
// The body into allocator: the skeleton with its axes, the rest pose, the
// human and its hands; names receives each node's name ("" for the root).
void BuildBody(memory::Allocator& allocator, const HumanRigOptions& options, Skeleton*& skeleton, SkeletonPose*& rest,
               Human& human, Hand& leftHand, Hand& rightHand, std::vector<std::string>& names)
{
    const std::vector<BodyNode> full = FullBody();
    std::vector<bool> keep(full.size(), true);
    for (size_t i = 0; i < full.size(); ++i)
    {
        const int32_t b = full[i].bone;
        if ((b == kChest && !options.chest) || (b == kNeck && !options.neck) ||
            ((b == kLeftShoulder || b == kRightShoulder) && !options.shoulders) ||
            ((b == kLeftEye || b == kRightEye) && !options.eyes))
            keep[i] = false;
    }
    // Maps an entry of the full table to its node in the built skeleton, -1 when dropped; kept
    // maps the other way. Without the chest (entry 11), the neck (entry 12) becomes node 11.
    std::vector<int32_t> nodeOf(full.size(), -1);
    std::vector<size_t> kept;
    for (size_t i = 0; i < full.size(); ++i)
        if (keep[i])
        {
            nodeOf[i] = int32_t(kept.size());
            kept.push_back(i);
        }
    const uint32_t count = uint32_t(kept.size());
    // Two axes fewer than nodes, because the root and the hips have none; neither of them can be
    // left out.
    skeleton = CreateSkeleton(count, count - 2, allocator);
    rest = CreateSkeletonPose(*skeleton, allocator);
    HumanInit(human);
    HandInit(leftHand);
    HandInit(rightHand);

    const float k = options.proportion;
    for (uint32_t n = 0; n < count; ++n)
    {
        const BodyNode& node = full[kept[n]];
        int32_t parent = node.parent;
        // Climbs past dropped bones to the nearest kept ancestor. Without chest and shoulders, the
        // left upper arm goes from entry 17 to 11 and stops at 10, the spine. The root is never
        // dropped, so the climb ends there at the latest.
        while (parent >= 0 && !keep[size_t(parent)])
            parent = full[size_t(parent)].parent;
        skeleton->m_Node[n].m_ParentId = parent >= 0 ? nodeOf[size_t(parent)] : -1;
        // The ID follows the full table and not the node number, so a bone keeps it whatever else
        // is left out: the neck is 1012 with or without a chest.
        skeleton->m_ID.Get()[n] = 1000u + uint32_t(kept[n]);
        const BodyNode origin = parent >= 0 ? full[size_t(parent)] : BodyNode{-1, -1, 0.0f, 0.0f, 0.0f};
        // Measured from the ancestor actually used, so the bone stays at the same place in the
        // body. At proportion 1 the neck lies 0.25 above the chest, or 0.4 above the spine when
        // the chest is gone.
        rest->m_X[n].t = float4(k * (node.x - origin.x), k * (node.y - origin.y), k * (node.z - origin.z), 0.0f);
        if (node.bone >= 0)
            human.m_HumanBoneIndex[size_t(node.bone)] = int32_t(n);
        if (node.bone >= 0)
            names.push_back(GetBoneName(node.bone));
        else if (kept[n] >= size_t(kFirstFinger))
        {
            // Counts finger nodes from 0 over both hands. With three phalanxes a finger, number 4
            // is finger 4 / 3 = 1 and phalanx 4 % 3 + 1 = 2 of the left hand.
            const size_t finger = kept[n] - size_t(kFirstFinger);
            names.push_back(std::string(finger < size_t(kHandBoneCount) ? "Left" : "Right") +
                            GetFingerName(int32_t((finger % size_t(kHandBoneCount)) / size_t(kPhalanxCount))) +
                            std::to_string(finger % size_t(kPhalanxCount) + 1));
        }
        else
            names.push_back("");
        if (kept[n] >= size_t(kFirstFinger))
        {
            const size_t finger = kept[n] - size_t(kFirstFinger);
            Hand& hand = finger < size_t(kHandBoneCount) ? leftHand : rightHand;
            hand.m_HandBoneIndex[finger % size_t(kHandBoneCount)] = int32_t(n);
        }
    }
    // Axes for every node but the root (node 0) and the hips (node 1).
    uint32_t axesUsed = 0;
    for (uint32_t n = 2; n < count; ++n)
    {
        Axes& axes = skeleton->m_AxesArray[axesUsed];
        skeleton->m_Node[n].m_AxesId = int32_t(axesUsed++);
        axes.m_Type = 1;
        // Used as it stands by nodes without a child, such as the fingertips; the child search
        // below replaces it for the others.
        axes.m_Length = 0.05f * k;
        float4 align(0.0f, 0.0f, 0.0f, 1.0f);
        // Children come later than their parent, so searching from n + 1 is enough, and the break
        // keeps the first one. Which child that is depends on the options: the head points to the
        // left eye, or to the jaw when the eyes are left out.
        for (uint32_t c = n + 1; c < count; ++c)
            if (skeleton->m_Node[c].m_ParentId == int32_t(n))
            {
                const float4& t = rest->m_X[c].t;
                // The offset already carries the proportion, so the length is not scaled again.
                axes.m_Length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
                align = ShortestArc(float4(1.0f, 0.0f, 0.0f, 0.0f), t);
                break;
            }
        // The twist axis (x of the post rotation) runs along the bone to its
        // first child, rolled about itself; the pre rotation adds a tilt so
        // that zero muscles are not the identity.
        const float roll = options.tiltedAxes ? 0.1f * float(n % 9) : 0.0f;
        // The roll is the right-hand factor, so it turns about x before the alignment and leaves
        // the bone's direction alone. Node 12 rolls by 0.1 * (12 % 9) = 0.3 radians.
        axes.m_PostQ = float4(QuaternionNormalize(QuaternionMultiply(
            align.Get(), MathSimd::Float4{std::sin(roll * 0.5f), 0.0f, 0.0f, std::cos(roll * 0.5f)})));
        axes.m_PreQ = options.tiltedAxes
                          ? float4(QuaternionNormalize(QuaternionMultiply(axes.m_PostQ.Get(), Tilt(int32_t(n), 0.15f).Get())))
                          : axes.m_PostQ;
        // Limits differ by node and by side, which shows up mixed axes or swapped signs. Node 9
        // has a spread of 0.7, giving -0.7, -0.63, -0.77 up to 0.77, 0.7, 0.56; zero lies inside
        // every range.
        const float spread = 0.6f + 0.05f * float(n % 7);
        axes.m_Limit.m_Min = float4(-spread, -spread * 0.9f, -spread * 1.1f, 0.0f);
        axes.m_Limit.m_Max = float4(spread * 1.1f, spread, spread * 0.8f, 0.0f);
    }
    human.m_Skeleton.Set(skeleton);
    human.m_SkeletonPose.Set(rest);
    // The human refers to the caller's hands, so they must live as long as it does.
    human.m_LeftHand.Set(&leftHand);
    human.m_RightHand.Set(&rightHand);
    human.m_HasLeftHand = true;
    human.m_HasRightHand = true;
    human.m_Scale = k;
}
} // namespace

HumanRig::HumanRig(const HumanRigOptions& options)
{
    std::vector<std::string> names;
    BuildBody(allocator, options, skeleton, rest, human, leftHand, rightHand, names);
    // These three poses are only allocated here; a test fills them before reading them.
    local = CreateSkeletonPose(*skeleton, allocator);
    global = CreateSkeletonPose(*skeleton, allocator);
    scratch = CreateSkeletonPose(*skeleton, allocator);
}

AvatarConstant* BuildHumanoidAvatar(memory::Allocator& allocator, TOSVector& tos, const HumanRigOptions& options)
{
    Skeleton* skeleton = nullptr;
    SkeletonPose* rest = nullptr;
    Human* human = NewBlobRecord<Human>(allocator);
    Hand* leftHand = NewBlobRecord<Hand>(allocator);
    Hand* rightHand = NewBlobRecord<Hand>(allocator);
    std::vector<std::string> names;
    BuildBody(allocator, options, skeleton, rest, *human, *leftHand, *rightHand, names);
    human->m_LeftHand.Set(leftHand);
    human->m_RightHand.Set(rightHand);
    // Node IDs become the path hashes of the names below the root, so that a
    // transform hierarchy of the same names binds to them.
    std::vector<std::string> paths(skeleton->m_NodeCount);
    auto* nameIDs = static_cast<uint32_t*>(allocator.Allocate(skeleton->m_NodeCount * sizeof(uint32_t), 4));
    for (uint32_t n = 0; n < skeleton->m_NodeCount; ++n)
    {
        const int32_t parent = skeleton->m_Node[n].m_ParentId;
        // The parent's path is already complete because parents come first. The root's path is
        // empty and adds no slash, which gives "Hips" and then "Hips/LeftUpperLeg".
        if (parent >= 0)
            paths[n] = paths[size_t(parent)].empty() ? names[n] : paths[size_t(parent)] + "/" + names[n];
        // Replaces the 1000-based ID that BuildBody wrote.
        skeleton->m_ID.Get()[n] = PathHashFromState(AppendPathHash(kEmptyPathState, paths[n].c_str()));
        tos[skeleton->m_ID.Get()[n]] = paths[n].c_str();
        nameIDs[n] = NameHash(names[n].c_str());
        tos[nameIDs[n]] = names[n].c_str();
    }
    // The avatar's skeleton is the human's own, so every human node maps to
    // the avatar node of the same index.
    SkeletonPose* defaults = CreateSkeletonPose(*skeleton, allocator);
    // A copy of its own, so the default pose starts equal to the rest pose without sharing its
    // storage.
    SkeletonPoseCopy(*rest, *defaults);
    AvatarConstant* constant =
        CreateAvatarConstant(skeleton, rest, defaults, human, nullptr, -1, xform(), allocator);
    constant->m_SkeletonNameIDArray.m_Count = skeleton->m_NodeCount;
    constant->m_SkeletonNameIDArray.m_Data.Set(nameIDs);
    return constant;
}
} // namespace Nuvra::Motivo::Testing
