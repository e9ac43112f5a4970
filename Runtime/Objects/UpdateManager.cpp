/*
 * Instantiates the inherited list walk with Behaviour::Update as its call.
 */
#include "Runtime/Objects/UpdateManager.h"

#include "Runtime/Objects/Behaviour.h"

namespace Nuvra
{
void UpdateManager::Update()
{
    UpdateLists<&Behaviour::Update>();
}
} // namespace Nuvra
