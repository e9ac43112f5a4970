/*
 * Bakes the editable curves of an animation clip into the muscle clip an animator plays.
 * DeriveAnimationClipData runs the job: curves are cut into cubic pieces and gathered in one
 * Baked, then merged by time into a stream of words, and the start and stop values are evaluated
 * from those same pieces. A curve's index is its place in Baked::m_Curves and also its place among
 * the values, deltas and reference pose, so curves must be baked in one fixed order. The two
 * authored-form hooks only move the compressed flag out of the way of a document and back.
 */
#include "Tools/DataWriter/AnimationClipDerivation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Animation/Motivo/NameIdTable.h"
#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"
#include "Runtime/Objects/ClassTable.h"
#include "Tools/DataWriter/BlobSizeCounter.h"
#include "Tools/DataWriter/DerivedData.h"
#include "Tools/DataWriter/ValueTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvra::DataWriter
{
namespace
{
using namespace Motivo;

// One key of one curve component, and the cubic piece that starts there:
// ((a dt + b) dt + c) dt + d, dt the time since the key.
struct Piece
{
    // Clip time of the key. The coefficients apply to the time since it, so a piece with only m_D
    // set is constant.
    float m_Time = 0.0f;
    // Place of the curve in Baked::m_Curves, stored with each key because a frame of the stream
    // can mix keys of several curves.
    uint32_t m_Curve = 0;
    float m_A = 0.0f;
    float m_B = 0.0f;
    float m_C = 0.0f;
    float m_D = 0.0f;
};

float PieceValue(const Piece& piece, float time)
{
    // With m_Time 1, m_C 2, m_D 1 and the rest zero, time 1.5 gives dt 0.5 and the value 2 * 0.5 +
    // 1 = 2.
    const float dt = time - piece.m_Time;
    return ((piece.m_A * dt + piece.m_B) * dt + piece.m_C) * dt + piece.m_D;
}

// The Hermite segment between two keys of one component, as a cubic in the
// time since the first key. A step (an infinite slope) or an empty span
// holds the first value.
template <class T>
Piece SegmentPiece(const KeyframeTpl<T>& left, const KeyframeTpl<T>* right, int component, uint32_t curve)
{
    using Traits = CurveValueTraits<T>;
    // The coefficients start at zero, so both early returns below leave a piece that holds v0.
    Piece piece;
    piece.m_Time = left.time;
    piece.m_Curve = curve;
    const float v0 = Traits::Get(left.value, component);
    piece.m_D = v0;
    // The last key has nothing to run towards, so the curve keeps its value from there on.
    if (right == nullptr)
        return piece;
    const float dx = right->time - left.time;
    const float out0 = Traits::Get(left.outSlope, component);
    const float in1 = Traits::Get(right->inSlope, component);
    // Two keys at one time would divide by zero below. The negated comparison also catches a NaN
    // span, which dx <= 0 would let through.
    if (!(dx > 0.0f) || !std::isfinite(out0) || !std::isfinite(in1))
        return piece;
    const float v1 = Traits::Get(right->value, component);
    const float m1 = dx * out0;
    const float m2 = dx * in1;
    // From value 0 to 1 over dx 2 with flat slopes, m_A is -2 / 8 = -0.25 and m_B is 3 / 4 = 0.75.
    // At dt 2 that gives -0.25 * 8 + 0.75 * 4 = 1, the right key's value.
    piece.m_A = (2.0f * v0 + m1 + m2 - 2.0f * v1) / (dx * dx * dx);
    piece.m_B = (-3.0f * v0 - 2.0f * m1 - m2 + 3.0f * v1) / (dx * dx);
    piece.m_C = out0;
    return piece;
}

// The pieces of every curve component, in curve order, with what each
// component drives.
struct Baked
{
    // One list per component in ascending key time, none of them empty once BakeCurve has run.
    std::vector<std::vector<Piece>> m_Curves;
    std::vector<ValueConstant> m_Values;
    std::vector<std::pair<int32_t, uint32_t>> m_HumanIndexes; // humanoid index, curve
};

template <class T>
void BakeCurve(const AnimationCurveTpl<T>& curve, int component, float start, ValueConstant value, Baked& baked)
{
    // Taken before the list grows, so it is the index of the list added next. The reference to
    // that list stays valid because m_Curves does not grow again in this function.
    const uint32_t index = static_cast<uint32_t>(baked.m_Curves.size());
    std::vector<Piece>& pieces = baked.m_Curves.emplace_back();
    const int count = curve.GetKeyCount();
    // Before its first key a curve holds the first value, as the keys do.
    if (count == 0 || curve.GetKey(0).time > start)
    {
        // This also gives a curve without keys its one piece, a constant 0, which CurveValueAt
        // relies on. With start 0 and a first key of value 3 at 0.5, the pieces begin at 0
        // (holding 3) and at 0.5.
        Piece hold;
        hold.m_Time = start;
        hold.m_Curve = index;
        hold.m_D = count == 0 ? 0.0f : CurveValueTraits<T>::Get(curve.GetKey(0).value, component);
        pieces.push_back(hold);
    }
    for (int k = 0; k < count; ++k)
        pieces.push_back(SegmentPiece(curve.GetKey(k), k + 1 < count ? &curve.GetKey(k + 1) : nullptr, component, index));
    // The caller fills in only what the value is bound to. Type and index are set here, next to
    // the piece list, so that m_Values and m_Curves stay parallel.
    value.m_Type = kFloatValueType;
    value.m_Index = index;
    baked.m_Values.push_back(value);
}

float CurveValueAt(const std::vector<Piece>& pieces, float time)
{
    // Needs at least one piece, and pieces in ascending time. The last one starting at or before
    // the time wins, so of two keys at the same time the later one counts.
    const Piece* current = &pieces.front();
    for (const Piece& piece : pieces)
    {
        if (piece.m_Time > time)
            break;
        current = &piece;
    }
    // A time before the first piece is moved up to that piece's start, so its cubic is never run
    // backwards.
    return PieceValue(*current, std::max(time, current->m_Time));
}

uint32_t Word(float value)
{
    // Copies the bits unchanged: the stream is an array of 32-bit words that holds floats and
    // integers side by side.
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// The stream: frames of (time, key count, keys) in ascending time, each key
// (curve, a, b, c, d), ended by a frame at +infinity.
std::vector<uint32_t> StreamOf(const Baked& baked)
{
    std::vector<Piece> all;
    for (const std::vector<Piece>& pieces : baked.m_Curves)
        all.insert(all.end(), pieces.begin(), pieces.end());
    // Stability matters for equal times: keys of one frame stay in curve order, and two keys of
    // one curve at the same time keep their order.
    std::stable_sort(all.begin(), all.end(), [](const Piece& a, const Piece& b) { return a.m_Time < b.m_Time; });
    std::vector<uint32_t> words;
    for (size_t i = 0; i < all.size();)
    {
        // Times are compared exactly, so only keys with equal times share a frame. Two curves with
        // one key each at time 0 give the words 0, 2 and twice five key words, then the two
        // closing words: 14 in all.
        size_t end = i;
        while (end < all.size() && all[end].m_Time == all[i].m_Time)
            ++end;
        words.push_back(Word(all[i].m_Time));
        words.push_back(static_cast<uint32_t>(end - i));
        for (; i < end; ++i)
        {
            const Piece& piece = all[i];
            words.insert(words.end(), {piece.m_Curve, Word(piece.m_A), Word(piece.m_B), Word(piece.m_C), Word(piece.m_D)});
        }
    }
    words.push_back(Word(std::numeric_limits<float>::infinity()));
    words.push_back(0u);
    return words;
}

template <class T> void FillBlob(BlobArray<T>& array, const std::vector<T>& values, memory::Allocator& allocator)
{
    // Each call allocates from the blob's allocator, so the order of the calls is part of the
    // measured layout.
    AllocateBlobArray(array.m_Count, array.m_Data, values.size(), &allocator);
    for (size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
}

ValueConstant TransformValue(const EngineString& path, uint32_t firstNameId, int component)
{
    ValueConstant value;
    // The path is hashed into m_ID and the component picks m_TypeID by adding to the first name
    // id, so the ids of a property's components must follow one another in x, y, z, w order.
    value.m_ID = NameHash(path.c_str());
    value.m_TypeID = GetNameId(firstNameId + static_cast<uint32_t>(component));
    return value;
}

template <class Curves>
void BakeTransformCurves(const Curves& curves, int components, uint32_t firstNameId, uint32_t attribute, float start,
                         Baked& baked, dynamic_array<GenericBinding>& bindings)
{
    for (const auto& curve : curves)
    {
        // Each component becomes a curve of its own, while the whole property gets one binding. A
        // position and a rotation curve together make 3 + 4 = 7 baked curves but two bindings.
        for (int c = 0; c < components; ++c)
            BakeCurve(curve.curve, c, start, TransformValue(curve.path, firstNameId, c), baked);
        GenericBinding& binding = bindings.emplace_back();
        binding.path = NameHash(curve.path.c_str());
        binding.attribute = attribute;
        binding.classID = static_cast<uint16_t>(ClassIDs::Transform);
    }
}

void CompressedToAuthored(const TypeTree& tree, Value& value, int32_t& token)
{
    // Read as an uncompressed clip, the document keeps its rotation keys.
    Value* compressed = FindField(tree, value, "m_Compressed");
    // The token remembers the flag for CompressedToStored. A document without the field counts as
    // uncompressed.
    token = compressed != nullptr && compressed->m_Bits != 0 ? 1 : 0;
    if (token != 0)
        compressed->m_Bits = 0;
}

void CompressedToStored(Object& object, int32_t token)
{
    if (auto* clip = dynamic_cast<AnimationClip*>(&object))
        clip->SetCompressed(token != 0);
}

bool DeriveAnimationClip(DerivationContext& context, std::string& error)
{
    auto* clip = dynamic_cast<AnimationClip*>(context.m_Object);
    if (clip == nullptr)
    {
        error = "the animation clip's derivation was handed another class";
        return false;
    }
    return DeriveAnimationClipData(*clip, error);
}
// The settings a document gives of how its clip plays.
void CopyPlaySettings(const ClipMuscleConstant& from, ClipMuscleConstant& to)
{
    // Runs twice per clip, from the document's blob to a local and from there to the new blob. The
    // start and stop times are left out because they come from the curves.
    to.m_CycleOffset = from.m_CycleOffset;
    to.m_Mirror = from.m_Mirror;
    to.m_LoopTime = from.m_LoopTime;
    to.m_LoopBlend = from.m_LoopBlend;
    to.m_LoopBlendOrientation = from.m_LoopBlendOrientation;
    to.m_LoopBlendPositionY = from.m_LoopBlendPositionY;
    to.m_LoopBlendPositionXZ = from.m_LoopBlendPositionXZ;
    to.m_KeepOriginalOrientation = from.m_KeepOriginalOrientation;
    to.m_KeepOriginalPositionY = from.m_KeepOriginalPositionY;
    to.m_KeepOriginalPositionXZ = from.m_KeepOriginalPositionXZ;
    to.m_HeightFromFeet = from.m_HeightFromFeet;
}
} // namespace

bool DeriveAnimationClipData(AnimationClip& clip, std::string& error)
{
    // What a document gives of the muscle clip is replaced, never merged,
    // but for how the clip plays: without its loop settings no clip an
    // animator plays could loop.
    ClipMuscleConstant settings;
    // Has to happen before the release below, which lets go of the blob the settings are read
    // from.
    if (const ClipMuscleConstant* given = clip.GetReadMuscleClip())
        CopyPlaySettings(*given, settings);
    clip.ReleaseMuscleClip();
    // A legacy clip leaves here after the release, so a muscle clip given by its document does not
    // survive.
    if (clip.IsLegacy())
        return true;
    if (!clip.GetEulerCurves().empty())
    {
        error = "m_EulerCurves: a clip the animator plays takes its rotations as m_RotationCurves";
        return false;
    }
    if (!clip.GetPPtrCurves().empty())
    {
        error = "m_PPtrCurves: object-reference curves are played by legacy clips only";
        return false;
    }
    InitializeHumanCurveNames();
    // The start of the range is also where the hold pieces begin, so each baked curve has a value
    // from the clip's first moment on.
    const AnimationClip::Range range = clip.GetRange();
    Baked baked;
    dynamic_array<GenericBinding>& bindings = clip.GetBindingConstant().genericBindings;
    // Position, rotation, scale, then float curves: this order sets both the curve indexes and the
    // order of the bindings, so the two must not be changed apart.
    BakeTransformCurves(clip.GetPositionCurves(), 3, kNameIdPositionX, GenericBinding::kPosition, range.first, baked,
                        bindings);
    BakeTransformCurves(clip.GetRotationCurves(), 4, kNameIdQuaternionX, GenericBinding::kRotation, range.first, baked,
                        bindings);
    BakeTransformCurves(clip.GetScaleCurves(), 3, kNameIdScaleX, GenericBinding::kScale, range.first, baked, bindings);
    for (const FloatCurve& curve : clip.GetFloatCurves())
    {
        ValueConstant value;
        value.m_ID = NameHash(curve.attribute.c_str());
        // BakeCurve below will give the curve this same index. It has to be read before that call
        // makes the list longer.
        const uint32_t index = static_cast<uint32_t>(baked.m_Curves.size());
        if (curve.classID == ClassIDs::Animator)
        {
            // A negative result means the name is no humanoid one. The curve is then still baked
            // and bound like any other float.
            const int32_t human = FindHumanCurveIndex(value.m_ID);
            if (human >= 0)
                baked.m_HumanIndexes.emplace_back(human, index);
        }
        BakeCurve(curve.curve, 0, range.first, value, baked);
        GenericBinding& binding = bindings.emplace_back();
        binding.path = NameHash(curve.path.c_str());
        binding.attribute = value.m_ID;
        binding.script = PPtr<Object>::FromInstanceID(curve.script.GetInstanceID());
        binding.classID = static_cast<uint16_t>(curve.classID);
    }

    // Allocated in the order a read of the blob allocates.
    BlobSizeCounter allocator(clip.GetClipAllocator());
    // From here to the reference pose, moving or adding an allocation changes the padding, and
    // with it the size stored at the end.
    ClipMuscleConstant* constant = NewBlobRecord<ClipMuscleConstant>(allocator);
    Clip* curves = NewBlobRecord<Clip>(allocator);
    constant->m_Clip.Set(curves);
    curves->m_StreamedClip.curveCount = static_cast<uint32_t>(baked.m_Curves.size());
    FillBlob(curves->m_StreamedClip.data, StreamOf(baked), allocator);
    ValueArrayConstant* values = NewBlobRecord<ValueArrayConstant>(allocator);
    FillBlob(values->m_ValueArray, baked.m_Values, allocator);
    curves->m_Binding.Set(values);
    std::vector<ValueDelta> deltas;
    std::vector<float> referencePose;
    for (const std::vector<Piece>& pieces : baked.m_Curves)
    {
        // Evaluated from the baked pieces rather than the source keys, so start and stop agree
        // with what the stream plays.
        deltas.push_back(ValueDelta{CurveValueAt(pieces, range.first), CurveValueAt(pieces, range.second)});
        referencePose.push_back(deltas.back().m_Start);
    }
    FillBlob(constant->m_ValueArrayDelta, deltas, allocator);
    FillBlob(constant->m_ValueArrayReferencePose, referencePose, allocator);
    // Maps a humanoid index to its baked curve. Entries without a curve keep what the new record
    // came with, and if two curves share a humanoid name the later one wins.
    for (const auto& [human, curve] : baked.m_HumanIndexes)
        constant->m_IndexArray[human] = static_cast<int32_t>(curve);
    CopyPlaySettings(settings, *constant);
    constant->m_StartTime = range.first;
    constant->m_StopTime = range.second;
    // The size is complete only once the last array has been allocated, so this call stays at the
    // end.
    clip.SetMuscleClip(constant, static_cast<uint32_t>(allocator.m_Size));
    return true;
}

void RegisterAnimationClipDerivation()
{
    RegisterDerivation(AnimationClip::kClassID, &DeriveAnimationClip);
    AuthoredForm form;
    form.m_ToAuthored = &CompressedToAuthored;
    form.m_ToStored = &CompressedToStored;
    RegisterAuthoredForm(AnimationClip::kClassID, form);
}
} // namespace Nuvra::DataWriter
