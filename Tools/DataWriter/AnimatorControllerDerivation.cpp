#include "Tools/DataWriter/AnimatorControllerDerivation.h"

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tools/DataWriter/BlobSizeCounter.h"
#include "Tools/DataWriter/DerivedData.h"

#include <string>

namespace Nuvra::DataWriter
{
namespace
{
// The bytes a load allocates for the blob: the root record, then what a
// read of the stored blob creates, in that order.
uint64_t MeasureControllerBlob(Motivo::ControllerConstant& constant, Motivo::memory::Allocator& allocator)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter output(bytes);
    BinaryStreamWriter writer;
    writer.SetBlobAllocator(&allocator);
    writer.GetCachedWriter().Open(&output);
    constant.Transfer(writer);
    writer.GetCachedWriter().Finish();

    Motivo::memory::ChainedAllocator scratch;
    BlobSizeCounter counter(scratch);
    Motivo::ControllerConstant* copy = NewBlobRecord<Motivo::ControllerConstant>(counter);
    MemoryCacheReader input(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.SetBlobAllocator(&counter);
    reader.GetCachedReader().Open(&input, 0, bytes.size());
    copy->Transfer(reader);
    reader.GetCachedReader().Close();
    return counter.m_Size;
}

bool DeriveAnimatorController(DerivationContext& context, std::string& error)
{
    auto* controller = dynamic_cast<AnimatorController*>(context.m_Object);
    if (controller == nullptr)
    {
        error = "the animator controller's derivation was handed another class";
        return false;
    }
    const Motivo::ControllerConstant* constant = controller->GetControllerConstant();
    if (constant == nullptr)
        return true;
    const uint64_t size = MeasureControllerBlob(*const_cast<Motivo::ControllerConstant*>(constant),
                                                controller->GetBlobAllocator());
    controller->SetControllerSize(static_cast<uint32_t>(size));
    return true;
}
} // namespace

void RegisterAnimatorControllerDerivation()
{
    RegisterDerivation(AnimatorController::kClassID, &DeriveAnimatorController);
}
} // namespace Nuvra::DataWriter
