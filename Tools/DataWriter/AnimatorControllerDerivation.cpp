/*
 * Checks an animator controller's motions against its clip list, then stores the measured size of
 * its blob. The walk goes from state machines through states and blend trees down to the leaves
 * and stops at the first bad one, so the size is set only on a controller that passed.
 */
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
    // A controller without a blob has nothing to check or measure, which counts as success.
    if (constant == nullptr)
        return true;
    // The blob's leaves name clips by their place in the clip list, which
    // the document's fields gave after the blob was laid out.
    const size_t clips = controller->GetAnimationClips().size();
    for (size_t machine = 0; machine < constant->m_StateMachineArray.m_Count; ++machine)
    {
        const Motivo::StateMachineConstant* states = constant->m_StateMachineArray[machine].Get();
        // The null test sits in the loop condition, so an empty state machine slot is passed over.
        for (size_t state = 0; states != nullptr && state < states->m_StateConstantArray.m_Count; ++state)
        {
            const Motivo::StateConstant& entry = *states->m_StateConstantArray[state];
            for (size_t tree = 0; tree < entry.m_BlendTreeConstantArray.m_Count; ++tree)
            {
                const Motivo::BlendTreeConstant& nodes = *entry.m_BlendTreeConstantArray[tree];
                for (size_t node = 0; node < nodes.m_NodeArray.m_Count; ++node)
                {
                    const Motivo::BlendTreeNodeConstant* leaf = nodes.m_NodeArray[node].Get();
                    // Ids count from 0: with three clips 0 to 2 pass and 3 is refused. With an
                    // empty clip list any leaf is refused.
                    if (leaf == nullptr || !leaf->IsLeaf() || leaf->m_ClipID < clips)
                        continue;
                    error = "the animator controller's state \"" +
                            std::string(controller->StringFromID(entry.m_NameID).c_str()) + "\" plays motion " +
                            std::to_string(leaf->m_ClipID) + " of a clip list of " + std::to_string(clips);
                    return false;
                }
            }
        }
    }
    // Measuring writes the blob out and reads it into a scratch copy through Transfer, which needs
    // a non-const root.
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
