/*
 * Once per frame this script asks Spinner whether a reversal was requested and, if so, plays the
 * clip of the audio source beside it. Sharing Spinner's test keeps the chime and the spinner
 * answering to the same input.
 */
#include "Content/Sample/Scripts/ChimeOnTouch.h"

#include "Content/Sample/Scripts/Spinner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
void ChimeOnTouch::Update()
{
    const char* cause = Spinner::ReverseRequest();
    // A null cause means no request this frame; otherwise it is the text that the log line names.
    if (cause == nullptr)
        return;
    NuvraEngine::AudioSource* source = GetComponent<NuvraEngine::AudioSource>();
    if (source == nullptr)
        return;
    NuvraEngine::AudioClip* clip = source->get_clip();
    // A source with no clip ends here, before the clip's length is read below.
    if (clip == nullptr)
        return;
    source->PlayOneShot(clip);
    char line[120];
    std::snprintf(line, sizeof(line), "Chime played by %s at frame %d (%.2f s clip)", cause,
                  NuvraEngine::Time::get_frameCount(), static_cast<double>(clip->get_length()));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChimeOnTouch, "Game", "ChimeOnTouch", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
