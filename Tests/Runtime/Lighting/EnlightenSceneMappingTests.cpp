// The realtime GI scene mapping: merging a loaded scene's records, removing
// a scene again, renderer look-ups, records whose indices point past their
// lists, and the stored sizes of the records.

#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace Nuvra::Testing
{
namespace
{
// A mapping of the given systems, each with its renderer count and atlas;
// renderer instance IDs count up from firstRendererID.
EnlightenSceneMapping MakeMapping(std::initializer_list<std::pair<uint32_t, int32_t>> systems, int32_t atlasCount,
                                  int32_t firstRendererID = 100)
{
    EnlightenSceneMapping mapping;
    // Running total over the systems, so their renderer runs lie one behind the other without
    // gaps. Systems with 2, 2 and 1 renderers start at 0, 2 and 4, and the renderers get the IDs
    // 100 to 104 by default.
    uint32_t renderer = 0;
    int32_t systemIndex = 0;
    for (const auto& [rendererCount, atlas] : systems)
    {
        EnlightenSystemInformation system;
        system.m_RendererIndex = renderer;
        system.m_RendererSize = rendererCount;
        system.m_AtlasIndex = atlas;
        // The hash follows from the position, so a test can name a system by number: 1003 is
        // system 3. Two mappings made here repeat the same hashes, because the count starts at 0
        // in both.
        system.m_InputSystemHash.m_Low = 1000 + static_cast<uint64_t>(systemIndex);
        mapping.m_Systems.push_back(system);
        for (uint32_t r = 0; r < rendererCount; ++r, ++renderer)
        {
            EnlightenRendererInformation info;
            info.m_Renderer.SetInstanceID(firstRendererID + static_cast<int32_t>(renderer));
            info.m_SystemId = systemIndex;
            mapping.m_Renderers.push_back(info);
        }
        ++systemIndex;
    }
    for (int32_t a = 0; a < atlasCount; ++a)
    {
        EnlightenSystemAtlasInformation atlas;
        // Sizes grow with the index (64, 128, ...), so atlases of one mapping can be told apart
        // after others were removed.
        atlas.m_AtlasSize = 64 * (a + 1);
        mapping.m_SystemAtlases.push_back(atlas);
    }
    // Look-ups by instance ID go through this map, so it is built once the renderer list is
    // complete. A test that edits a renderer's ID by hand has to build it again.
    mapping.BuildRendererIndexMap();
    return mapping;
}
} // namespace

TEST(EnlightenSceneMapping, AddingASceneAppendsItsRecordsRebasedBehindThePresentOnes)
{
    // Three systems, five renderers, one atlas.
    EnlightenSceneMapping mapping = MakeMapping({{2, 0}, {2, 0}, {1, 0}}, 1);
    // Puts the three present systems into one range for scene 1. That is why the range of the
    // added scene is found at position 1 below, starting at system 3.
    mapping.ResetSceneRanges(1);
    EnlightenSceneMapping loaded = MakeMapping({{1, 0}, {2, 1}}, 2, 500);
    EnlightenTerrainChunksInformation chunks;
    chunks.m_FirstSystemId = 1;
    loaded.m_TerrainChunks.push_back(chunks);
    Hash128 probeSet;
    probeSet.m_Low = 9;
    loaded.m_Probesets.push_back(probeSet);

    // The present counts become the offsets: 3 systems, 5 renderers and 1 atlas. The second loaded
    // system has renderer index 1, atlas 1 and system number 1, which become 6, 2 and 4. Indices
    // that refer to different lists need different offsets, so mixing them up shows in these
    // numbers.
    mapping.AddScene(2, loaded);
    ASSERT_EQ(mapping.m_Systems.size(), 5u);
    EXPECT_EQ(mapping.m_Systems[3].m_RendererIndex, 5u);
    EXPECT_EQ(mapping.m_Systems[4].m_RendererIndex, 6u);
    EXPECT_EQ(mapping.m_Systems[3].m_AtlasIndex, 1);
    EXPECT_EQ(mapping.m_Systems[4].m_AtlasIndex, 2);
    ASSERT_EQ(mapping.m_Renderers.size(), 8u);
    EXPECT_EQ(mapping.m_Renderers[5].m_SystemId, 3);
    EXPECT_EQ(mapping.m_Renderers[7].m_SystemId, 4);
    EXPECT_EQ(mapping.m_SystemAtlases.size(), 3u);
    // The mapping had no terrain chunks of its own, so the loaded entry lands at 0, and its first
    // system moves from 1 to 1 + 3 = 4.
    EXPECT_EQ(mapping.m_TerrainChunks[0].m_FirstSystemId, 4);
    EXPECT_TRUE(mapping.m_Probesets.empty()) << "probe sets stay with their scene";
    ASSERT_EQ(mapping.m_SystemSceneRanges.size(), 2u);
    EXPECT_EQ(mapping.m_SystemSceneRanges[1].m_SceneHandle, 2);
    EXPECT_EQ(mapping.m_SystemSceneRanges[1].m_First, 3);
    EXPECT_EQ(mapping.m_SystemSceneRanges[1].m_Count, 2);
    // The loaded renderers are found by their IDs.
    const EnlightenRendererInformation* info = mapping.GetRendererInformation(502);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_SystemId, 4);
}

