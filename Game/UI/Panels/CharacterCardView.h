#pragma once
// CharacterCardView: the card of one character as the character menu's
// unlock panel shows it. Until the card's own art lands it shows the
// character's name and whether the card is locked on one label, and keeps
// a detail record (a flag and four texts) the panel's details read.
//
//   card->Init(panelObject, data);
//   card->Show(character, /*locked*/ true, /*force*/ false);   // nothing when unchanged

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class UILabel;

class CharacterCardView : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterCardView, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Init(NuvraEngine::GameObject* newOwner, System::Object* newData);
    // Nothing when character and locked are unchanged and force is false.
    void Show(int32_t character, bool locked, bool force);
    // The current detail record: its flag, and its four texts through the outs.
    bool GetDetails(System::String*& text0, System::String*& text1, System::String*& text2, System::String*& text3);

    // Serialized, in this order.
    UILabel* cardLabel;
    // Run time.
    NuvraEngine::GameObject* owner;
    System::Object* data;
    int32_t shownCharacter;
    bool shownLocked;
    // How often the card was drawn (a Show that changed something or forced).
    int32_t showCount;
    bool detailFlag;
    System::String* detailText0;
    System::String* detailText1;
    System::String* detailText2;
    System::String* detailText3;
};
} // namespace Game
