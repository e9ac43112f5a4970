/*
 * Registers the marker data with the scripting runtime, accessors included.
 */
#include "Game/World/Util/PlayerGuideMarkers.h"
#include "ScriptingAPI/Core/GameObject.h"

// Only the anchor is left open to serialization; the markers and the flag are marked as not
// serialized, so they have to be set again at run time.
VORPEX_BEGIN_CLASS(Game::PlayerGuideMarkers, "Game", "PlayerGuideMarkers", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(markerA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(markerB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(guideActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Anchor)
    VORPEX_METHOD(set_Anchor)
    VORPEX_METHOD(get_MarkerA)
    VORPEX_METHOD(set_MarkerA)
    VORPEX_METHOD(get_MarkerB)
    VORPEX_METHOD(set_MarkerB)
    VORPEX_METHOD(get_GuideActive)
    VORPEX_METHOD(set_GuideActive)
VORPEX_END_CLASS()
