#pragma once
// CaptionPlayer: the captions of a UI panel: single timed texts, and
// caption tracks whose lines appear and disappear at fixed points of a time
// line. The time line is the playing music's position in milliseconds, or
// the component's own elapsed timer once the music cannot tell its position,
// the component is set to use its own timer or track 9 was played (from then
// on for good). Texts are localisation keys.
//
//   auto* captions = panel->GetComponentInChildren<CaptionPlayer>(true);
//   captions->PlayTrack(3);            // the track with id 3, line by line
//   captions->ShowText(key, 2.5f);     // cancels the track, shows one text
//
// Every play call starts with Reset, so a new caption always cancels the
// running one and its routines.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class Object;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class UILabel;

class CaptionLine : public System::Object
{
    VORPEX_CLASS(CaptionLine, System::Object)
public:
    static CaptionLine* New(System::String* key, int32_t startMs, int32_t endMs);
    System::String* key;
    int32_t startMs;
    int32_t endMs;
};

class CaptionTrack : public System::Object
{
    VORPEX_CLASS(CaptionTrack, System::Object)
public:
    void ManagedConstructor() override;
    int32_t id;
    System::Collections::Generic::List<CaptionLine*>* lines;
};

class CaptionPlayer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CaptionPlayer, NuvraEngine::ScriptBehaviour)
public:
    using TrackList = System::Collections::Generic::List<CaptionTrack*>;

    static constexpr const char* kPanelName = "Captions";
    static constexpr int32_t kOwnTimerTrack = 9;
    static constexpr const char* kSecondaryText = "";
    static constexpr const char* kNoSuchIndex = "Captions: no caption track at index ";
    static constexpr const char* kNoSuchTrack = "Captions: no caption track ";

    void ManagedConstructor() override;
    void Start() { Reset(); }
    void Update();

    void ShowText(System::String* key, float seconds);
    void PlayTrackAt(int32_t index);
    void PlayTrack(int32_t id);
    void Stop() { Reset(); }
    void Reset();
    void ClearText();
    CaptionTrack* FindTrack(int32_t id);
    // Plays the cut-scene whose number is the object's name ("3" plays
    // cut-scene 3; a name that is not a decimal number plays 0).
    static void PlayCutsceneNamedBy(NuvraEngine::Object* named);
    static int32_t CutsceneNumberOf(const std::string& name);

    int32_t widthPadding;
    Kite::ToolkitWidget* background;
    UILabel* captionLabel;
    bool useOwnTimer;
    bool useScaledTime;
    bool showSecondaryLabel;
    UILabel* secondaryLabel;
    bool showExtraObject;
    NuvraEngine::GameObject* extraObject;
    TrackList* tracks;
    bool paused;
    int32_t currentTimeMs;
    int32_t lineIndex;
    CaptionTrack* currentTrack;
    CaptionLine* upcomingLine;
    CaptionLine* shownLine;
    float elapsed;
    bool ownTimerLatched;
    bool playing;

private:
    void UpdateTime();
    void StartTrack();
    void ShowNextLine();
    void FitBackground();
    void SetCaption(System::String* text);
    CaptionLine* GetUpcomingLine();
    Nuvra::Vorpex::ManagedEnumerator WaitLineStartBody(int32_t startMs);
    Nuvra::Vorpex::ManagedEnumerator WaitLineEndBody(int32_t endMs);
    Nuvra::Vorpex::ManagedEnumerator ShowTextBody(System::String* key, float seconds);
};
} // namespace Game
