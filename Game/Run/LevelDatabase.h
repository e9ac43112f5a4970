#pragma once
// LevelDatabase: the run's static data and the player's resource counters
// in one persistent scene component. The table loader fills its integer
// tables per difficulty; the rest of the game reads them here (weight lists
// as fresh copies), loads prefabs by name through its caches, and reads or
// changes resources through GetResourceAmount and AddResource. The enemy
// queries that aim and target live on the same class.
//
//   LevelDatabase* data = LevelDatabase::get_Instance();
//   int32_t rooms = data->RollExtraCount(level);
//   LevelDatabase::AddResource(LevelDatabase::kKeys, -1, true, x, y);
//   EnemyCharacter* best = LevelDatabase::FindBestEnemyInDirection(false, true, origin, aim, 30, 10, 0.1f);
//   EnemyCharacter* near = LevelDatabase::FindNearestEnemy(true, nullptr, point, 2.0f);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace NuvraEngine
{
class GameObject;
}

namespace System
{
class String;
}

namespace Game
{
class AltModeFloorDefinition;
class EnemyCharacter;
class TargetPoint;
class RoomData;

class LevelDatabase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LevelDatabase, NuvraEngine::ScriptBehaviour)
public:
    using IntArray = System::ArrayOf<int32_t>;
    using FloatArray = System::ArrayOf<float>;
    using RowList = System::Collections::Generic::List<IntArray*>;
    using FloatRowList = System::Collections::Generic::List<FloatArray*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using NameList = System::Collections::Generic::List<System::String*>;
    using PrefabList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using RowListArray = System::ArrayOf<RowList*>;

    // Resource kinds.
    enum ResourceKind : int32_t
    {
        kKeys = 0,
        kHealth = 1,
        kPower = 2,
        kMoney = 3,
        kMetaCurrency = 4,
        kScore = 5,
        kNoResource = 6,
        kCharacterCharge = 7,
    };
    static constexpr int32_t kKeysCap = 99;
    static constexpr int32_t kPowerCap = 99;
    static constexpr int32_t kMoneyCap = 9999;
    // The character whose money never runs out and who owns the charge.
    static constexpr int32_t kChargeCharacter = 3;

    // --- Lifecycle ------------------------------------------------------------------
    void ManagedConstructor() override;
    // The first database registers itself and survives scene loads; a later
    // one destroys its own object.
    void Awake();
    static LevelDatabase* get_Instance() { return Instance; }
    // Puts the run data's answers into the run services (with the classes).
    static void InstallServices();
    static void set_Instance(LevelDatabase* value) { Instance = value; }
    AltModeFloorDefinition* get_AltModeDefinition() { return AuthoredFloor; }
    System::Object* get_CurrentFloor() { return CurrentFloor; }
    void set_CurrentFloor(System::Object* floor) { CurrentFloor = floor; }

    // --- Table accessors (level: floor level from 1; a row outside its list
    // raises the list's index error, a missing table NullReferenceException) ---
    IntArray* GetRowForRoomCount(int32_t count);
    int32_t RollRowRoomCount(int32_t mapRow);
    int32_t GetBaseCount(int32_t level);
    int32_t RollExtraCount(int32_t level);
    IntList* GetSpecialKindWeights();
    IntList* GetSpecialVariantWeights();
    IntList* GetSpareWeights();
    IntList* GetSpecialParamWeights();
    IntList* GetCountWeightsA();
    IntList* GetEntryWeightsA();
    IntList* GetExtraWeightsA();
    IntList* GetCountWeightsB();
    IntList* GetEntryWeightsB();
    IntList* GetExtraWeightsB();
    IntList* GetCountWeightsC();
    IntList* GetEntryWeightsC();
    // Names of the kind's list (0 A, 1 B, 2 C, any other A) that start with
    // the number's digits: number 1 also takes the names of levels 10-19.
    NameList* GetChunkNames(int32_t kind, int32_t number);
    // A weighted pick from the weight row of the name in the kind's list;
    // a name not in the list raises the index error.
    int32_t DrawChunkCount(int32_t kind, System::String* name);
    IntArray* GetModifierCountWeights(int32_t level);
    int32_t PickFromRow(int32_t index);
    bool RollDropChance(int32_t index);
    IntArray* GetDropCountRow(int32_t index);
    // Row i of the item kind's drop table; at or past its end a new row
    // holding -1; null for a kind outside 0..4.
    IntArray* GetDropKindRow(int32_t kind, int32_t index);
    // Null for an index outside 0..3.
    FloatArray* GetPickupFloatRow(bool flag, int32_t index);
    RowList* GetPickupObject(bool flag);
    RowList* GetPickupObjectC() { return PickupObjectC; }
    IntArray* GetCardObject() { return CardObject; }
    IntArray* GetCardRow(int32_t index);
    IntArray* GetScreenWeights();
    IntArray* GetModifierWeights();
    RowList* GetScreenJaggedA(int32_t index);
    RowList* GetScreenJaggedB(int32_t index);
    RowList* GetCharacterRow();
    IntArray* GetRangeRow(int32_t index);
    IntArray* GetUpgradeWeightRow(int32_t index);
    // A rarity above 6 is logged and looked up all the same.
    IntArray* GetPriceRow(int32_t rarity);
    int32_t GetLastRowValue(int32_t level);
    // How many of a room's spawn entries are promoted: 0 for a record with a
    // run modifier or a pending one; else a chance roll against the tier's
    // row (the roll is drawn every time), then 1 + a pick over its three
    // weights (1000 with the console's promotion override).
    int32_t RollPromotionCount(RoomData* record);

    // The first index whose running sum passes a draw in [0, sum); 0 when
    // none does. SumRow is the plain sum.
    static int32_t PickWeighted(IntArray* row);
    static int32_t SumRow(IntArray* row);

    // --- Prefab caches ----------------------------------------------------------------
    // A name asked before gives null (returnExisting false) or its cached
    // prefab; a new name is recorded and loaded once, loaded or not, so a
    // failed name never reaches the engine's resources again. A name the
    // content has no prefab for is an error naming it and the asker, once.
    NuvraEngine::GameObject* LoadPrefab(System::String* name, bool returnExisting, NuvraEngine::Object* asker = nullptr);
    NuvraEngine::GameObject* GetPrefab(System::String* name);
    // The same cache without the error: the level warm-up lists enemies a
    // content may not carry.
    NuvraEngine::GameObject* LoadPrefabQuietly(System::String* name, bool returnExisting);
    // The cached prefab of the object name or of the name it was loaded by.
    NuvraEngine::GameObject* LoadedAs(System::String* name);
    EnemyCharacter* GetPrefabComponent(System::String* name);
    void PreloadLevelPrefabs(int32_t level);
    void FlushPrefabCacheIfDebug();
    NuvraEngine::GameObject* GetWorldPrefab(System::String* name);
    NuvraEngine::GameObject* GetUiPrefab(System::String* name);
    NuvraEngine::GameObject* GetBuilderPrefab(System::String* folder, System::String* name);
    NuvraEngine::GameObject* GetSharedAsset();
    static constexpr const char* kPrefabFolder = "Prefabs/";
    static constexpr const char* kLevelPrefabPrefix = "Enemies/";
    static constexpr const char* kWorldFolder = "World/";
    static constexpr const char* kUiFolderA = "UI/";
    static constexpr const char* kUiFolderB = "UI/Extra/";
    static constexpr const char* kSharedAssetPath = "Combat/SharedAsset";

    // --- Resources ------------------------------------------------------------------
    // Both go through the run services (whose real implementation, installed
    // with the classes, is ReadResourceAmount and ApplyResourceChange), so a
    // test's fake can stand in for the counters.
    static int32_t GetResourceAmount(int32_t kind);
    static void AddResource(int32_t kind, int32_t amount, bool showFeedback, float x, float y);
    static int32_t ReadResourceAmount(int32_t kind);
    // Changes a resource with its caps, popups, sounds and statistics; the
    // popup and statistics show the asked amount, not the applied one.
    static void ApplyResourceChange(int32_t kind, int32_t amount, bool showFeedback, float x, float y);
    // The player's money, keys, power and the meta-currency, written as
    // statistics (set) when a floor ends.
    static void RecordResourceTotals();
    // The registry's selected character index (0 without a registry).
    static int32_t SelectedCharacterIndex();
    // Statistic ids: the gain, loss and value ids are these texts followed
    // by the kind's number.
    static constexpr const char* kGainStatPrefix = "resourceGain";
    static constexpr const char* kLossStatPrefix = "resourceLoss";
    static constexpr const char* kValueStatPrefix = "resourceValue";
    static constexpr const char* kMoneyTotalStat = "totalMoney";
    static constexpr const char* kKeysTotalStat = "totalKeys";
    static constexpr const char* kPowerTotalStat = "totalPower";
    static constexpr const char* kMetaTotalStat = "totalMetaCurrency";
    // Sound table names.
    static constexpr const char* kMetaLossSound = "MetaCurrencyLoss";
    static constexpr const char* kHealthLossSound = "HealthLoss";
    static constexpr const char* kMoneySound = "Money";

    // --- Fields, in declaration order --------------------------------------------------
    NuvraEngine::Vector3 NoPosition;
    NameList* PrefabNames;
    // What each entry of PrefabNames loaded, at the same place (null where
    // the load failed): a name is found again by what was asked, which for
    // a path is not the object's name.
    PrefabList* PrefabLoads;
    PrefabList* Prefabs;
    PrefabList* WorldPrefabs;
    PrefabList* UiPrefabs;
    PrefabList* BuilderPrefabs;
    NuvraEngine::GameObject* SpawnPrefabA;
    NuvraEngine::GameObject* SpawnPrefabB;
    // The fixed floor of the tutorial and guided modes; null without one.
    AltModeFloorDefinition* AuthoredFloor;
    NuvraEngine::GameObject* SharedAsset;
    RowList* RowsByRoomCount;
    RowList* RoomCountRangeByRow;
    RowList* BaseCountByFloor;
    RowList* ExtraCountRangeByFloor;
    IntList* SpecialKindWeights;
    IntList* SpecialVariantWeights;
    NameList* ChunkNamesA;
    NameList* ChunkNamesB;
    NameList* ChunkNamesC;
    RowList* ChunkWeightsA;
    RowList* ChunkWeightsB;
    RowList* ChunkWeightsC;
    RowList* PromotionChanceRows;
    RowList* ModifierCountWeightsByFloor;
    IntList* SpareWeights;
    RowList* PickWeightRows;
    RowList* DropChanceRows;
    IntList* CountWeightsA;
    IntList* EntryWeightsA;
    IntList* ExtraWeightsA;
    IntList* CountWeightsB;
    IntList* EntryWeightsB;
    IntList* ExtraWeightsB;
    IntList* CountWeightsC;
    IntList* EntryWeightsC;
    RowList* DropCountRows;
    RowList* DropKindRows3;
    RowList* DropKindRows2;
    RowList* DropKindRows4;
    RowList* DropKindRows0;
    RowList* DropKindRows1;
    RowList* SpareObject;
    RowList* SpareRows;
    FloatRowList* PickupFloatRowsA;
    FloatRowList* PickupFloatRowsB;
    RowList* PickupObjectA;
    RowList* PickupObjectB;
    RowList* PickupObjectC;
    IntArray* CardObject;
    RowList* CardRows;
    RowList* ScreenWeightRows;
    RowListArray* ScreenJaggedA;
    RowListArray* ScreenJaggedB;
    RowListArray* CharacterRows;
    RowList* UpgradeWeightRowsByLevel;
    IntArray* UpgradeSlotWeights;
    RowList* SpareObjectB;
    RowList* RangeRowsByIndex;
    RowList* ModifierWeightRows;
    RowList* ModifierRows;
    IntList* SpecialParamWeights;
    RowListArray* PriceRowsByCharacter;
    IntArray* LastRowValues;
    // The in-run shop's rows: kind, item id, unused, minimum and maximum price.
    RowList* ShopRows;
    // The shop stock's tables: the stock-size weights, one weighted row
    // table per slot (rows: kind, value, weight, minimum and maximum price)
    // for character 3 and for the others, and the special row tables
    // (index 0 the others, 1 character 3). Null when the content has none.
    IntList* ShopStockSizeWeights;
    RowListArray* ShopSlotRows;
    RowListArray* ShopSlotRowsCharacter3;
    RowListArray* ShopSpecialRows;
    // The stock of the other game modes: three rows of kind, value, price.
    RowList* ShopFixedRows;
    // The floor state of the run in progress (its class comes with the
    // floor generator).
    System::Object* CurrentFloor;
    static LevelDatabase* Instance;

    // --- Nearest enemy ------------------------------------------------------------
    // One candidate of the nearest-enemy query: the horizontal distance and
    // the enemy, ordered by the distance alone.
    struct NMEDist
    {
        float dist;
        EnemyCharacter* nme;
        // A plain three-way comparison of the two distances.
        int32_t CompareTo(const NMEDist& other) const { return dist < other.dist ? -1 : (dist > other.dist ? 1 : 0); }
    };
    // The registry's enemy nearest to the position in the ground plane whose
    // body radius plus extra reaches it (exactly at the reach counts), other
    // than exclude and not hidden by its current behaviour; with needSight
    // an obstacle on the ray at the position's height hides it. Equal
    // distances go to the earlier enemy of the registry. Null when none.
    // A missing registry or list, a null entry or an enemy without root
    // raises NullReferenceException.
    static EnemyCharacter* FindNearestEnemy(bool needSight, EnemyCharacter* exclude, NuvraEngine::Vector3 position,
                                            float extra);
    // ------------------------------------------------------------------------------

    // In the ground plane: the registry's enemy with the lowest distance +
    // angle × weight within the angle and the distance (plus its radius),
    // or null. With refuseBlocked a world obstacle along the direction
    // refuses every enemy; with requireSight an obstacle before an enemy
    // hides it.
    static EnemyCharacter* FindBestEnemyInDirection(bool requireSight, bool refuseBlocked, NuvraEngine::Vector3 origin,
                                                    NuvraEngine::Vector3 direction, float maxAngle, float maxDistance,
                                                    float angleWeight);
    // The registry's live enemies, nearest first by horizontal distance
    // from the position (no sight test); equal distances keep their order.
    static std::vector<EnemyCharacter*> GetEnemiesByDistance(NuvraEngine::Vector3 position);
    // The registry's enemies (in its order) within range plus their radius
    // of the apex and within half the opening (degrees) of the axis, in the
    // ground plane; with the sight test an obstacle before one hides it.
    static std::vector<EnemyCharacter*> FindEnemiesInCone(bool sightTest, NuvraEngine::Vector3 apex,
                                                          NuvraEngine::Vector3 axis, float range, float opening);
    // The count nearest enemies within range plus their radius, nearest
    // first; equal distances keep the registry's order.
    static std::vector<EnemyCharacter*> FindNearestEnemies(int32_t count, bool sightTest, NuvraEngine::Vector3 centre,
                                                           float range);
    // Whether the first hit of a ground-plane ray from the origin toward
    // the enemy, maxDistance long, lies on the obstacle layer.
    static bool IsHiddenByObstacle(NuvraEngine::Vector3 origin, EnemyCharacter* enemy, float maxDistance);

    // --- The floor event planner's tables ----------------------------------------------
    // Copies of the planner's weight tables: how many floors get an event,
    // which floor (six entries, floor 1 first) and which event kind (at
    // least seven entries). A caller's changes never reach the tables.
    enum PlannerTable : int32_t
    {
        kEventCountWeights = 0,
        kEventFloorWeights = 1,
        kEventKindWeights = 2,
        // A special room's kind, variant and parameter weights.
        kSpecialKindWeights = 3,
        kSpecialVariantWeights = 4,
        kSpecialParamWeights = 5,
        // How many floors get the extra room A, and which floor (six
        // entries, floor 1 first).
        kExtraCountWeights = 6,
        kExtraFloorWeights = 7,
    };
    static std::vector<int32_t> GetEventCountWeights();
    static std::vector<int32_t> GetEventFloorWeights();
    static std::vector<int32_t> GetEventKindWeights();
    static std::vector<int32_t> GetExtraCountWeights();
    static std::vector<int32_t> GetExtraFloorWeights();
    // The level data's remains object, which finished remains leave on
    // level 2 (the resource kRemainsObjectResource); none, said once in the
    // log, when the content lacks it.
    static constexpr const char* kRemainsObjectResource = "Level/RemainsObject";
    static NuvraEngine::GameObject* GetRemainsLevelObject();
    // The sentinel point that stands for "no position": what a screen pick
    // answers when its ray hits nothing.
    static constexpr float kNoPositionValue = -99999.0f;
    static NuvraEngine::Vector3 get_NoPosition()
    {
        return NuvraEngine::Vector3(kNoPositionValue, kNoPositionValue, kNoPositionValue);
    }

    // === Enemy target queries =====================================================
    // The spatial questions attacks, effects, projectiles and enemy behaviours
    // ask about the registry's enemies. Each is one pass over the registry's
    // enemy list in its order and keeps nothing between calls; distances are
    // horizontal (x and z), and an enemy is in range when its distance is at
    // most its body radius plus the query's extra range. Sorted results keep
    // the registry's order among equal keys, so runs repeat. Results are new
    // lists owned by the caller. Bodies in Game/Run/Queries.
    //
    //   auto* cone = LevelDatabase::GetEnemiesInCone(true, origin, forward, 2.0f, 60.0f);
    //   EnemyCharacter* aim = LevelDatabase::FindAutoAimTarget(true, true, x, z, dx, dz, 30, 10, 0.1f);

    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    // An enemy with its signed angle (degrees) from a direction.
    class NMEAngle : public System::Object
    {
        VORPEX_CLASS(NMEAngle, System::Object)
    public:
        static NMEAngle* New(float angle, EnemyCharacter* enemy);
        float angle;
        EnemyCharacter* nme;
    };
    using AngleList = System::Collections::Generic::List<NMEAngle*>;

    // Nearest to the point without a range limit; equal distances keep the
    // earlier enemy. Null and distance 0 without enemies.
    static EnemyCharacter* FindNearestEnemyTo(NuvraEngine::Vector3 point, float& distance);
    static EnemyCharacter* FindNearestEnemyTo(NuvraEngine::Vector3 point);
    // The same among the enemies other than exclude.
    static EnemyCharacter* FindNearestOtherEnemy(EnemyCharacter* exclude, NuvraEngine::Vector3 point);
    // Nearest to exclude among the others that carry no timed effect of
    // that id; null when none (or without exclude, logged).
    static EnemyCharacter* FindNearestEnemyWithoutEffect(EnemyCharacter* exclude, int32_t effectId);
    // The enemies in range within half the cone angle (degrees) of the
    // direction; sorted by distance when sort is set, else in registry order.
    static EnemyList* GetEnemiesInCone(bool sort, NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction,
                                       float extra, float coneAngle);
    // The same where reaching into the cone with the body counts too.
    static EnemyList* GetEnemiesTouchingCone(bool sort, NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction,
                                             float extra, float coneAngle);
    // Every enemy (in sight, with the flag) with its signed angle, unsorted.
    static AngleList* GetEnemyAngles(bool sight, NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction);
    // The enemy in range at the smallest angle from the direction; equal
    // angles go to the later enemy.
    static EnemyCharacter* FindSmallestAngleEnemy(NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction,
                                                  float extra);
    // The best auto-aim target: the lowest distance + angle x weight within
    // the maximum angle and the range (see FindBestEnemyInDirection).
    static EnemyCharacter* FindAutoAimTarget(bool sight, bool aimCheck, float originX, float originZ, float aimX,
                                             float aimZ, float maxAngle, float range, float angleWeight);
    // Every enemy (in sight, with the flag), nearest first.
    static EnemyList* GetEnemiesByDistance(bool sight, NuvraEngine::Vector3 point);
    // At most count enemies in range; nearest first only when there are more
    // candidates than count, else all in registry order.
    static EnemyList* GetNearestEnemies(int32_t count, bool sight, NuvraEngine::Vector3 point, float extra);
    // A uniformly drawn enemy; the list must not be empty (index error).
    static EnemyCharacter* GetRandomEnemy();
    // Up to 50 draws for an enemy without a timed effect of that id; the
    // 50th draw is answered whatever it carries. Null without enemies.
    static EnemyCharacter* GetRandomEnemyWithoutEffect(int32_t effectId);
    // The registry's target point nearest to the point, claimed and taken
    // out of the pool; null when the pool is empty.
    static TargetPoint* ClaimNearestMarker(NuvraEngine::Vector3 point);
    // Up to 11 draws from the registry's target objects for one whose
    // ComboTarget is ready; null after 11 misses or without targets.
    static NuvraEngine::GameObject* GetRandomReadyTarget();
    // ==============================================================================
};
} // namespace Game
