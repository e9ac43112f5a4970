#pragma once
// The curves of a muscle clip: one blob record (Clip) whose numbered float
// curves come in three parts by how they are stored: streamed (a
// time-ordered stream of cubic keys), dense (frames sampled at a fixed
// rate) and constant (one value each). Curves are numbered streamed first,
// then dense, then constant; m_Binding names the value each one drives.
//
// The key stream is 32-bit words: frames of (time, key count n, n keys of
// (curve, a, b, c, d)), in ascending time, ended by a frame at +infinity.
// From its key on, a curve's value at t is ((a dt + b) dt + c) dt + d with
// dt = t - the frame's time.

#include "Runtime/Animation/Motivo/ValueArrayConstant.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct StreamedClip
{
    static constexpr const char* kTypeName = "StreamedClip";
    // A frame: its time and key count; a key: its curve and four
    // coefficients.
    static constexpr uint32_t kFrameHeaderWords = 2;
    static constexpr uint32_t kKeyWords = 5;

    BlobArray<uint32_t> data;
    uint32_t curveCount = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data, "data");
        transfer.Transfer(curveCount, "curveCount");
    }
};

struct DenseClip
{
    static constexpr const char* kTypeName = "DenseClip";

    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    BlobArray<float> m_SampleArray; // frame after frame, m_CurveCount each

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        transfer.Transfer(m_SampleArray, "m_SampleArray");
    }
};

struct ConstantClip
{
    static constexpr const char* kTypeName = "ConstantClip";

    BlobArray<float> data;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data, "data");
    }
};

struct Clip
{
    static constexpr const char* kTypeName = "Clip";

    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_StreamedClip, "m_StreamedClip");
            transfer.Transfer(m_DenseClip, "m_DenseClip");
            transfer.Transfer(m_ConstantClip, "m_ConstantClip");
            transfer.Transfer(m_Binding, "m_Binding");
        }
    }
};

// Streamed, dense and constant curves together.
uint32_t GetClipCurveCount(const Clip& clip);
} // namespace Nuvra::Motivo
