#include "Tools/DataWriter/AnimatorControllerDerivation.h"

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Tools/DataWriter/BlobMeasure.h"
#include "Tools/DataWriter/DerivedData.h"

#include <string>

namespace Nuvra::DataWriter
{
namespace
{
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
    const uint64_t size = MeasureStoredBlob(*const_cast<Motivo::ControllerConstant*>(constant));
    controller->SetControllerSize(static_cast<uint32_t>(size));
    return true;
}
} // namespace

void RegisterAnimatorControllerDerivation()
{
    RegisterDerivation(AnimatorController::kClassID, &DeriveAnimatorController);
}
} // namespace Nuvra::DataWriter
