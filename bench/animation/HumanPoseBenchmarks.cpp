// Humanoid kernel costs:
// - a mixer of four human poses (clear, four weighted accumulations, the
//   completion) followed by an override and an additive layer under masks,
//   against the same arithmetic written as plain loops over flat float
//   arrays;
// - the muscle-to-rotation conversion over the 23 human bones and 30 finger
//   bones of a generated human, against the same formulas with the library
//   sinf, cosf and tanf (the largest angle between the two results is
//   reported beside it as max_angle);
// - one humanoid clip evaluation of 148 dense human curves with loop blend
//   and height from feet (no reference: its cost alone).

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/Human/HumanClipEvaluation.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseBlending.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Serialize/BlobAllocator.h"
#include "bench/Support/RatioReporter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Motivo;

// -1 .. 1, deterministic.
float Wobble(uint32_t i)
{
    // The factor keeps results strictly inside the range, so a generated muscle does not reach its
    // limit.
    return std::sin(float(i) * 12.9898f) * 0.999f;
}

float4 UnitRotation(uint32_t i)
{
    // The constant w of 1.5 keeps the length at 1.5 or more, so the divisions below cannot meet
    // zero.
    const float4 q(Wobble(i), Wobble(i + 1), Wobble(i + 2), 1.5f);
    const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return float4(q.x / l, q.y / l, q.z / l, q.w / l);
}

HumanPose MakePose(uint32_t seed)
{
    HumanPose pose;
    // Seeds are 1000 indices apart and a pose uses far fewer, so poses with different seeds draw
    // from separate stretches of Wobble.
    uint32_t n = seed * 1000;
    // n is captured by reference: each transform moves it on by 7, and the loops below continue
    // from there. The scale is not assigned here.
    const auto x = [&n]
    {
        xform r;
        r.t = float4(Wobble(n), Wobble(n + 1), Wobble(n + 2), 0.0f);
        r.q = UnitRotation(n + 3);
        n += 7;
        return r;
    };
    pose.m_RootX = x();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = x();
    for (float& v : pose.m_DoFArray)
        v = Wobble(n++);
    for (float& v : pose.m_LeftHandPose.m_DoFArray)
        v = Wobble(n++);
    for (float& v : pose.m_RightHandPose.m_DoFArray)
        v = Wobble(n++);
    for (float4& v : pose.m_TDoFArray)
    {
        v = float4(Wobble(n), Wobble(n + 1), Wobble(n + 2), 0.0f);
        n += 3;
    }
    return pose;
}

// The layer masks: the upper body's muscles with the root (override), the
// arms, fingers and no root (additive).
const HumanPoseMask kOverrideMask{0xFFFFFFFFu, 0x00000003u, 0u};
// Read through Bit, ValueBit and TransformBit, the second word's bits 4 to 26 are pose bits 36 to
// 58: muscles 35 to 51, the four goals and both hands. The override mask covers bits 0 to 33,
// which are the root and muscles 0 to 32. Neither reaches the translation values, whose bits start
// at 59.
const HumanPoseMask kAdditiveMask{0u, 0x07FFFFF0u, 0u};

// Both mix benchmarks build this from the same seeds, so they work on equal inputs. The inputs are
// read and m_Out is rewritten in each iteration.
struct MixFixture
{
    HumanPose m_Inputs[4] = {MakePose(1), MakePose(2), MakePose(3), MakePose(4)};
    HumanPose m_Layer = MakePose(5);
    HumanPose m_Additive = MakePose(6);
    HumanPose m_Out;
};

