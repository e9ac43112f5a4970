#pragma once
// StagePanel: the panel beside an act's level scene that lists the act's
// stages while the player chooses the way on. Dealt at the level's start,
// its content hidden while a stage path starts, closed when a marker is
// reached. Entries are the content's own children under `content`.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class UnlockCondition;

class StagePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StagePanel, NuvraEngine::ScriptBehaviour)
public:
    // How the next deal shows its entries: plainly, or with an unlock.
    void UsePlainReveal() { unlockReveal = false; }
    void UseUnlockReveal() { unlockReveal = true; }
    // The content shown, the panel open.
    void Deal();
    void HideContent();
    bool HasOpenEntries() { return open; }
    void Collapse(bool instant);
    // The panel destroyed through the UI manager.
    void Close();

    NuvraEngine::GameObject* content;
    bool pending;
    bool open;
    bool unlockReveal;
    // Each entry's unlock condition in entry order (null: the entry has none).
    System::Collections::Generic::List<UnlockCondition*>* unlocks;
};
} // namespace Game
