#pragma once
// GameUtil's physics layer table: 17 layer numbers resolved once from
// their fixed names (a name the project's layer table lacks gives -1), and
// the base mask built from four of them. The flow controller resolves the
// table when it wakes; a getter asked before resolves it then.
//
//   Physics::Raycast(origin, down, hit, 50.0f, 1 << GameUtil::get_Layer7());

#include <cstdint>

namespace NuvraEngine
{
class Transform;
struct Vector3;
}

namespace Game
{
class GameUtil
{
public:
    static constexpr int32_t kLayerCount = 17;

    // Resolves the names in order Layer0 ... Layer16, then the base mask.
    static void InitLayers();
    static int32_t GetLayer(int32_t index);
    static int32_t get_Layer0() { return GetLayer(0); }
    static int32_t get_Layer1() { return GetLayer(1); }
    static int32_t get_Layer2() { return GetLayer(2); }
    static int32_t get_Layer3() { return GetLayer(3); }
    static int32_t get_Layer4() { return GetLayer(4); }
    static int32_t get_Layer5() { return GetLayer(5); }
    static int32_t get_Layer6() { return GetLayer(6); }
    static int32_t get_Layer7() { return GetLayer(7); }
    static int32_t get_Layer8() { return GetLayer(8); }
    static int32_t get_Layer9() { return GetLayer(9); }
    static int32_t get_Layer10() { return GetLayer(10); }
    static int32_t get_Layer11() { return GetLayer(11); }
    static int32_t get_Layer12() { return GetLayer(12); }
    static int32_t get_Layer13() { return GetLayer(13); }
    static int32_t get_Layer14() { return GetLayer(14); }
    static int32_t get_Layer15() { return GetLayer(15); }
    static int32_t get_Layer16() { return GetLayer(16); }
    // (1 << Layer0) + (1 << Layer1) + (1 << Layer3) + (1 << Layer2), each
    // shift taken modulo 32.
    static int32_t get_BaseMask();

    // The game's one comparison of a value with a target, shared by goals
    // and stat references: mode 0 at least, 1 equal, 2 at most. Progress is
    // written only where the mode gives one (mode 0 always, mode 2 for a
    // negative target), so callers set it first. Another mode logs an error
    // and is never met. A target of 0 gives progress 1 while the condition
    // holds and 0 otherwise, never a division by zero.
    static bool CompareProgress(int32_t mode, int32_t value, int32_t target, double& progress);
    // The progress of a value towards a target by mode (the goals' computed
    // progress): modes 0 and 2 the clamped ratio, mode 1 gives 0, another
    // mode logs the same error and gives 0.
    static double RatioProgress(int32_t mode, int32_t value, int32_t target);

    // The game's eases of a progress t (clamped to 0..1): 0 square root,
    // 1 out-quad, 2 linear, 3 square, 4 cube, 5 the arch 4(t - t²),
    // 6 smoothstep, 7 t + t² - t³; another kind logs and gives t.
    static float Ease(int32_t kind, float t);

    // Distances and lengths in the horizontal plane (y left out).
    static float FlatSqrDistance(NuvraEngine::Transform* transform, NuvraEngine::Vector3 point);
    static float FlatSqrDistance(NuvraEngine::Vector3 a, NuvraEngine::Vector3 b);
    static float FlatSqrMagnitude(NuvraEngine::Vector3 v);
    static float FlatMagnitude(NuvraEngine::Vector3 v);

    // Turns about the world up axis toward the point's horizontal
    // direction: by the remaining angle x rate x frame time, by at most
    // maxDegrees, or at once. A point within 0.001 horizontally turns
    // nothing.
    static void TurnTowardsSmooth(NuvraEngine::Transform* transform, NuvraEngine::Vector3 point, float rate);
    static void TurnTowardsLimited(NuvraEngine::Transform* transform, NuvraEngine::Vector3 point, float maxDegrees);
    static void TurnTowards(NuvraEngine::Transform* transform, NuvraEngine::Vector3 point);

    // Signed angles in degrees, positive turning right seen from above:
    // from the transform's forward to the flattened direction to the point,
    // from world forward to the direction, from one direction to another.
    static float SignedAngleTo(NuvraEngine::Transform* transform, NuvraEngine::Vector3 point);
    static float SignedYaw(NuvraEngine::Vector3 direction);
    static float SignedAngle(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);

private:
    static inline bool s_Resolved = false;
    static inline int32_t s_Layers[kLayerCount] = {};
    static inline int32_t s_BaseMask = 0;
};
} // namespace Game