TEST(EnlightenSceneMapping, RemovingASceneGivesTheAtlasRemapAndRebasesWhatFollows)
{
    // Scene 1: one system on atlas 0. Scene 2: two systems on atlases 1 and
    // 2. Scene 3: one system on atlas 3.
    EnlightenSceneMapping mapping = MakeMapping({{1, 0}}, 1);
    mapping.ResetSceneRanges(1);
    mapping.AddScene(2, MakeMapping({{2, 0}, {1, 1}}, 2, 200));
    mapping.AddScene(3, MakeMapping({{3, 0}}, 1, 300));
    EnlightenTerrainChunksInformation inScene2, inScene3;
    inScene2.m_FirstSystemId = 2;
    inScene3.m_FirstSystemId = 3;
    mapping.m_TerrainChunks.push_back(inScene2);
    mapping.m_TerrainChunks.push_back(inScene3);
    // The result is a position in the range list, not the scene handle. Positions move when an
    // earlier range is removed, so scene 3 is looked up afresh further down.
    const int32_t range = mapping.FindSceneRange(2);
    ASSERT_EQ(range, 1);

    // Before this call there are 4 systems, 7 renderers and 4 atlases. Scene 2 takes away systems
    // 1 and 2, renderers 1 to 3 and atlases 1 and 2. What follows moves down by 2 systems, 3
    // renderers and 2 atlases, so the remap says that atlas indices from 3 on shift by -2.
    const LightmapRemap remap = mapping.RemoveScene(range);
    EXPECT_EQ(GetRemapFirst(remap), 3u);
    EXPECT_EQ(GetRemapShift(remap), -2);
    ASSERT_EQ(mapping.m_Systems.size(), 2u);
    EXPECT_EQ(mapping.m_Systems[1].m_AtlasIndex, 1) << "atlas 3 becomes atlas 1";
    EXPECT_EQ(mapping.m_Systems[1].m_RendererIndex, 1u);
    ASSERT_EQ(mapping.m_SystemAtlases.size(), 2u);
    EXPECT_EQ(mapping.m_SystemAtlases[1].m_AtlasSize, 64) << "scene 3's own atlas";
    // MakeMapping leaves this field at its default. Adding scene 3 behind three systems raised it
    // to 3, and removing two systems lowers it to 1.
    EXPECT_EQ(mapping.m_SystemAtlases[1].m_FirstSystemId, 1);
    ASSERT_EQ(mapping.m_Renderers.size(), 4u);
    EXPECT_EQ(mapping.m_Renderers[1].m_SystemId, 1);
    EXPECT_EQ(mapping.GetRendererInformation(200), nullptr);
    ASSERT_EQ(mapping.m_SystemSceneRanges.size(), 2u);
    EXPECT_EQ(mapping.m_SystemSceneRanges[1].m_First, 1);
    // The chunk entry that starts in the removed scene goes with it. The other one stays, and its
    // first system moves from 3 to 1.
    ASSERT_EQ(mapping.m_TerrainChunks.size(), 1u);
    EXPECT_EQ(mapping.m_TerrainChunks[0].m_FirstSystemId, 1);
    // Renderer realtime indices: the remap moves atlas 3 to 1, leaves 0.
    EXPECT_EQ(ApplyLightmapRemap(remap, 3), 1);
    EXPECT_EQ(ApplyLightmapRemap(remap, 0), 0);

    // The last range moves nothing.
    EXPECT_EQ(mapping.RemoveScene(mapping.FindSceneRange(3)), kNoLightmapRemap);
    EXPECT_EQ(mapping.FindSceneRange(3), -1);
}

