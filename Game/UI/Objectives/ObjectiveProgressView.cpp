/*
 * Registers the progress record's widget references as public fields of a serializable class; the
 * record has no methods, so whatever code holds it must fill and switch the widgets.
 */
#include "Game/UI/Objectives/ObjectiveProgressView.h"

#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "ScriptingAPI/Core/GameObject.h"

VORPEX_BEGIN_CLASS(Game::ObjectiveProgressView, "Game", "ObjectiveProgressView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(currentLabel, kFieldPublic)
    VORPEX_FIELD(targetLabel, kFieldPublic)
    VORPEX_FIELD(counterLabel, kFieldPublic)
    VORPEX_FIELD(unitLabel, kFieldPublic)
    VORPEX_FIELD(layout, kFieldPublic)
VORPEX_END_CLASS()
