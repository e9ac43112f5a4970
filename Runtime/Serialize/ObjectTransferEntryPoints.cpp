// The six serialization entry points of every object. Four run the class's
// body directly; the type-tree and guided-read ones wrap it in the root
// node "Base" typed with the class name, the form every stored object has.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
namespace
{
constexpr const char* kRootNodeName = "Base";
} // namespace

void Object::VirtualTransferWrite(BinaryStreamWriter& transfer)
{
    TransferWrite(transfer);
}

void Object::VirtualTransferRead(BinaryStreamReader& transfer)
{
    TransferRead(transfer);
}

void Object::VirtualTransferRemap(ReferenceRemapper& transfer)
{
    TransferRemap(transfer);
}

void Object::VirtualTransferReadSwapped(SwappedBinaryStreamReader& transfer)
{
    TransferReadSwapped(transfer);
}

void Object::VirtualTransferTypeTree(TypeTreeGenerator& transfer)
{
    transfer.BeginNode(kRootNodeName, GetClassName(GetClassID()), this, kMetaNoFlags);
    TransferTypeTree(transfer);
    transfer.EndNode();
}

void Object::VirtualTransferGuidedRead(TypeTreeGuidedReader& transfer)
{
    // The stored root is entered whatever type it names; a root stored with
    // another type is read through its converter when one is registered.
    FieldConverter converter = nullptr;
    const int match = transfer.BeginTransfer(kRootNodeName, GetClassName(GetClassID()), &converter,
                                             TypeTreeGuidedReader::kAcceptAnyStoredType);
    if (match == TypeTreeGuidedReader::kFieldAbsent)
        return;
    if (match == TypeTreeGuidedReader::kFieldConverted)
    {
        if (converter != nullptr)
            converter(this, transfer);
    }
    else
    {
        TransferGuidedRead(transfer);
    }
    transfer.EndTransfer();
}
} // namespace Nuvra
