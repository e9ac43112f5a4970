#pragma once
// TitleMenu: the title panel's start button. While the title is the
// current flow state, Return (or the keypad's Enter) starts a new run of
// `runType` with the selected character's loadout; the title state's own
// run start does the rest (panels, run statics, the loading state).
//
//   {"script": "Game.TitleMenu", "fields": {"runType": 1}}

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class TitleMenu : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TitleMenu, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    // The start button's press: the loadout, then the run start.
    void OnStartButton();

    // Serialized: the run type handed to the title state's run start.
    int32_t runType;
};
} // namespace Game
