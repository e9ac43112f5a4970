#pragma once
// The in-run menus' two buttons. QuitRunButton asks first and then takes
// the player from the run back to the menus (in game mode 2 to the
// mode-two panel instead), tidying the run's panels and music; the run's
// saved snapshot stays, so the next start offers to continue it.
// ResumeRunButton continues a stopped run: for free in game modes 1 and 2,
// else for the resume cost from the player's purse.
//
//   quitButton->OnClick();        // the confirm panel asks; Yes leaves the run
//   resumeButton->OnClick();      // refused (a sound) when the purse cannot pay

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CurrencyPurse;

class QuitRunButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(QuitRunButton, NuvraEngine::ScriptBehaviour)
public:
    void Begin();
    // Keys answer the menu the button sits on: its starting button takes
    // the selection and Return clicks the selected one.
    void Update();
    void OnClick();
    void ConfirmQuit();
    void CancelQuit();
    // The run's own panels, each destroyed by name.
    static void DestroyRunPanels();
    // On the flow controller: the button is hidden while the dialog asks,
    // and its panel is destroyed on the way out.
    static Nuvra::Vorpex::ManagedEnumerator ExitRoutine();

    // Serialized, in this order.
    NuvraEngine::GameObject* menuOnlyObject;
    NuvraEngine::GameObject* modeOnlyObject;
    System::String* messageKey;
    NuvraEngine::GameObject* hiddenWhileAsking;
    NuvraEngine::GameObject* submitTarget;
};

class ResumeRunButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ResumeRunButton, NuvraEngine::ScriptBehaviour)
public:
    void Begin();
    bool CanResume();
    void OnClick();
    Nuvra::Vorpex::ManagedEnumerator ResumeRoutine();
    // Game mode 2's resume: on the flow controller, so it outlives the panel.
    static Nuvra::Vorpex::ManagedEnumerator FadeRoutine();
    // While set, no run may be resumed (the flow's resume block).
    static inline bool ResumeBlocked = false;
    // The level-music parameter of levels 1 to 6.
    static constexpr int32_t kFirstMusicLevel = 1;
    static constexpr int32_t kLastMusicLevel = 6;

    CurrencyPurse* purse;
};
} // namespace Game
