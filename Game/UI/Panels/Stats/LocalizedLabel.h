#pragma once
// LocalizedLabel: writes one text into a label when its object starts, the
// localised text of its key or, with rawText, the key itself. Screens whose
// texts never change after they open carry it instead of a script of their
// own.

#include "ScriptingAPI/Component.h"

namespace Game
{
class UILabel;

class LocalizedLabel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LocalizedLabel, NuvraEngine::ScriptBehaviour)
public:
    // The text into the label; a missing label is logged and skipped.
    void Begin();
    void Start() { Begin(); }

    // Serialized, in this order.
    bool rawText;
    System::String* textKey;
    UILabel* label;
};
} // namespace Game
