// Native bodies of NuvraEngine.AudioClip. A null or destroyed receiver
// raises NullReferenceException with an empty message.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Audio/AudioClasses.h"

namespace Nuvra
{
namespace
{
float AudioClip_get_length(NuvraEngine::AudioClip* self)
{
    return NativeReceiver<AudioClip>(self).GetLengthSeconds();
}
} // namespace

void RegisterAudioClipBindings()
{
    RegisterInternalCall("NuvraEngine.AudioClip::get_length", &AudioClip_get_length);
}
} // namespace Nuvra
