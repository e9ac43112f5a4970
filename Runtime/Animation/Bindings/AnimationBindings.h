#pragma once
// The internal-call bindings of the animation module, installed before the
// scripting runtime starts. The module registers no call yet.

namespace Nuvra
{
void InstallAnimationBindings();
} // namespace Nuvra
