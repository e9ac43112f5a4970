/*
 * Fills a touch layout record from one of two sets of defaults, and moves it to and from JSON as
 * seven numbers. ToJson and ReadJson walk the same name table, so a value's position in their
 * arrays is what ties it to its key. A new field has to be added to both of them, to both resets
 * and to the registration at the end.
 */
#include "Game/World/TouchControls/TouchLayout.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <limits>

namespace Game
{
using NuvraEngine::Vector2;

TouchLayout* TouchLayout::Make()
{
    return Nuvra::Vorpex::New<TouchLayout>();
}

void TouchLayout::ResetFromInput(InputController* input)
{
    // Checked before the first assignment, so a raise leaves the record as it was.
    if (input == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "TouchLayout: there is no input layer to take the defaults from");
    controlScheme = 0;
    zoneVectorA = input->defaultZoneVectorA;
    zoneVectorB = input->defaultZoneVectorB;
    zoneBlend = 0.6f;
    homeHeight = -300.0f;
}

void TouchLayout::ResetToFixedDefaults()
{
    controlScheme = 0;
    zoneVectorA = Vector2(102.68f, 10.0f);
    zoneVectorB = Vector2(102.68f, 10.0f);
    zoneBlend = 0.804f;
    homeHeight = -266.0f;
}

// NaN is caught first because it fails both range comparisons and would reach the cast, which is
// undefined for it. 2.9 gives 2, -2.9 gives -2, and 3e9 gives 2147483647.
int32_t TouchLayout::SchemeFromNumber(double stored)
{
    if (std::isnan(stored))
        return 0;
    if (stored >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (stored <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(stored);
}

JsonObjectNode* TouchLayout::ToJson()
{
    // The order must match the indices ReadJson uses: 0 is the scheme, 1 and 2 the first vector, 3
    // and 4 the second, 5 the blend, 6 the height. Changing it on one side alone would load saved
    // numbers into the wrong fields.
    const double values[7] = {static_cast<double>(controlScheme), zoneVectorA.x, zoneVectorA.y, zoneVectorB.x,
                              zoneVectorB.y, zoneBlend, homeHeight};
    JsonObjectNode* node = Nuvra::Vorpex::New<JsonObjectNode>();
    for (int index = 0; index < 7; ++index)
        node->Set(Nuvra::Vorpex::NewString(Names::kTouchLayoutMembers[index]), JsonValueNode::FromNumber(values[index]));
    return node;
}

void TouchLayout::ReadJson(JsonObjectNode* stored)
{
    double values[7];
    for (int index = 0; index < 7; ++index)
        values[index] = stored->GetNumber(Nuvra::Vorpex::NewString(Names::kTouchLayoutMembers[index]));
    controlScheme = SchemeFromNumber(values[0]);
    zoneVectorA = Vector2(static_cast<float>(values[1]), static_cast<float>(values[2]));
    zoneVectorB = Vector2(static_cast<float>(values[3]), static_cast<float>(values[4]));
    zoneBlend = static_cast<float>(values[5]);
    homeHeight = static_cast<float>(values[6]);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TouchLayout, "Game", "TouchLayout", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(controlScheme, kFieldPublic)
    VORPEX_FIELD(zoneVectorA, kFieldPublic)
    VORPEX_FIELD(zoneVectorB, kFieldPublic)
    VORPEX_FIELD(zoneBlend, kFieldPublic)
    VORPEX_FIELD(homeHeight, kFieldPublic)
VORPEX_END_CLASS()