TEST(EnlightenSceneMapping, LookupsAnswerNothingOutsideTheListsAndTheLowerIndexForDuplicateRenderers)
{
    EnlightenSceneMapping mapping = MakeMapping({{2, 0}, {1, 0}}, 1);
    // Renderer 2 names the same renderer as renderer 0.
    mapping.m_Renderers[2].m_Renderer.SetInstanceID(100);
    // The ID was changed behind the map's back, so the map is rebuilt. Renderers 0 and 2 now share
    // the ID 100, and the entry with the lower index has to win.
    mapping.BuildRendererIndexMap();
    const EnlightenRendererInformation* info = mapping.GetRendererInformation(100);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, &mapping.m_Renderers[0]);

    // The values just outside the valid system indices 0 and 1, one on either side.
    for (int32_t system : {-1, 2})
    {
        EXPECT_EQ(mapping.GetFirstRendererOfSystem(system), nullptr) << system;
        EXPECT_EQ(mapping.GetRendererCountOfSystem(system), 0) << system;
    }
    EXPECT_EQ(mapping.GetFirstRendererOfSystem(1), &mapping.m_Renderers[2]);
    Hash128 unknown;
    unknown.m_Low = 77;
    EXPECT_EQ(mapping.GetSystemIndexByInputHash(unknown), -1);
    EXPECT_EQ(mapping.GetAtlasByInputHash(unknown), nullptr);
    // An unknown renderer gives a default-constructed hash, not an error, so callers have to
    // compare with Hash128() to notice it.
    EXPECT_EQ(mapping.GetInputSystemHashOfRenderer(999), Hash128());
}

// Regression: records from a scene file index other lists; indices past
// them are skipped with a warning instead of being read.
TEST(EnlightenSceneMapping, RecordsWithIndicesPastTheirListsAreSkippedWithAWarning)
{
    // Three records point past their lists: system 0 names atlas 5 of one, renderer 1 names system
    // 9 of two, and system 1 starts its renderers at 40 of two. The three look-ups below meet one
    // of them each, which accounts for the three log entries.
    EnlightenSceneMapping mapping = MakeMapping({{1, 5}, {1, 0}}, 1);
    mapping.m_Renderers[1].m_SystemId = 9;
    mapping.m_Systems[1].m_RendererIndex = 40;
    LogCapture log;
    EXPECT_EQ(mapping.GetInputSystemHashOfRenderer(101), Hash128());
    EXPECT_EQ(mapping.GetAtlasOfSystem(&mapping.m_Systems[0]), nullptr);
    EXPECT_EQ(mapping.GetFirstRendererOfSystem(1), nullptr);
    EXPECT_EQ(log.Entries().size(), 3u);

    // A range naming systems the mapping lacks only drops the range.
    mapping.m_SystemSceneRanges.push_back(SceneRange{4, 1, 6});
    EXPECT_EQ(mapping.RemoveScene(0), kNoLightmapRemap);
    EXPECT_TRUE(mapping.m_SystemSceneRanges.empty());
    EXPECT_EQ(mapping.m_Systems.size(), 2u);
    // A removal whose renderer run and atlases lie past the lists stays inside them.
    mapping.ResetSceneRanges(5);
    mapping.RemoveScene(0);
    EXPECT_TRUE(mapping.m_Systems.empty());
    EXPECT_TRUE(mapping.m_Renderers.empty());
}