void HumanPoseMix_Motivo(benchmark::State& state)
{
    MixFixture f;
    // The weights add up to 1, so the sums of translations and muscles are already averages;
    // HumanPoseMix_FlatLoop relies on this by normalising just the rotations.
    const float weights[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (auto _ : state)
    {
        // Accumulation adds to what m_Out holds, so without the clear each iteration would pile
        // onto the one before. The completion has to follow the last accumulation and come before
        // the layers, which expect a finished pose.
        HumanPoseClear(f.m_Out);
        for (int i = 0; i < 4; ++i)
            HumanPoseAccumulate(f.m_Out, f.m_Inputs[i], weights[i]);
        HumanPoseBlendComplete(f.m_Out, 1.0f);
        HumanPoseLayerOverride(f.m_Out, f.m_Layer, kOverrideMask, 0.6f);
        HumanPoseLayerAdditive(f.m_Out, f.m_Additive, kAdditiveMask, 0.5f);
        // Passing the address and then clobbering memory forces the whole pose to be written in
        // every iteration.
        benchmark::DoNotOptimize(&f.m_Out);
        benchmark::ClobberMemory();
    }
}

// The reference pose layout: five transforms of 12 floats (t, q, s), then
// 52 muscles, 40 finger values and 28 translation floats.
constexpr int kFlatTransforms = 5;
constexpr int kFlatValues = 52 + 40 + 28;
struct FlatPose
{
    float m_X[kFlatTransforms][12];
    float m_Values[kFlatValues];
};

FlatPose Flatten(const HumanPose& pose)
{
    FlatPose flat;
    const xform* xs[kFlatTransforms] = {&pose.m_RootX, &pose.m_GoalArray[0].m_X, &pose.m_GoalArray[1].m_X,
                                        &pose.m_GoalArray[2].m_X, &pose.m_GoalArray[3].m_X};
    // This takes an xform to be t, q and s in sequence, four floats each with no gap. Rotations
    // therefore start at index 4 and scales at index 8 throughout the flat code.
    for (int i = 0; i < kFlatTransforms; ++i)
        std::memcpy(flat.m_X[i], xs[i], sizeof(flat.m_X[i]));
    std::memcpy(flat.m_Values, pose.m_DoFArray.data(), 52 * sizeof(float));
    std::memcpy(flat.m_Values + 52, pose.m_LeftHandPose.m_DoFArray.data(), 20 * sizeof(float));
    std::memcpy(flat.m_Values + 72, pose.m_RightHandPose.m_DoFArray.data(), 20 * sizeof(float));
    // Seven translations of four floats start at 52 + 20 + 20 = 92 and end at 120, which is
    // kFlatValues.
    for (int k = 0; k < 7; ++k)
        std::memcpy(flat.m_Values + 92 + 4 * k, &pose.m_TDoFArray[size_t(k)], 4 * sizeof(float));
    return flat;
}

// A quaternion of zero length becomes the identity (0, 0, 0, 1) instead of dividing by zero.
void NormalizeQ(float* q)
{
    const float l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const float r = l > 0.0f ? 1.0f / l : 0.0f;
    for (int c = 0; c < 4; ++c)
        q[c] *= r;
    if (r == 0.0f)
        q[3] = 1.0f;
}

// The product a * b, with w stored last; as a rotation it applies b first and then a. out must be
// a different array from a and b, since they are still read after out[0] is written.
void MulQ(const float* a, const float* b, float* out)
{
    out[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
    out[1] = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
    out[2] = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
    out[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
}

// Computes v + w * t + q x t with t = 2 * (q x v), which needs a unit quaternion. A quarter turn
// about z, (0, 0, 0.7071, 0.7071), takes (1, 0, 0) by way of t = (0, 1.4142, 0) to (0, 1, 0). out
// must not overlap v or q.
void RotateV(const float* q, const float* v, float* out)
{
    const float tx = 2.0f * (q[1] * v[2] - q[2] * v[1]);
    const float ty = 2.0f * (q[2] * v[0] - q[0] * v[2]);
    const float tz = 2.0f * (q[0] * v[1] - q[1] * v[0]);
    out[0] = v[0] + q[3] * tx + (q[1] * tz - q[2] * ty);
    out[1] = v[1] + q[3] * ty + (q[2] * tx - q[0] * tz);
    out[2] = v[2] + q[3] * tz + (q[0] * ty - q[1] * tx);
}

bool Bit(const HumanPoseMask& mask, int bit)
{
    // Bit 36 is bit 4 of word1. Valid bits run from 0 to 95.
    const uint32_t word = bit < 32 ? mask.word0 : bit < 64 ? mask.word1 : mask.word2;
    return ((word >> (bit % 32)) & 1u) != 0;
}

// Bit of flat value v and of flat transform x.
int ValueBit(int v)
{
    // Each muscle has its own bit, 1 to 52, while all 20 values of a hand share one. Each group of
    // four translation floats shares one too: value 95 gives bit 59, 96 gives 60 and the last,
    // 119, gives 65.
    return v < 52 ? 1 + v : v < 72 ? 57 : v < 92 ? 58 : 59 + (v - 92) / 4;
}
int TransformBit(int x)
{
    // The root is bit 0 and the four goals are bits 53 to 56, between the muscles and the hands.
    return x == 0 ? 0 : 52 + x;
}

void HumanPoseMix_FlatLoop(benchmark::State& state)
{
    MixFixture f;
    FlatPose inputs[4];
    // Flattening happens ahead of the timed loop, so only the arithmetic is measured.
    for (int i = 0; i < 4; ++i)
        inputs[i] = Flatten(f.m_Inputs[i]);
    const FlatPose layer = Flatten(f.m_Layer);
    const FlatPose additive = Flatten(f.m_Additive);
    const float weights[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    FlatPose out;
    for (auto _ : state)
    {
        for (auto& x : out.m_X)
        {
            // Translation and rotation start at zero because they are summed; scale starts at one
            // because the accumulation leaves it alone, and just the override changes it.
            std::fill(x, x + 8, 0.0f);
            std::fill(x + 8, x + 12, 1.0f);
        }
        std::fill(out.m_Values, out.m_Values + kFlatValues, 0.0f);
        for (int i = 0; i < 4; ++i)
        {
            const float w = weights[i];
            for (int x = 0; x < kFlatTransforms; ++x)
            {
                float* o = out.m_X[x];
                const float* a = inputs[i].m_X[x];
                const float dot = o[4] * a[4] + o[5] * a[5] + o[6] * a[6] + o[7] * a[7];
                // q and -q are the same rotation, so a pose on the opposite side is subtracted;
                // otherwise the two would partly cancel. For the first pose the sum is still zero,
                // the dot product is 0 and the weight stays positive.
                const float sign = dot < 0.0f ? -w : w;
                for (int c = 0; c < 4; ++c)
                {
                    o[c] += w * a[c];
                    o[4 + c] += sign * a[4 + c];
                }
            }
            for (int v = 0; v < kFlatValues; ++v)
                out.m_Values[v] += w * inputs[i].m_Values[v];
        }
        for (auto& x : out.m_X)
            NormalizeQ(x + 4);
        // Override.
        const float ow = 0.6f;
        for (int x = 0; x < kFlatTransforms; ++x)
        {
            // With this mask just the root passes.
            if (!Bit(kOverrideMask, TransformBit(x)))
                continue;
            float* o = out.m_X[x];
            const float* l = layer.m_X[x];
            const float dot = o[4] * l[4] + o[5] * l[5] + o[6] * l[6] + o[7] * l[7];
            // Flipping the layer's rotation where needed makes the blend take the shorter way
            // round. Blending the components shortens the quaternion, hence the normalisation
            // after the loop.
            const float sign = dot < 0.0f ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c)
            {
                o[c] += ow * (l[c] - o[c]);
                o[8 + c] += ow * (l[8 + c] - o[8 + c]);
                o[4 + c] += ow * (sign * l[4 + c] - o[4 + c]);
            }
            NormalizeQ(o + 4);
        }
        for (int v = 0; v < kFlatValues; ++v)
        {
            if (Bit(kOverrideMask, ValueBit(v)))
                out.m_Values[v] = (1.0f - ow) * out.m_Values[v] + ow * layer.m_Values[v];
        }
        // Additive.
        const float aw = 0.5f;
        for (int x = 0; x < kFlatTransforms; ++x)
        {
            if (!Bit(kAdditiveMask, TransformBit(x)))
                continue;
            float* o = out.m_X[x];
            const float* l = additive.m_X[x];
            // The offset is weighted, scaled by the pose's own scale and turned by its own
            // rotation, so it counts in the local space of the transform. This has to use the
            // rotation from before the additive turn is written back.
            const float scaled[3] = {aw * l[0] * o[8], aw * l[1] * o[9], aw * l[2] * o[10]};
            float turned[3];
            RotateV(o + 4, scaled, turned);
            for (int c = 0; c < 3; ++c)
                o[c] += turned[c];
            // Weighting x, y and z but not w, then normalising, gives a part of the rotation
            // without trigonometry. Weight 0 gives no turn and weight 1 the full one. In between
            // it is not proportional: at 0.5 a 90 degree turn has tan(half) = 0.5, which is about
            // 53 degrees.
            float weighted[4] = {aw * l[4], aw * l[5], aw * l[6], l[7]};
            NormalizeQ(weighted);
            float q[4];
            // The additive turn is on the right, so it applies in local space. The product goes to
            // a temporary because MulQ cannot write over its own input.
            MulQ(o + 4, weighted, q);
            NormalizeQ(q);
            std::memcpy(o + 4, q, sizeof(q));
        }
        for (int v = 0; v < kFlatValues; ++v)
        {
            if (Bit(kAdditiveMask, ValueBit(v)))
                out.m_Values[v] += aw * additive.m_Values[v];
        }
        benchmark::DoNotOptimize(&out);
        benchmark::ClobberMemory();
    }
}

// A generated human: 23 bones and 30 finger bones, each with its own axes
// (plain, 1, 2 and 3 in turn, limits and signs varied).
constexpr uint32_t kBoneCount = 53;

struct HumanFixture
{
    HumanFixture()
    {
        m_Skeleton = CreateSkeleton(kBoneCount, kBoneCount, m_Allocator);
        for (uint32_t i = 0; i < kBoneCount; ++i)
        {
            // The bones form a single chain: bone 0 has parent -1 and each other bone hangs from
            // the one before it.
            m_Skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
            // Bone i uses axes entry i. The library version and the comparison index the axes
            // directly by bone, so this must hold.
            m_Skeleton->m_Node[i].m_AxesId = int32_t(i);
            Axes& axes = m_Skeleton->m_AxesArray[i];
            // Types 0 to 3 take turns, which over 53 bones gives 14 of type 0 and 13 of each other
            // type.
            axes.m_Type = i % 4;
            axes.m_PreQ = UnitRotation(3 * i);
            axes.m_PostQ = UnitRotation(3 * i + 100);
            axes.m_Sgn = float4(i % 2 ? -1.0f : 1.0f, 1.0f, i % 5 ? 1.0f : -1.0f, 1.0f);
            // All minimums are negative and all maximums positive, so with this human
            // LibrarySetDoF scales by the limit and does not enter its zero or wrong-sided cases.
            // The widest limit is y on the last bone, 1.2 + 0.52 = 1.72 radians.
            axes.m_Limit.m_Min = float4(-0.6f - 0.01f * float(i), -1.0f, -0.4f, 0.0f);
            axes.m_Limit.m_Max = float4(0.7f, 1.2f + 0.01f * float(i), 0.5f, 0.0f);
        }
        m_Pose = CreateSkeletonPose(*m_Skeleton, m_Allocator);
        for (uint32_t i = 0; i < kBoneCount; ++i)
            m_Muscles.push_back(float4(Wobble(7 * i), Wobble(7 * i + 1), Wobble(7 * i + 2), 0.0f));
    }
    // Skeleton and pose are allocated from here, so the two pointers below are valid as long as
    // the fixture is.
    memory::ChainedAllocator m_Allocator;
    Skeleton* m_Skeleton = nullptr;
    SkeletonPose* m_Pose = nullptr;
    std::vector<float4> m_Muscles;
};

HumanFixture& GetHuman()
{
    // One human is shared by both SetDoF benchmarks. Each overwrites the rotations of m_Pose,
    // while axes and muscles stay as built, so the order in which they run does not matter.
    static HumanFixture fixture;
    return fixture;
}

// The conversion of one bone with the library's trigonometry.
float4 LibrarySetDoF(const Axes& axes, const float4& m)
{
    float v[4];
    // Type 3 takes the three values as angles in radians, with no limits or signs, and turns about
    // x, then y, then z. The result has unit length by construction, so this branch does not
    // normalise.
    if (axes.m_Type == 3)
    {
        const float sx = sinf(0.5f * m.x), cx = cosf(0.5f * m.x);
        const float sy = sinf(0.5f * m.y), cy = cosf(0.5f * m.y);
        const float sz = sinf(0.5f * m.z), cz = cosf(0.5f * m.z);
        v[0] = cy * cz * sx - sy * cx * sz;
        v[1] = cy * sx * sz + sy * cx * cz;
        v[2] = cy * cx * sz - sy * cz * sx;
        v[3] = cy * cx * cz + sy * sx * sz;
    }
    else
    {
        float t[3];
        const float ms[3] = {m.x, m.y, m.z};
        const float mins[3] = {axes.m_Limit.m_Min.x, axes.m_Limit.m_Min.y, axes.m_Limit.m_Min.z};
        const float maxs[3] = {axes.m_Limit.m_Max.x, axes.m_Limit.m_Max.y, axes.m_Limit.m_Max.z};
        const float sgn[3] = {axes.m_Sgn.x, axes.m_Sgn.y, axes.m_Sgn.z};
        for (int a = 0; a < 3; ++a)
        {
            // A muscle value is a share of the limit on its side: -0.5 with a minimum of -0.6
            // gives -0.3, and 0.5 with a maximum of 0.7 gives 0.35. A limit of zero locks the axis
            // on that side, and a limit of the wrong sign lets the value through unscaled.
            float angle = ms[a] < 0.0f ? (mins[a] < 0.0f   ? ms[a] * -mins[a]
                                          : mins[a] > 0.0f ? ms[a]
                                                           : 0.0f)
                                       : (maxs[a] > 0.0f   ? ms[a] * maxs[a]
                                          : maxs[a] < 0.0f ? ms[a]
                                                           : 0.0f);
            const float shifted = std::fabs(angle) + 3.1415927f;
            // The size of the angle is wrapped into -pi to pi and its sign put back on the next
            // line: 4 becomes 7.1416 - 6.2832 - 3.1416 = -2.2832, the same rotation as 4.
            const float wrapped = (shifted - 6.2831855f * std::trunc(shifted / 6.2831855f)) - 3.1415927f;
            angle = angle > 0.0f ? wrapped : angle < 0.0f ? -wrapped : 0.0f;
            // The bounds lie just below pi / 2, where the tangent would run off to infinity.
            const float half = std::clamp(angle * 0.5f, -1.5707954f, 1.5707954f);
            const float tangent = tanf(half);
            t[a] = sgn[a] < 0.0f ? -tangent : tangent;
        }
        // With w = 1, half-angle tangents describe the rotation up to its length: (t, 0, 0, 1)
        // normalises to (sin, 0, 0, cos) of the half angle.
        v[0] = t[0];
        v[1] = t[1];
        v[2] = t[2];
        v[3] = 1.0f;
        // The cross terms come from multiplying the x turn with the joint y and z turn. Type 1
        // applies x first and type 2 applies it last, which flips their signs; type 0 has none.
        if (axes.m_Type == 1)
        {
            v[1] = t[1] + t[0] * t[2];
            v[2] = t[2] - t[0] * t[1];
        }
        else if (axes.m_Type == 2)
        {
            v[1] = t[1] - t[0] * t[2];
            v[2] = t[2] + t[0] * t[1];
        }
        NormalizeQ(v);
    }
    const float pre[4] = {axes.m_PreQ.x, axes.m_PreQ.y, axes.m_PreQ.z, axes.m_PreQ.w};
    // The conjugate is the inverse for a unit quaternion, and UnitRotation supplies those. The
    // muscle rotation thus sits between the pre-rotation and the inverse of the post-rotation.
    const float postConj[4] = {-axes.m_PostQ.x, -axes.m_PostQ.y, -axes.m_PostQ.z, axes.m_PostQ.w};
    float a[4], r[4];
    MulQ(pre, v, a);
    MulQ(a, postConj, r);
    NormalizeQ(r);
    return float4(r[0], r[1], r[2], r[3]);
}

void SetDoF_Motivo(benchmark::State& state)
{
    HumanFixture& h = GetHuman();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kBoneCount; ++i)
            SkeletonSetDoF(*h.m_Skeleton, *h.m_Pose, h.m_Muscles[i], int32_t(i));
        benchmark::DoNotOptimize(h.m_Pose->m_X.data());
        benchmark::ClobberMemory();
    }
    // The largest angle between the polynomial and the library results.
    float largest = 0.0f;
    // The comparison runs after the timed loop, so it adds nothing to the reported time.
    for (uint32_t i = 0; i < kBoneCount; ++i)
    {
        SkeletonSetDoF(*h.m_Skeleton, *h.m_Pose, h.m_Muscles[i], int32_t(i));
        const float4 a = h.m_Pose->m_X[i].q;
        const float4 b = LibrarySetDoF(h.m_Skeleton->m_AxesArray[i], h.m_Muscles[i]);
        // The absolute value treats q and -q as equal. The cap at 1 matters because rounding can
        // push the product slightly above it, where acos returns NaN. In single precision the
        // first step below 1 already gives about 0.0007 radians, so max_angle is either zero or at
        // least about that size.
        const float dot = std::fmin(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
        largest = std::fmax(largest, 2.0f * std::acos(dot));
    }
    state.counters["max_angle"] = largest;
    // An item is one bone, so the rate is bones per second in both SetDoF benchmarks.
    state.SetItemsProcessed(state.iterations() * kBoneCount);
}

void SetDoF_LibraryTrig(benchmark::State& state)
{
    HumanFixture& h = GetHuman();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kBoneCount; ++i)
            h.m_Pose->m_X[i].q = LibrarySetDoF(h.m_Skeleton->m_AxesArray[i], h.m_Muscles[i]);
        benchmark::DoNotOptimize(h.m_Pose->m_X.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBoneCount);
}

// A humanoid clip of every human curve but the motion, 30 dense frames.
struct ClipFixture
{
    ClipFixture()
    {
        constant = NewBlobRecord<ClipMuscleConstant>(allocator);
        Clip* clip = NewBlobRecord<Clip>(allocator);
        constant->m_Clip.Set(clip);
        constexpr uint32_t kCurves = kHumanCurveCount - kRootCurveStart;
        constexpr uint32_t kFrames = 30;
        clip->m_DenseClip.m_FrameCount = int32_t(kFrames);
        clip->m_DenseClip.m_CurveCount = kCurves;
        clip->m_DenseClip.m_SampleRate = 30.0f;
        AllocateBlobArray(clip->m_DenseClip.m_SampleArray.m_Count, clip->m_DenseClip.m_SampleArray.m_Data,
                          kFrames * kCurves, &allocator);
        for (uint32_t i = 0; i < kFrames * kCurves; ++i)
            clip->m_DenseClip.m_SampleArray[i] = Wobble(i);
        AllocateBlobArray(constant->m_ValueArrayDelta.m_Count, constant->m_ValueArrayDelta.m_Data, kCurves,
                          &allocator);
        for (uint32_t i = 0; i < kCurves; ++i)
        {
            // This maps each human curve to its column in the dense data: curve kRootCurveStart +
            // i reads column i. The curves before kRootCurveStart, those of the motion, get no
            // entry here.
            constant->m_IndexArray[size_t(kRootCurveStart + int32_t(i))] = int32_t(i);
            // The pair is taken from indices kCurves apart, so the two values of a curve generally
            // differ and the loop blend has a real difference to spread.
            constant->m_ValueArrayDelta[i] = ValueDelta{Wobble(i), Wobble(i + kCurves)};
        }
        // The binding must declare as many float values as the dense clip has curves.
        clip->m_Binding.Set(CreateValueArrayConstant(kFloatValueType, kCurves, allocator));
        memory = CreateClipMemory(*clip, kCurves, allocator);
        // 30 frames span 29 intervals, so the clip stops at 29 / 30 = 0.967 s.
        constant->m_StopTime = float(kFrames - 1) / 30.0f;
        constant->m_LoopTime = true;
        constant->m_LoopBlend = true;
        constant->m_HeightFromFeet = true;
        constant->m_DeltaPose = MakePose(9);
    }
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* memory = nullptr;
};

void EvaluateHumanClip_LoopBlendHeightFromFeet(benchmark::State& state)
{
    ClipFixture f;
    MotionOutput motion;
    HumanPose pose;
    ClipMuscleInput input;
    float time = 0.0f;
    for (auto _ : state)
    {
        // Each iteration starts where the last one ended, 0.01 s per step, as in steady playback:
        // the third has 0.02 as previous time and 0.03 as current. The time is not wrapped here,
        // so it runs past the stop time and looping is left to the evaluation.
        input.m_PreviousTime = time;
        time += 0.01f;
        input.m_Time = time;
        input.m_TargetIndex = 2;
        input.m_TargetTime = time + 0.5f;
        EvaluateHumanClip(*f.constant, input, motion, pose, *f.memory);
        benchmark::DoNotOptimize(&pose);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(HumanPoseMix_Motivo)->Name("HumanPoseMixFourThenTwoLayers/motivo");
BENCHMARK(HumanPoseMix_FlatLoop)->Name("HumanPoseMixFourThenTwoLayers/flat_loop");
BENCHMARK(SetDoF_Motivo)->Name("SkeletonSetDoF53/motivo");
BENCHMARK(SetDoF_LibraryTrig)->Name("SkeletonSetDoF53/library_trig");
BENCHMARK(EvaluateHumanClip_LoopBlendHeightFromFeet)->Name("EvaluateHumanClip/loop_blend_height_from_feet");
} // namespace
} // namespace Nuvra
