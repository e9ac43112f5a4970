/*
 * Implements the audio components' shared base class, which adds no serialized fields to those of
 * its own base.
 */
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
template <class TransferFunction>
void AudioBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AudioBehaviour)
} // namespace Nuvra