// Regression: merging a second scene moved stored indices near the int limit
// past it (undefined behaviour); they wrap and stay unusable, and look-ups
// through them answer nothing.
TEST(EnlightenSceneMapping, MergingRecordsWithExtremeIndicesWrapsAndLooksUpNothing)
{
    // The first AddScene goes into an empty mapping, so its offsets are 0 and INT32_MAX is kept.
    // The second adds 1 system and 2 atlases: INT32_MAX + 2 wraps to INT32_MIN + 1 for the atlas,
    // and INT32_MAX + 1 wraps to INT32_MIN for the system.
    EnlightenSceneMapping loaded = MakeMapping({{1, INT32_MAX}}, 1);
    loaded.m_Renderers[0].m_SystemId = INT32_MAX;
    EnlightenSystemAtlasInformation atlas;
    atlas.m_FirstSystemId = INT32_MAX;
    loaded.m_SystemAtlases.push_back(atlas);
    EnlightenSceneMapping combined;
    LogCapture log;
    combined.AddScene(1, loaded);
    combined.AddScene(2, loaded);
    ASSERT_EQ(combined.m_Systems.size(), 2u);
    EXPECT_EQ(combined.m_Systems[1].m_AtlasIndex, INT32_MIN + 1);
    EXPECT_EQ(combined.m_Renderers[1].m_SystemId, INT32_MIN);
    EXPECT_EQ(combined.GetAtlasOfSystem(&combined.m_Systems[1]), nullptr);
    // Both adds bring a renderer with the ID 100, and a look-up by ID prefers the lower index.
    // That record holds INT32_MAX as its system, so the answer is the empty hash through either
    // record.
    EXPECT_EQ(combined.GetInputSystemHashOfRenderer(combined.m_Renderers[1].m_Renderer.GetInstanceID()), Hash128());
}

