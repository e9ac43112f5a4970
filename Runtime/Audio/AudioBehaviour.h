#pragma once
// AudioBehaviour: the abstract base of the audio components (listener and
// source). It stores only the behaviour's switch; each component joins and
// leaves the audio manager's lists itself.

#include "Runtime/Objects/Behaviour.h"

namespace Nuvra
{
class AudioBehaviour : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(AudioBehaviour, Behaviour)
public:
    AudioBehaviour(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

protected:
    ~AudioBehaviour() override = default;
};
} // namespace Nuvra
