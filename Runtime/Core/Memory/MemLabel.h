#pragma once
// Memory labels: every allocation and every free names what the memory is for.
// Labels 0-121 are fixed (MemLabels.def); 122 + n names custom slot n.
//
//   void* p = LabelledAlloc(64, 16, kMemString, 0, "", 0);
//   LabelledFree(p, kMemString);

#include <cstdint>

namespace Nuvra
{
using MemLabel = int32_t;

enum MemLabelIdentifier : MemLabel
{
#define NUVRA_MEM_LABEL(identifier, number, name) kMem##identifier = number,
#include "Runtime/Core/Memory/MemLabels.def"
#undef NUVRA_MEM_LABEL
};

constexpr MemLabel kMemLabelCount = 122;       // named labels 0..121
constexpr MemLabel kMemFirstCustomLabel = 122; // label 122 + n uses custom slot n
constexpr int kMaxCustomAllocators = 512;

// The name reports print: the table's name for 0..121, "Custom" above;
// "Invalid" for negative labels, which no caller may pass.
const char* GetMemLabelName(MemLabel label);

constexpr bool IsTempLabel(MemLabel label) { return label >= kMemTempLabels && label <= kMemTempOverflow; }
constexpr bool IsCustomLabel(MemLabel label)
{
    return label >= kMemFirstCustomLabel && label < kMemFirstCustomLabel + kMaxCustomAllocators;
}
} // namespace Nuvra
