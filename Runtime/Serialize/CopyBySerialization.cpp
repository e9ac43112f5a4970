#include "Runtime/Serialize/CopyBySerialization.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

namespace Nuvra
{
namespace
{
void ReportTypeMismatch()
{
    ErrorString("Source and Destination Types do not match");
}
} // namespace

void CopyBySerialization(Object& source, Object& destination)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (source.GetClassID() != destination.GetClassID())
    {
        ReportTypeMismatch();
        return;
    }
    // Script objects of one class may still hold different scripts: their
    // layouts must match too.
    if (source.IsScriptObject())
    {
        TypeTree sourceTree(kMemTempAlloc);
        TypeTree destinationTree(kMemTempAlloc);
        BuildObjectTypeTree(source, sourceTree, kTransferCopyLiveObjects);
        BuildObjectTypeTree(destination, destinationTree, kTransferCopyLiveObjects);
        if (!TypeTreesEqual(sourceTree.Root(), destinationTree.Root()))
        {
            ReportTypeMismatch();
            return;
        }
    }
    WriteObjectToBytes(source, bytes, kTransferCopyLiveObjects);
    ReadObjectFromBytes(destination, bytes, kTransferCopyLiveObjects);
    destination.AwakeAfterLoad(kAwakeInstantiated);
}

void WriteObjectToBytes(Object& object, dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    bytes = dynamic_array<uint8_t>(bytes.get_label());
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer(flags, kTargetPlatformRunning);
    writer.GetCachedWriter().Open(&provider);
    object.VirtualTransferWrite(writer);
    const uint64_t written = writer.GetCachedWriter().GetPosition();
    if (!writer.GetCachedWriter().Finish() || written != bytes.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromBytes(Object& object, const dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(flags, object.GetMemoryLabel());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    object.VirtualTransferRead(reader);
    if (reader.GetCachedReader().Close() > bytes.size())
        ErrorString("Error while reading serialized data.");
}
} // namespace Nuvra
