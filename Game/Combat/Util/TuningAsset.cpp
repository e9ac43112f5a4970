/*
 * Gives a newly constructed asset its ten default numbers and registers them as public fields of
 * the managed class.
 */
#include "Game/Combat/Util/TuningAsset.h"

namespace Game
{
void TuningAsset::ManagedConstructor()
{
    // The base constructor runs before the defaults are written. The header gives these fields no
    // initialisers, so a new field needs its own line here.
    ScriptableObject::ManagedConstructor();
    valueA = 3.0f;
    valueB = 5.0f;
    valueC = 0.5f;
    valueD = 1.5f;
    valueE = 1.0f;
    valueF = 0.0f;
    valueG = 0.5f;
    valueH = 2.0f;
    valueI = 5.0f;
    valueJ = 2.0f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TuningAsset, "Game", "TuningAsset", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(valueA, kFieldPublic)
    VORPEX_FIELD(valueB, kFieldPublic)
    VORPEX_FIELD(valueC, kFieldPublic)
    VORPEX_FIELD(valueD, kFieldPublic)
    VORPEX_FIELD(valueE, kFieldPublic)
    VORPEX_FIELD(valueF, kFieldPublic)
    VORPEX_FIELD(valueG, kFieldPublic)
    VORPEX_FIELD(valueH, kFieldPublic)
    VORPEX_FIELD(valueI, kFieldPublic)
    VORPEX_FIELD(valueJ, kFieldPublic)
VORPEX_END_CLASS()
