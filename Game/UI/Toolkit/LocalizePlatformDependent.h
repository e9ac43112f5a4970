#pragma once
// LocalizePlatformDependent: shows the localised text of one of two keys on
// the label or sprite of its object, the first while the device overlay is
// visible (the touch device's wording), the other otherwise. An empty key
// falls back to the label's own text as the key.
//
//   localize->keyWhenVisible = NewString("tap_to_start");
//   localize->keyOtherwise = NewString("press_to_start");

#include "ScriptingAPI/Component.h"

namespace Game
{
class LocalizePlatformDependent : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LocalizePlatformDependent, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void OnEnable();
    void Localize();
    // A label's text (or the default text of the input it serves), or a
    // sprite's name; an empty text changes nothing.
    void set_value(System::String* text);

    // Serialized, in this order.
    System::String* keyWhenVisible;
    System::String* keyOtherwise;
    // Run time.
    bool started;
};
} // namespace Game
