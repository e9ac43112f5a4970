#pragma once
// ModalPanel: placed on a panel, it keeps the panel on the UI manager's
// modal stack while enabled (when modal) and holds one request for the
// wide layout frame (when it widens the frame). Exempt panels stay out of
// modal handling and always take navigation input.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class ModalPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModalPanel, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void OnEnable();
    void OnDisable();
    // Ends the wide-frame request while the panel stays open; a later
    // disable then changes nothing of the request.
    void ReleaseWideRequest();

    // Serialized, in this order.
    bool widensFrame;
    bool exempt;
    bool modal;
    float enableTime;
    float disableTime;
    float releaseTime;
    int32_t held;

private:
    void EndRequest(float time);
};
} // namespace Game
