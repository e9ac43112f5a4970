/*
 * Shows captions either as one timed text or as a track of lines run against a millisecond clock.
 * Update refreshes currentTimeMs each frame, and a chain of coroutines polls it: one waits for a
 * line's start, ShowNextLine puts the line up and moves lineIndex on, and another waits for its
 * end and starts the wait for the next. Reset ends the chain and clears the state, so each play
 * call runs it before starting a routine of its own.
 */
#include "Game/UI/Screens/CaptionPlayer.h"

#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <charconv>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

bool Visible(NuvraEngine::Component* component)
{
    // Reads the object's own active flag, so a hidden parent does not count as hidden here.
    return Obj<NuvraEngine::Component>(component) && component->get_gameObject()->get_activeSelf();
}

void SetVisible(NuvraEngine::Component* component, bool on)
{
    if (Obj<NuvraEngine::Component>(component) && component->get_gameObject()->get_activeSelf() != on)
        component->get_gameObject()->SetActive(on);
}

bool HasText(UILabel* label)
{
    // A missing or destroyed label counts as having no text.
    System::String* text = Obj<UILabel>(label) ? label->get_text() : nullptr;
    return text != nullptr && Nuvra::Vorpex::StringToUtf8(text).c_str()[0] != '\0';
}
} // namespace

CaptionLine* CaptionLine::New(System::String* key, int32_t startMs, int32_t endMs)
{
    auto* line = Nuvra::Vorpex::New<CaptionLine>();
    line->key = key;
    line->startMs = startMs;
    line->endMs = endMs;
    return line;
}

void CaptionTrack::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    lines = Nuvra::Vorpex::New<System::Collections::Generic::List<CaptionLine*>>();
}

void CaptionPlayer::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    tracks = Nuvra::Vorpex::New<TrackList>();
}

// --- Each frame --------------------------------------------------------------------------------------

void CaptionPlayer::Update()
{
    if (Obj<GameObject>(extraObject) && extraObject->get_activeSelf() != showExtraObject)
        extraObject->SetActive(showExtraObject);
    // ShowText leaves playing false, so during a single text Update goes no further than the extra
    // object and its routine handles the background itself.
    if (!playing)
        return;
    UpdateTime();
    const bool hasText = HasText(captionLabel);
    if (hasText)
        FitBackground();
    // While a track plays, the background follows the caption each frame: shown with text, hidden
    // without. It is fitted above before it appears, so it does not show up at an old width.
    if (Obj<Kite::ToolkitWidget>(background) && hasText != Visible(background))
        SetVisible(background, hasText);
    if (Obj<UILabel>(secondaryLabel) && showSecondaryLabel != Visible(secondaryLabel))
        SetVisible(secondaryLabel, showSecondaryLabel);
    // Pausing stops only the own timer. UpdateTime has already run, so with the music as clock the
    // time line goes on.
    if (paused)
        return;
    // Counted even while the music is the clock, so a later switch to the own timer continues from
    // the time since the play call and not from zero. It is added after UpdateTime, so
    // currentTimeMs lags it by one frame.
    elapsed += useScaledTime ? NuvraEngine::Time::get_deltaTime() : NuvraEngine::Time::get_unscaledDeltaTime();
}

void CaptionPlayer::UpdateTime()
{
    if (!ownTimerLatched)
    {
        // A position of -1 means the music has none to give. That latches the own timer, and since
        // Reset does not clear the latch, the music is not asked again by this component.
        const int32_t music = GameAudioManager::GetMusicPositionMs();
        if (music == -1)
            ownTimerLatched = true;
        else
        {
            ownTimerLatched = useOwnTimer;
            if (!ownTimerLatched)
            {
                currentTimeMs = music;
                return;
            }
        }
    }
    // Seconds become whole milliseconds, the fraction dropped: 2.5 s gives 2500.
    currentTimeMs = static_cast<int32_t>(elapsed * 1000.0f);
}

