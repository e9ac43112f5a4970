// The skeleton and pose field lists for every backend, and the blob layout
// writer, so the records are readable wherever a blob holds them.
#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Serialize/OffsetBlobWriter.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra::Motivo
{
NUVRA_INSTANTIATE_STRUCT_TRANSFER(Skeleton)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(SkeletonPose)
} // namespace Nuvra::Motivo
