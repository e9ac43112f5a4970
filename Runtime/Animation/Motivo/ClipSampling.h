#pragma once
// Sampling a muscle clip's curves. ClipMemory is the per-instance cache of
// the streamed part: for each streamed curve the cubic of its latest key,
// and where in the key stream the next unapplied frame lies, so that
// playing forward only applies the keys crossed since the last sample and
// sampling one time twice does nothing. A backward time rewinds the stream.
// ClipOutput holds one float per curve.
//
//   ClipMemory* memory = CreateClipMemory(clip, GetClipCurveCount(clip), allocator);
//   ClipOutput* output = CreateClipOutput(clip, allocator);
//   SampleClip(clip, time, *memory, *output);      // output->m_Values[curve]
//   DestroyClipOutput(output, allocator);
//   DestroyClipMemory(memory, allocator);
//
// Sampling allocates nothing. It trusts no stored count: a key stream
// without its end frame, a frame running past the data or a key naming no
// streamed curve stops or skips there, and a dense part whose samples fall
// short of its frames reads as zeros.

#include "Runtime/Animation/Motivo/Clip.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// The key of a streamed curve in force: its frame time and coefficients.
struct StreamedCacheEntry
{
    float m_Time = 0.0f;
    float m_Coefficients[4] = {};
};

struct ClipMemory
{
    StreamedCacheEntry* m_Cache = nullptr; // m_CacheCount entries
    uint32_t m_CacheCount = 0;
    float m_LastTime = 0.0f;               // -infinity: nothing applied yet
    uint32_t m_StreamPosition = 0;         // bytes into the key stream
    uint32_t m_ConstantCount = 0;
};

struct ClipOutput
{
    float* m_Values = nullptr; // one per curve
};

// curveCount is the clip's whole count; what the streamed and dense parts
// do not take is constant.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Every curve of the clip at the time into the output.
void SampleClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
// One curve at the time; 0 for a curve the clip does not have.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex);
} // namespace Nuvra::Motivo
