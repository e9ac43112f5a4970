#pragma once
// TrophyDrop: the trophy that ends a run, in variants 0 to 2. Taken by a
// living player it resets and locks the player, switches to the ending
// music, opens the trophy panel with the variant (which runs that ending)
// and hides the HUD.

#include "Game/Progression/Pickups/VariantDrop.h"

namespace Game
{
class TrophyDrop : public VariantDrop
{
    VORPEX_CLASS(TrophyDrop, VariantDrop)
public:
    static constexpr const char* kSound = "PickupCard";
    static constexpr const char* kLine = "Trophy collected";
    static constexpr const char* kPanelName = "TrophyPanel";
    // The ending's track of the music table and the parameter that puts it
    // in its ending section.
    static constexpr int32_t kMusicTrack = 9;
    static constexpr const char* kMusicParameter = "Stage";
    static constexpr float kMusicParameterValue = 4.0f;

    void OnTakenFromPoolLate() override;
    void OnCollect() override;
    // At the end of the frame the game's time scale becomes 0 (pause) or
    // the developer console's time scale.
    Nuvra::Vorpex::ManagedEnumerator SetTimeScaleAtEndOfFrame(bool pause);
};
} // namespace Game