TEST(EnlightenSceneMapping, RecordsHaveTheirStoredStreamSizes)
{
    // MakeMapping supplies one renderer, one system and one atlas. With a probe set and a chunk
    // entry added, each of the five stored lists has exactly one record, so a size change in one
    // record type shows in the total.
    EnlightenSceneMapping mapping = MakeMapping({{1, 0}}, 1);
    mapping.m_Probesets.push_back(Hash128());
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation());
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    mapping.Transfer(writer);
    // The writer is finished before the size is read, because it writes through a cache and the
    // array is complete after that.
    ASSERT_TRUE(writer.GetCachedWriter().Finish());
    // Five counts, then one renderer, system, probe set, atlas and chunk.
    EXPECT_EQ(bytes.size(), 5u * 4u + 48u + 52u + 16u + 24u + 12u);
}
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST(EnlightenSceneMapping, RemovingARangeAnswersTheShiftPairAndRenumbersFromZero)
{
    EnlightenSceneMapping mapping;
    // On an empty mapping this leaves no separate empty range in front: position 0 below holds the
    // three systems of scene 1.
    mapping.ResetSceneRanges(1);
    // Scene 1: three systems on atlases 0, 1 and 2; scene 2: two systems on its atlas.
    mapping.AddScene(1, MakeMapping({{1, 0}, {2, 1}, {1, 2}}, 3, 100));
    EXPECT_EQ(mapping.m_Systems[2].m_AtlasIndex, 2) << "adding to an empty mapping keeps the indices";
    EXPECT_EQ(mapping.m_Renderers[3].m_SystemId, 2);
    // Three systems and four renderers are present, so the new systems are 3 and 4 and the new
    // renderers 4 and 5. Renderer 5 belonged to loaded system 1 and now names 1 + 3 = 4.
    mapping.AddScene(2, MakeMapping({{1, 0}, {1, 0}}, 1, 200));
    EXPECT_EQ(mapping.m_Renderers[5].m_SystemId, 4) << "a second add offsets its system ids";

    // This call answers with a plain pair of first index and shift, where RemoveScene gives a
    // LightmapRemap. Scene 1 owned atlases 0 to 2, so indices from 3 on move by -3, and the
    // remaining scene is numbered from 0 again.
    EXPECT_EQ(mapping.RemoveSceneRange(0), (std::pair<int32_t, int32_t>(3, -3)));
    ASSERT_EQ(mapping.m_Systems.size(), 2u);
    EXPECT_EQ(mapping.m_Systems[0].m_RendererIndex, 0u);
    EXPECT_EQ(mapping.m_Systems[1].m_RendererIndex, 1u);
    EXPECT_EQ(mapping.m_Systems[0].m_AtlasIndex, 0);
    EXPECT_EQ(mapping.m_Renderers[1].m_SystemId, 1);
    EXPECT_EQ(mapping.m_SystemAtlases[0].m_FirstSystemId, 0);
    EXPECT_EQ(mapping.m_SystemSceneRanges[0].m_First, 0);
    // A pair of -1 and 0 means that no index has to move.
    EXPECT_EQ(mapping.RemoveSceneRange(0), (std::pair<int32_t, int32_t>(-1, 0))) << "the last range moves nothing";
}

TEST(EnlightenSceneMapping, TerrainChunksGiveTheirScaleOffsetAndRefuseBadCounts)
{
    // A terrain (renderer 100) over four chunk systems, 2 x 2.
    EnlightenSceneMapping mapping = MakeMapping({{1, 0}, {0, 0}, {0, 0}, {0, 0}}, 1, 100);
    EnlightenTerrainChunksInformation chunks;
    // Entry 0 covers systems 0 to 3, and the renderer of the first one stands for the whole
    // terrain. The other three systems have no renderers and are reached by their hashes, 1001 to
    // 1003.
    chunks.m_FirstSystemId = 0;
    chunks.m_NumChunksInX = 2;
    chunks.m_NumChunksInY = 2;
    mapping.m_TerrainChunks.push_back(chunks);
    Hash128 chunk3;
    chunk3.m_Low = 1003;
    Hash128 chunk1;
    chunk1.m_Low = 1001;

    int32_t first = -1, x = 0, y = 0;
    // The output pointers are optional: here the y count is left out, and the call for the unknown
    // renderer 101 passes none.
    ASSERT_TRUE(mapping.FindTerrainChunks(100, &first, &x, nullptr));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(x, 2);
    EXPECT_FALSE(mapping.FindTerrainChunks(101, nullptr, nullptr, nullptr));
    Vector4f st;
    // Chunks run along x first. System 3 is chunk 3, so x = 3 % 2 = 1 and y = 3 / 2 = 1, which
    // gives the scale 1/2 and the offset (0.5, 0.5). Chunk 1 lies at x = 1, y = 0 and gets the
    // offset (0.5, 0).
    ASSERT_TRUE(mapping.GetTerrainChunkScaleOffset(100, chunk3, st));
    EXPECT_EQ(st, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(mapping.GetTerrainChunkScaleOffset(100, chunk1, st));
    EXPECT_EQ(st, Vector4f(0.5f, 0.5f, 0.5f, 0.0f));
    Hash128 terrainHash;
    terrainHash.m_Low = 1000;
    ASSERT_TRUE(mapping.GetTerrainChunkCounts(terrainHash, x, y));
    EXPECT_EQ(y, 2);
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(chunk3, x, y)) << "only an entry's first system answers";

    // Counts from scene data that name no chunks, or chunks past the systems, find nothing.
    const std::pair<int32_t, int32_t> badCounts[] = {{0, 2}, {2, 0}, {-1, -4}, {2, 3}, {INT_MAX, INT_MAX}};
    for (const auto& [badX, badY] : badCounts)
    {
        mapping.m_TerrainChunks[0].m_NumChunksInX = badX;
        mapping.m_TerrainChunks[0].m_NumChunksInY = badY;
        EXPECT_FALSE(mapping.GetTerrainChunkScaleOffset(100, chunk3, st)) << badX << " x " << badY;
    }
}

