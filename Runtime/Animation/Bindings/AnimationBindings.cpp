#include "Runtime/Animation/Bindings/AnimationBindings.h"

namespace Nuvra
{
void InstallAnimationBindings()
{
}
} // namespace Nuvra
