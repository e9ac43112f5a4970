#pragma once
// HumanKernels: the humanoid kernels behind the HumanEvaluation slot, so
// every animator and playable evaluates humanoid clips and blends human
// poses with them. Installed once by RegisterAnimationClasses().
//
//   InstallHumanKernels();
//
// The twist distribution, goal hints and the IK pass's limb goals run;
// the look-at and retargeting still answer as the null implementation:
// they touch nothing.

namespace Nuvra::Motivo
{
void InstallHumanKernels();
} // namespace Nuvra::Motivo
