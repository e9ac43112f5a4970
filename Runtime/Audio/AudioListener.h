#pragma once
// AudioListener: gives the audio kit its listener. Every frame, or every
// fixed step for objects moved by physics, it hands the kit the position,
// velocity and orientation of its game object, keeps the world-to-local
// matrix for spatializers, and puts the filter DSPs of its game object on
// the listener's effect group so that they process everything it hears.

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class AudioListener : public AudioBehaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour)
public:
    AudioListener(MemLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    // The per-frame and fixed-step entries the audio manager calls.
    void Update() override;
    void FixedUpdate() override;
    void UpdateAttributes();
    // Moves the filter DSPs of the game object onto the listener's effect
    // group (nothing without a kit system).
    void ApplyFilters();

    // Where the listener was at its last update: sources measure from here.
    const Vector3f& GetPosition() const { return m_PreviousPosition; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    // 0 until the first update, then 1 (fixed step) or 2 (per frame).
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

protected:
    ~AudioListener() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    Vector3f m_PreviousPosition;
    int32_t m_VelocityUpdateMode = 0;
    Matrix4x4f m_WorldToLocal;
};
} // namespace Nuvra
