#pragma once
// The per-frame skinning pass: every renderer of the skinned-renderer list
// gets a record (its root-relative bone matrices and active blend-shape
// weights, copied). A renderer without an active blend shape goes to the
// device when it can skin (one batch for the pass); every other record is
// one geometry job that blends and skins straight into the renderer's mapped
// vertex buffer (into its CPU copy, uploaded afterwards, when the device
// cannot map).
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
    // Of those, skinned by the device.
    size_t onGPU = 0;
    // Of those, skinned on the CPU straight into the mapped vertex buffer.
    size_t wroteMapped = 0;
    // The records did not fit the stack array of the pass.
    bool recordsFromTemporaryMemory = false;
};

// Records up to this many renderers live on the stack.
constexpr size_t kSkinPassStackRecords = 24;

SkinPassStats SkinVisibleRenderers();
} // namespace Nuvra
