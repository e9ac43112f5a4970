/*
 * Checks requests for desktop movie clips and logs why each one opens nothing. PlayIndex turns a
 * list position into a name and passes it to Open, which builds the path for its warning, clears
 * the movie reference and returns false. The playback methods are empty, so callers may use them
 * in any order.
 */
#include "Game/Presentation/Cutscenes/DesktopMoviePlayer.h"

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
// Static storage, where the collector sees it.
FlowEvent* s_DoNothing = nullptr;

// Clips are looked for in this folder below the streaming-assets root.
constexpr const char* kMovieFolder = "Movies";

std::string Text(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace

void DesktopMoviePlayer::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    openMode = 2;
    openFlagA = false;
    openFlagB = true;
    openValueA = 1;
    openValueB = 1;
    // One delegate is shared by all instances and made by the first constructor to run. Its target
    // is null because DoNothing is static.
    if (s_DoNothing == nullptr)
        s_DoNothing = static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
            FlowEvent::VorpexClass(), nullptr, VorpexClass()->FindMethod("DoNothing", 0, 0)));
    // The callback holds a real delegate from construction on, so it can be invoked without a null
    // check.
    onClipFinished = s_DoNothing;
}

void DesktopMoviePlayer::PlayIndex(int32_t index)
{
    // A missing list counts as zero clips, so every index falls through to the error. The range
    // tests come before the element is read: with three clips, index 3 fails at index < count and
    // the list is not touched.
    const int32_t count = clipNames != nullptr ? clipNames->GetCount() : 0;
    if (index >= 0 && index < count && !Text((*clipNames)[index]).empty())
    {
        Open((*clipNames)[index]);
        return;
    }
    NuvraEngine::Debug::LogError(NewString(("Desktop movie: no clip at index " + std::to_string(index)).c_str()));
}

bool DesktopMoviePlayer::Open(System::String* name)
{
    // Text turns null into an empty string, so this one test rejects both. This early return
    // leaves movie as it was.
    if (Text(name).empty())
    {
        NuvraEngine::Debug::LogError(NewString("Desktop movie: a clip without a name cannot be opened"));
        return false;
    }
    // No desktop movie kit on this platform: there is no movie to open.
    NuvraEngine::Debug::LogWarning(
        NewString(("Desktop movie: this platform has no movie kit to open " + Text(BuildPath(name))).c_str()));
    CloseMovie();
    return false;
}

System::String* DesktopMoviePlayer::BuildPath(System::String* name)
{
    std::string path = Text(NuvraEngine::Application::get_streamingAssetsPath());
    // The separator is added only after a real root: "/data" and "intro" give
    // "/data/Movies/intro", while an empty root gives the relative "Movies/intro". No extension is
    // added, so the clip name must include one if it is needed.
    if (!path.empty())
        path += "/";
    path += std::string(kMovieFolder) + "/" + Text(name);
    return NewString(path.c_str());
}

void DesktopMoviePlayer::Play() {}

void DesktopMoviePlayer::Pause() {}

// Disabling and destroying both end up here, as does a refused Open; clearing the reference
// repeatedly does no harm.
void DesktopMoviePlayer::CloseMovie() { movie = nullptr; }

NuvraEngine::Texture* DesktopMoviePlayer::GetOutputTexture(DesktopMoviePlayer*) { return nullptr; }

void DesktopMoviePlayer::Update() {}
} // namespace Game

// DoNothing is looked up by name in the constructor, so its entry here and that string must stay
// the same.
VORPEX_BEGIN_CLASS(Game::DesktopMoviePlayer, "Game", "DesktopMoviePlayer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(clipNames, kFieldPublic)
    VORPEX_FIELD(openMode, kFieldPublic)
    VORPEX_FIELD(openFlagA, kFieldPublic)
    VORPEX_FIELD(openFlagB, kFieldPublic)
    VORPEX_FIELD(openValueA, kFieldPublic)
    VORPEX_FIELD(openValueB, kFieldPublic)
    VORPEX_FIELD(movie, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(onClipFinished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(PlayIndex)
    VORPEX_METHOD(DoNothing)
VORPEX_END_CLASS()
