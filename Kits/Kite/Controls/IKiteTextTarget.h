#pragma once
// IKiteTextTarget: what a text input asks of the label it types into: the
// text and its colour, where the caret and selection are drawn, and which
// character lies at a point or a key's move away. The game's label
// implements it.
//
//   IKiteTextTarget* label = NuvraEngine::ManagedAs<IKiteTextTarget>(input->label);
//   label->set_text(NewString("name"));
//   int32_t below = label->CharacterIndexForKey(caret, static_cast<int32_t>(KeyCode::DownArrow));

#include "Kits/Kite/KiteList.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class IKiteTextTarget
{
    VORPEX_INTERFACE(IKiteTextTarget)
    virtual System::String* get_text() = 0;
    virtual void set_text(System::String* value) = 0;
    virtual NuvraEngine::Color get_color() = 0;
    virtual void set_color(NuvraEngine::Color value) = 0;
    // The index into the text of the character at a world point.
    virtual int32_t GetCharacterAtPosition(NuvraEngine::Vector3 worldPosition, bool precise) = 0;
    // Where the caret goes from an index on a key (arrows, Home, End).
    virtual int32_t CharacterIndexForKey(int32_t currentIndex, int32_t key) = 0;
    // The caret quad (at end) and the selection quads (start to end) in the
    // label's space; the colours are the ones to draw them in.
    virtual void FillCaretAndSelection(int32_t start, int32_t end, KiteList<NuvraEngine::Vector3>* caret,
                                       KiteList<NuvraEngine::Vector3>* highlight, NuvraEngine::Color caretColor,
                                       NuvraEngine::Color highlightColor) = 0;

protected:
    ~IKiteTextTarget() = default;
};
} // namespace Kite
