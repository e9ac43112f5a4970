#pragma once
// HumanKernels: the humanoid kernels behind the HumanEvaluation slot, so
// every animator and playable evaluates humanoid clips and blends human
// poses with them. Installed once by RegisterAnimationClasses().
//
//   InstallHumanKernels();
//
// Retargeting, the IK pass (look-at, then the limb goals), the twist
// distribution and the goal hints trust the human to have passed
// HumanCheck; the avatar steps do not call them for one that failed.

namespace Nuvra::Motivo
{
void InstallHumanKernels();
} // namespace Nuvra::Motivo