void CaptionPlayer::FitBackground()
{
    // The printed width is cut to whole units before the padding is added: padding 40 and a width
    // of 212.7 give 252.
    if (Obj<Kite::ToolkitWidget>(background) && Obj<UILabel>(captionLabel))
        background->set_Width(widthPadding + static_cast<int32_t>(captionLabel->get_printedSize().x));
}

void CaptionPlayer::SetCaption(System::String* text)
{
    if (!Obj<UILabel>(captionLabel))
        return;
    captionLabel->set_text(text);
    captionLabel->MarkChanged();
}

// --- Playing -----------------------------------------------------------------------------------------

void CaptionPlayer::ShowText(System::String* key, float seconds)
{
    // Must come before StartCoroutine, because Reset stops all coroutines of this component, a
    // newly started one included.
    Reset();
    StartCoroutine(ShowTextBody(key, seconds));
}

Nuvra::Vorpex::ManagedEnumerator CaptionPlayer::ShowTextBody(System::String* key, float seconds)
{
    SetCaption(Localization::Get(key));
    FitBackground();
    SetVisible(background, true);
    // This wait does not use currentTimeMs, so neither paused nor useScaledTime affects it.
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    SetVisible(background, false);
    SetCaption(NewString(""));
}

void CaptionPlayer::PlayTrackAt(int32_t index)
{
    Reset();
    playing = true;
    const int32_t count = tracks != nullptr ? tracks->GetCount() : 0;
    if (index < 0 || index >= count)
    {
        NuvraEngine::Debug::Log(NewString((kNoSuchIndex + std::to_string(index)).c_str()));
        return;
    }
    currentTrack = (*tracks)[index];
    if (currentTrack == nullptr)
    {
        NuvraEngine::Debug::Log(NewString((kNoSuchTrack + std::string("at ") + std::to_string(index)).c_str()));
        return;
    }
    StartTrack();
}

void CaptionPlayer::PlayTrack(int32_t id)
{
    Reset();
    playing = true;
    // Set before StartTrack so that the first UpdateTime already skips the music.
    if (id == kOwnTimerTrack)
        ownTimerLatched = true;
    currentTrack = FindTrack(id);
    if (currentTrack == nullptr)
    {
        NuvraEngine::Debug::Log(NewString((kNoSuchTrack + std::to_string(id)).c_str()));
        return;
    }
    StartTrack();
}

void CaptionPlayer::StartTrack()
{
    // Reset has set lineIndex to 0, so this is the track's first line.
    upcomingLine = GetUpcomingLine();
    // A track without lines has nothing to wait for.
    if (upcomingLine == nullptr)
    {
        Reset();
        return;
    }
    StartCoroutine(WaitLineStartBody(upcomingLine->startMs));
}

// The line at the current index, read afresh each time: the track's list
// may have changed while it played, and nothing past its end is read.
CaptionLine* CaptionPlayer::GetUpcomingLine()
{
    if (currentTrack == nullptr || currentTrack->lines == nullptr)
        return nullptr;
    if (lineIndex < 0 || lineIndex >= currentTrack->lines->GetCount())
        return nullptr;
    return (*currentTrack->lines)[lineIndex];
}

Nuvra::Vorpex::ManagedEnumerator CaptionPlayer::WaitLineStartBody(int32_t startMs)
{
    // A start already passed is not waited for. If the clock jumps to 5000 with lines at 1000-2000
    // and 4000-6000, the first is set and cleared at once and the second stays until 6000.
    while (currentTimeMs < startMs)
        co_yield nullptr;
    ShowNextLine();
}

void CaptionPlayer::ShowNextLine()
{
    ++lineIndex;
    shownLine = upcomingLine;
    upcomingLine = GetUpcomingLine();
    if (shownLine == nullptr)
    {
        Reset();
        return;
    }
    SetCaption(Localization::Get(shownLine->key));
    StartCoroutine(WaitLineEndBody(shownLine->endMs));
}

