#pragma once
// The per-frame skinning pass: every renderer of the skinned-renderer list
// gets a record (its root-relative bone matrices and active blend-shape
// weights, copied), each record is one geometry job that blends and skins
// into the renderer's CPU copy, and the copies are uploaded into the
// renderers' vertex buffers once the jobs end.
//
//   SkinPassStats stats = SkinVisibleRenderers();   // once a frame, before cameras render
//
// Main thread; the jobs run on the job-system workers.

#include <cstddef>

namespace Nuvra
{
class SkinnedMeshRenderer;

struct SkinPassStats
{
    size_t skinned = 0;
    // The records did not fit the stack array of the pass.
    bool recordsFromTemporaryMemory = false;
};

// Records up to this many renderers live on the stack.
constexpr size_t kSkinPassStackRecords = 24;

SkinPassStats SkinVisibleRenderers();
} // namespace Nuvra
