#pragma once
// BoardEventDraw: one board event on the card map, earned by a kind-4
// charge of the action bar. It draws one of eleven event kinds with the
// level data's weights, shows the map's banner and flash, and then changes
// the board: variants and tiers of combat cards up or down, a reveal of the
// hidden cards, an extra card, an action charge, or locked cards. Each
// touched card plays its own small effect.
//
//   Nuvra::Vorpex::New<BoardEventDraw>()->Start(map);   // runs on the action bar
//
// The event codes index the weight array (LevelDatabase::GetCardObject);
// the events that pick several cards read their count row from
// LevelDatabase::GetCardRow.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class RoomCard;
class RoomCardMap;

class BoardEventDraw : public System::Object
{
    VORPEX_CLASS(BoardEventDraw, System::Object)
public:
    using CardList = System::Collections::Generic::List<RoomCard*>;

    static constexpr int32_t kRaiseVariant = 0;
    static constexpr int32_t kLowerVariant = 1;
    static constexpr int32_t kRaiseTier = 2;
    static constexpr int32_t kLowerTier = 3;
    static constexpr int32_t kRevealCards = 4;
    static constexpr int32_t kParamCard = 5;
    static constexpr int32_t kKindSixCard = 6;
    static constexpr int32_t kSpecialCard = 7;
    static constexpr int32_t kChargeActionTwo = 8;
    static constexpr int32_t kChargeActionThree = 9;
    static constexpr int32_t kLockCards = 10;
    static constexpr int32_t kCodeCount = 11;

    // The banner's wait, the flash's wait, the gap between touched cards,
    // and how long a spawned visual lives.
    static constexpr float kBannerTime = 2.6f;
    static constexpr float kFlashTime = 1.4f;
    static constexpr float kCardGap = 0.25f;
    static constexpr float kVisualLife = 4.0f;
    static constexpr const char* kBannerState = "BoardEventBanner";
    static constexpr const char* kBannerSound = "BoardEventSound";
    static constexpr const char* kStatistic = "board_events";

    // Starts the draw routine on the action bar.
    void Start(RoomCardMap* map);
    static bool IsPossible(RoomCardMap* map, int32_t code);
    static void Apply(RoomCardMap* map, int32_t code);
    static void SpawnVisual(RoomCardMap* map, int32_t code);
    static void PlaySound(int32_t code);
    static void CardEffect(int32_t flipValue, RoomCard* card, NuvraEngine::GameObject* effect, int32_t code,
                           float delay);
    static void RevealQuick(RoomCardMap* map);
    // The weighted draw, repeated until a possible code comes up; -1 when
    // no code the weights can reach is possible.
    static int32_t Draw(RoomCardMap* map);
    // The main cards a multi-card event may change, in board order.
    static CardList* Candidates(RoomCardMap* map, int32_t code);

    // Draws started in this process.
    static int32_t get_StartCount() { return StartCount; }

private:
    static Nuvra::Vorpex::ManagedEnumerator DrawRoutine(RoomCardMap* map);
    static Nuvra::Vorpex::ManagedEnumerator CardEffectRoutine(int32_t flipValue, RoomCard* card,
                                                              NuvraEngine::GameObject* effect, int32_t code,
                                                              float delay);
    static void ChangeCards(RoomCardMap* map, int32_t code);
    static inline int32_t StartCount = 0;
};
} // namespace Game
