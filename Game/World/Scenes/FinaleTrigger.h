#pragma once
// FinaleTrigger: the volume the player walks into to start the finale's
// walk. Only the player's own object counts (not a collider on one of its
// children); the director ignores entries while its walk runs.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class FinaleDirector;

class FinaleTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FinaleTrigger, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);

    FinaleDirector* director;
};
} // namespace Game
