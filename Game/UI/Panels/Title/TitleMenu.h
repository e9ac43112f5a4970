#pragma once
// TitleMenu: the title panel's start button. While the title is the
// current flow state, Return (or the keypad's Enter) opens the main menu in
// place of the title; the run of `runType` is started later by the
// character screen (or the main menu's direct start), which reads the type
// back through get_MenuRunType.
//
//   {"script": "Game.TitleMenu", "fields": {"runType": 1}}

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class TitleState;

class TitleMenu : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TitleMenu, NuvraEngine::ScriptBehaviour)
public:
    // While the title is the current flow state: its music once (the
    // flow's choice for the title state, which nothing else starts before
    // the first menu), and the start keys.
    void Update();
    // The start button's press: the main menu over the title.
    void OnStartButton();
    // The run type of the title the main menu was opened from (1 before any).
    static int32_t get_MenuRunType() { return MenuRunType; }

    // Serialized: the run type handed to the title state's run start.
    int32_t runType;

private:
    static inline int32_t MenuRunType = 1;
    // The title state the music was started for.
    TitleState* musicStartedFor = nullptr;
};
} // namespace Game
