/*
 * Describes the test component's fields by name to whichever transfer function visits it, and logs
 * the instance ID of each awake asked for by animation. The tests name curves by these strings and
 * read the log to count awakes.
 */
#include "Tests/Runtime/Animation/PropertyBindings/BindingTestComponent.h"

#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/PropertyLayout.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Testing
{
template <class TransferFunction> void BindingTestComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Flag, "m_Flag");
    transfer.Transfer(m_Byte, "m_Byte");
    transfer.Transfer(m_ByteBool, "m_ByteBool", kMetaTreatAsBool);
    // The bool and the two bytes before this take three bytes, so the next float needs padding.
    transfer.Align();
    transfer.Transfer(m_Locked, "m_Locked", kMetaNotAnimatable);
    transfer.Transfer(m_Shadows, "m_Shadows");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BindingTestComponent)

void BindingTestComponent::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (int32_t(mode) == kAwakeFromAnimation)
        s_AnimationAwakes.push_back(GetInstanceID());
}
} // namespace Nuvra::Testing
