#pragma once
// The touch controls' layout as the options edit it and the save keeps it:
// the control scheme, the input layer's two zone vectors and zone blend,
// and the sticks' home height in reference units.
//
//   TouchLayout* layout = TouchLayout::Make();
//   layout->ResetFromInput(InputController::get_Instance());

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class InputController;
class JsonObjectNode;

class TouchLayout : public System::Object
{
    VORPEX_CLASS(TouchLayout, System::Object)
public:
    static TouchLayout* Make();

    // Scheme 0, the input layer's authored zone vectors, 0.6 and -300. A
    // missing input layer is a set-up error and raises.
    void ResetFromInput(InputController* input);
    // Scheme 0, (102.68, 10.0) twice, 0.804 and -266.
    void ResetToFixedDefaults();

    // The saved form: seven numbers under their member names.
    JsonObjectNode* ToJson();
    // Reads all seven members before changing anything, so a stored object
    // that lacks one raises the JSON library's missing-member error and
    // leaves this record as it was. The scheme is truncated toward zero and
    // saturates outside the int range (the store is outside data).
    void ReadJson(JsonObjectNode* stored);
    static int32_t SchemeFromNumber(double stored);

    int32_t controlScheme;
    NuvraEngine::Vector2 zoneVectorA;
    NuvraEngine::Vector2 zoneVectorB;
    float zoneBlend;
    float homeHeight;
};
} // namespace Game