Nuvra::Vorpex::ManagedEnumerator CaptionPlayer::WaitLineEndBody(int32_t endMs)
{
    while (currentTimeMs < endMs)
        co_yield nullptr;
    ClearText();
    // upcomingLine was picked when the shown line began, so lines appended during the last line do
    // not extend the track. A null entry in the list ends the track just as its end does.
    if (upcomingLine != nullptr)
        StartCoroutine(WaitLineStartBody(upcomingLine->startMs));
    else
        Reset();
}

// --- Clearing ------------------------------------------------------------------------------------------

void CaptionPlayer::ClearText()
{
    SetCaption(NewString(""));
    if (Obj<UILabel>(secondaryLabel))
    {
        secondaryLabel->set_text(NewString(kSecondaryText));
        secondaryLabel->MarkChanged();
    }
}

void CaptionPlayer::Reset()
{
    ClearText();
    currentTimeMs = 0;
    lineIndex = 0;
    playing = false;
    paused = false;
    elapsed = 0.0f;
    upcomingLine = nullptr;
    shownLine = nullptr;
    currentTrack = nullptr;
    if (Visible(background))
        SetVisible(background, false);
    if (Visible(secondaryLabel))
        SetVisible(secondaryLabel, false);
    if (Obj<GameObject>(extraObject) && extraObject->get_activeInHierarchy())
        extraObject->SetActive(false);
    // Last, since Reset may be called from inside one of these coroutines, which do nothing more
    // after it.
    StopAllCoroutines();
}

CaptionTrack* CaptionPlayer::FindTrack(int32_t id)
{
    // The first match wins when two tracks share an id; null entries are skipped.
    for (int32_t i = 0; tracks != nullptr && i < tracks->GetCount(); ++i)
        if ((*tracks)[i] != nullptr && (*tracks)[i]->id == id)
            return (*tracks)[i];
    return nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CaptionLine, "Game", "CaptionLine", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(key, kFieldPublic)
    VORPEX_FIELD(startMs, kFieldPublic)
    VORPEX_FIELD(endMs, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CaptionTrack, "Game", "CaptionTrack", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(lines, kFieldPublic)
VORPEX_END_CLASS()

int32_t Game::CaptionPlayer::CutsceneNumberOf(const std::string& name)
{
    int32_t number = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, number, 10);
    // The whole name must be a number that fits: "12" gives 12 and "-3" gives -3, while "12a", "
    // 12", "+12" and an overflowing "99999999999" give 0.
    if (name.empty() || error != std::errc() || stop != end)
        return 0;
    return number;
}

void Game::CaptionPlayer::PlayCutsceneNamedBy(NuvraEngine::Object* named)
{
    std::string name;
    // A null object leaves the name empty, so cut-scene 0 is requested.
    if (named != nullptr)
        name = Nuvra::Vorpex::StringToUtf8(named->get_name()).c_str();
    Game::CutsceneDirector::PlayCutscene(true, CutsceneNumberOf(name));
}

// The fields from paused on are the running state and are not serialised; those before it are the
// component's settings.
VORPEX_BEGIN_CLASS(Game::CaptionPlayer, "Game", "CaptionPlayer", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(widthPadding, kFieldPublic)
    VORPEX_FIELD(background, kFieldPublic)
    VORPEX_FIELD(captionLabel, kFieldPublic)
    VORPEX_FIELD(useOwnTimer, kFieldPublic)
    VORPEX_FIELD(useScaledTime, kFieldPublic)
    VORPEX_FIELD(showSecondaryLabel, kFieldPublic)
    VORPEX_FIELD(secondaryLabel, kFieldPublic)
    VORPEX_FIELD(showExtraObject, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(tracks, kFieldPublic)
    VORPEX_FIELD(paused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentTimeMs, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lineIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentTrack, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upcomingLine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownLine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ownTimerLatched, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(ShowText)
    VORPEX_METHOD(PlayTrackAt)
    VORPEX_METHOD(PlayTrack)
    VORPEX_METHOD(Stop)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(ClearText)
    VORPEX_METHOD(PlayCutsceneNamedBy)
VORPEX_END_CLASS()