// A renderer drawn from a static batch, with its own realtime scale-offset.
class StaticBatchedRenderer : public BaseRenderer
{
public:
    StaticBatchedRenderer(int32_t meshID, const Vector4f& own) : BaseRenderer(kRendererMesh), m_MeshID(meshID)
    {
        m_LightmapSTDynamic = own;
    }
    void Render(int32_t, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    // The mesh ID decides whether the renderer counts as batched: with 0 the record's own
    // scale-offset comes back unchanged, as the unbatched case below shows.
    int32_t GetStaticBatchMeshID() const override { return m_MeshID; }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int32_t) override {}

private:
    int32_t m_MeshID;
};

TEST(EnlightenSceneMapping, StaticBatchedRenderersDivideOutTheirOwnScaleOffset)
{
    EnlightenSceneMapping mapping;
    EnlightenRendererInformation info;
    info.m_DynamicLightmapSTInSystem = Vector4f(0.5f, 0.25f, 0.125f, 0.375f);
    // (a / sx, b / sy, c - a ox / sx, d - b oy / sy) with own (2, 0.5, 0.25, 0.5).
    const StaticBatchedRenderer batched(7, Vector4f(2.0f, 0.5f, 0.25f, 0.5f));
    // With the record (0.5, 0.25, 0.125, 0.375) the scales are 0.5 / 2 = 0.25 and 0.25 / 0.5 =
    // 0.5. The offsets are 0.125 - 0.5 * 0.25 / 2 = 0.0625 and 0.375 - 0.25 * 0.5 / 0.5 = 0.125.
    // These values are exact in binary, so plain equality works.
    EXPECT_EQ(mapping.GetRendererDynamicLightmapST(&batched, &info), Vector4f(0.25f, 0.5f, 0.0625f, 0.125f));
    const StaticBatchedRenderer unbatched(0, Vector4f(2.0f, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(mapping.GetRendererDynamicLightmapST(&unbatched, &info), info.m_DynamicLightmapSTInSystem);
    // Without a renderer there is nothing to divide out, so the record's value is returned.
    // Without a record the answer is the identity, scale 1 and offset 0.
    EXPECT_EQ(mapping.GetRendererDynamicLightmapST(nullptr, &info), info.m_DynamicLightmapSTInSystem);
    EXPECT_EQ(mapping.GetRendererDynamicLightmapST(&batched, nullptr), Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
}

TEST(EnlightenSceneMapping, CollectSceneRenderersLeavesOutRenderersStoredInAFile)
{
    auto* live = static_cast<Renderer*>(ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    auto* stored = static_cast<Renderer*>(ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    // The two renderers are made in the same way and differ just in this flag, so it alone decides
    // which of them is collected.
    stored->SetIsPersistent(true);
    dynamic_array<Renderer*> renderers;
    EnlightenSceneMapping::CollectSceneRenderers(renderers);
    // The collected list is searched, not counted, so renderers that other code keeps alive do not
    // disturb the test.
    EXPECT_NE(std::find(renderers.begin(), renderers.end(), live), renderers.end());
    EXPECT_EQ(std::find(renderers.begin(), renderers.end(), stored), renderers.end());
    stored->SetIsPersistent(false);
    DestroySingleObject(live);
    DestroySingleObject(stored);
}
} // namespace
} // namespace Nuvra::Testing
