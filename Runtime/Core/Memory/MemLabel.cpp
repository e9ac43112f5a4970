/*
 * Names labels for reports through a switch generated from the label table.
 */
#include "Runtime/Core/Memory/MemLabel.h"

namespace Nuvra
{
const char* GetMemLabelName(MemLabel label)
{
    switch (label)
    {
// Each row becomes a case, so a duplicate number fails to compile.
#define NUVRA_MEM_LABEL(identifier, number, name)                                                          \
    case number:                                                                                           \
        return name;
#include "Runtime/Core/Memory/MemLabels.def"
#undef NUVRA_MEM_LABEL
    default:
        // Even 634, past the last custom slot, yields "Custom".
        return label < 0 ? "Invalid" : "Custom";
    }
}
} // namespace Nuvra
