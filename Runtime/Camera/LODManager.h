#pragma once
// LODManager: which detail levels of each level-of-detail group a camera
// shows, and how far a cross-fade between two levels has come. Groups are
// records in the manager's table (entry 0 is reserved: group index 0 means
// "in no group"); renderers name their group and their levels in their
// scene node. Culling asks the manager once per culled camera and drops the
// renderers of hidden levels; the render loops turn the per-renderer fade
// into shader input.
//
//   LODManager& manager = GetLODManager();
//   manager.AddGroup(record);                       // answers the group index
//   LODDataArray data = manager.EvaluateForCamera(camera, cameraID, deltaTime);
//   float fade = LODManager::ComputeLODFade(group, levelMask, data.m_Masks, data.m_Fades);
//
// Main thread only. Evaluation runs at most once per millisecond of the
// player clock per camera, so the eyes and passes of one frame share one
// answer; camera states not evaluated for longer than the fade duration
// are dropped.

#include "Runtime/Camera/LODData.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
constexpr int kMaxLODLevels = 8;
// Fade words other than a positive band width.
constexpr uint32_t kLODFadePercentage = 0x80000000u;
constexpr uint32_t kLODFadeAnimated = 0x80000001u;
// Also fades towards coarser levels.
constexpr uint32_t kLODFadeAnimatedBothWays = 0x80000003u;

// One group: 26 four-byte words, in this order.
struct LODGroupRecord
{
    Vector3f m_ReferencePoint;
    // The lower bound of level 0 for the percentage fade.
    float m_PercentageLowerBound = 0.0f;
    // At or beyond it the group is culled.
    float m_CullingBound = 0.0f;
    // At most kMaxLODLevels are read; more counts as kMaxLODLevels.
    int32_t m_LevelCount = 0;
    float m_UpperBounds[kMaxLODLevels] = {};
    // A positive float's bits: the width of the level's cross-fade band;
    // else one of the kLODFade words, or anything else for no fade.
    uint32_t m_FadeWords[kMaxLODLevels] = {};
    uint32_t m_Unused0[2] = {};
    // When not 0, the answer, with fade 0.
    int32_t m_ForcedMask = 0;
    uint32_t m_Unused1 = 0;
};
static_assert(sizeof(LODGroupRecord) == 26 * 4);

// The fade word of a cross-fade band of the given width.
uint32_t MakeLODFadeWidth(float width);

// What the manager needs of a culled camera.
struct LODCameraParameters
{
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    Vector3f m_Position;
};

class LODManager
{
public:
    // The cross-fade length, and the age after which a camera state goes.
    static constexpr float kFadeDuration = 0.5f;

    LODManager();
    ~LODManager();
    LODManager(const LODManager&) = delete;
    LODManager& operator=(const LODManager&) = delete;

    // Appends a group and answers its index. Camera states grow with the
    // table at their next evaluation.
    int32_t AddGroup(const LODGroupRecord& record);
    // Back to the reserved entry alone; camera states are dropped.
    void ClearGroups();
    int32_t GetGroupCount() const { return static_cast<int32_t>(m_Groups.size()); }
    const LODGroupRecord& GetGroup(int32_t index) const { return m_Groups[static_cast<size_t>(index)]; }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }

    // The camera's masks and fades, one per group; re-evaluated when the
    // player clock moved more than a millisecond since the camera's last
    // evaluation. The arrays stay valid until the next call that changes
    // the camera states.
    LODDataArray EvaluateForCamera(const LODCameraParameters& camera, int32_t cameraID, float deltaTime);
    void RemoveStaleCameraStates();
    void RemoveCamera(int32_t cameraID);
    int32_t GetCameraStateCount() const { return static_cast<int32_t>(m_CameraStates.size()); }
    // The slot this manager holds in the manager handle pool.
    int32_t GetPoolIndex() const { return m_PoolIndex; }

    // The fade value of a renderer of the given levels in a group: negative
    // for a percentage fade, in (0, 1) for a cross-fade (the finer level
    // below 0.5), 0 for none.
    static float ComputeLODFade(int32_t group, uint32_t rendererMask, const uint8_t* masks, const float* fades);

private:
    struct CameraState
    {
        explicit CameraState(int32_t cameraID) : m_CameraID(cameraID) {}
        int32_t m_CameraID;
        double m_LastEvaluation = 0.0;
        dynamic_array<uint8_t> m_Masks{kMemRenderer};
        dynamic_array<float> m_Fades{kMemRenderer};
    };

    CameraState& FindOrCreateState(int32_t cameraID, bool& created);
    void SelectLevels(const LODGroupRecord& record, float value, int32_t startLevel, uint8_t startMask,
                      float fadeStep, uint8_t& mask, float& fade) const;

    dynamic_array<LODGroupRecord> m_Groups;
    float m_LODBias = 1.0f;
    int32_t m_MaximumLODLevel = 0;
    dynamic_array<CameraState*> m_CameraStates;
    int32_t m_PoolIndex = -1;
};

// The engine's manager (made on first use, freed with the runtime).
LODManager& GetLODManager();
// One entry per slot of the manager handle pool, null where no manager
// lives; the engine's manager is at entry 0.
void GetLODManagers(LODManager* managers[kLODManagerSlotCount]);
// Evaluates every manager for a camera into its slot of data (slots without
// a manager get no groups).
void EvaluateLODManagersForCamera(const LODCameraParameters& camera, int32_t cameraID, float deltaTime,
                                  LODDataArray data[kLODManagerSlotCount]);
// A camera is going: every manager forgets it.
void RemoveCameraFromLODManagers(int32_t cameraID);
} // namespace Nuvra
