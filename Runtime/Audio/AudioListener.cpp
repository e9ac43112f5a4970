/*
 * Feeds the audio kit's listener from a game object's transform and routes the object's filter
 * units into the listener's effect group. Joining the manager records a starting position,
 * registers the listener, applies the filters and sends the first attributes. Afterwards the
 * manager's per-frame and fixed-step calls both arrive, and the velocity mode lets just one of
 * them send. A component added later runs ApplyFilters again through a message handler.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilterDSPs.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <vector>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
const char* const kSourcePath = "Runtime/Audio/AudioListener";

// Unit length, or (0, 0, 0) for a vector too short to have a direction.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

AudioKit::Vector ToKit(const Vector3f& v)
{
    return AudioKit::Vector{v.x, v.y, v.z};
}

void HandleDidAddComponent(Object& receiver, int32_t, const MessageData&)
{
    static_cast<AudioListener&>(receiver).ApplyFilters();
}
} // namespace

AudioListener::AudioListener(MemLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    m_WorldToLocal.SetIdentity();
}

// Removing a listener that has already left changes nothing, so this can follow RemoveFromManager.
// It keeps the manager's list from holding a pointer to a destroyed listener.
AudioListener::~AudioListener()
{
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->RemoveListener(this);
}

void AudioListener::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::AudioListener, kOnDidAddComponent, &HandleDidAddComponent, kMessageParameterNone);
}

void AudioListener::AddToManager()
{
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager)
        return;
    // The first velocity is measured from here, so it is 0.
    m_PreviousPosition = GetGameObject().GetTransform().GetPosition();
    manager->AddListener(this);
    ApplyFilters();
    UpdateAttributes();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->RemoveListener(this);
}

void AudioListener::Update()
{
    // The mode is looked up once and kept: a Rigidbody added to the object or a parent afterwards
    // does not change which step drives the listener.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateNormal)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFixed)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager)
        return;
    const Transform& transform = GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    m_WorldToLocal = transform.GetWorldToLocalMatrix();
    // Distance moved since the last send times the inverse time step: 0.5 units with a step of
    // 0.02 s gives 0.5 * 50 = 25 units per second.
    const Vector3f velocity = (position - m_PreviousPosition) * GetTimeManagerInterface().GetInverseDeltaTime();
    const Vector3f up = NormalizeOrZero(transform.TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = NormalizeOrZero(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    manager->UpdateListenerAttributes(ToKit(position), ToKit(velocity), ToKit(forward), ToKit(up));
    // Stored last, because the velocity above needs the old position.
    m_PreviousPosition = position;
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager || !manager->GetFMODSystem() || !GetGameObjectPtr())
        return;
    std::vector<DSP*> filters;
    GetFilterDSPs(GetGameObject(), true, filters);
    for (DSP* dsp : filters)
    {
        // The unit is taken out of wherever it sat before, so a repeated call moves it to the head
        // of the group instead of adding it a second time.
        NUVRA_AUDIO_CALL_CHECK(kSourcePath, dsp->remove());
        NUVRA_AUDIO_CALL_CHECK(kSourcePath, GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0));
        // The filter remembers the listener that holds it, so that a source
        // on the same game object leaves it there.
        void* filter = nullptr;
        if (dsp->getUserData(&filter) == kResultOK && filter)
            static_cast<AudioCustomFilter*>(filter)->m_Listener = this;
    }
}

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AudioListener)
} // namespace Nuvra
