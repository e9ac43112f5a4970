// Generated type trees against the stored field lists they must match node
// by node: names, types and meta flags (0x1 the stored-field mark, 0x4000
// padding after the field, 0x8000 padding somewhere inside). A file written
// to these lists compares equal and needs no guided read.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Files/StreamedResource.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Tests/Runtime/Serialize/StoredFieldTreeSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
// Compares generated type trees with hand-written lists that hold one text line per node: depth,
// type, name and flags, each parent before its children. A StoredList gives a trace name, a
// function that builds the tree, a path to the node to start from and the expected lines; Subtree
// turns the tree from that node down into lines, with the start node at depth 0. The first test
// covers single values and the object model's classes, the second the settings managers, the
// material and the mesh. Since order counts, a field moved within a listed part fails just as a
// renamed one does.
TEST(StoredFieldTrees, GeneratedTreesMatchTheStoredFieldLists)
{
    // These entries pick single nodes by path. "Base" is the root itself, while the other paths
    // start at a child of the root. A vector's element is reached as "data" with the Array node
    // between them left out, as in m_QualitySettings, data, name. A path selects one node, so
    // AnimationCurve appears once for each of its fields.
    const StoredList lists[] = {
        {"StreamedResource", [] { return ValueTree<StreamedResource>(StreamedResource::kTypeName); }, {"Base"},
         StreamedResourceLines()},
        {"NamedObject m_Name", [] { return ObjectTree(TextAsset::kClassID); }, {"m_Name"},
         StringField("m_Name", 0x1)},
        {"AnimationCurve", [] { return ValueTree<AnimationCurve>("AnimationCurve"); }, {"m_PreInfinity"},
         {"0 int m_PreInfinity 0x1"}},
        {"AnimationCurve", [] { return ValueTree<AnimationCurve>("AnimationCurve"); }, {"m_PostInfinity"},
         {"0 int m_PostInfinity 0x1"}},
        {"AnimationCurve", [] { return ValueTree<AnimationCurve>("AnimationCurve"); }, {"m_RotationOrder"},
         {"0 int m_RotationOrder 0x1"}},
        // A quality level's name: a settings field (0x800) padded after.
        {"QualitySettings level", [] { return ObjectTree(QualitySettings::kClassID); },
         {"m_QualitySettings", "data", "name"}, StringField("name", 0x800)},
    };
    for (const StoredList& list : lists)
    {
        // Three entries share the trace name AnimationCurve; the field name in the compared lines
        // tells them apart.
        SCOPED_TRACE(list.m_Name);
        // Depth is counted from the selected node: a quality level's name sits at depth 4 in the
        // full tree, but is expected here from depth 0, as StringField gives it.
        EXPECT_EQ(Subtree(list.m_Tree(), list.m_Path), list.m_Expected);
    }

    // The object model's classes, whole; a component's game object and a
    // transform's links are strong references skipped in live copies.
    const std::vector<std::string> component = ReferenceField(1, "PPtr<GameObject>", "m_GameObject", 0x10041);
    // Members at depth 2, ready to follow a depth 1 node. The same lines serve position and scale,
    // whose nodes both carry 0x800.
    const std::vector<std::string> vector3 = {"2 float x 0x800", "2 float y 0x800", "2 float z 0x800"};
    // The transform's fields without a root line, because Transform and RectTransform each put
    // their own in front. A vector reads as four nodes: the vector, an Array inside it, then the
    // size and one "data" node for the element type, both a level below the Array. That is why the
    // child reference starts at depth 3. The children carry 0x10041 but the father 0x10001, so the
    // two references cannot share one flag value.
    const std::vector<std::string> transform = Join(
        component, std::vector<std::string>{"1 Quaternionf m_LocalRotation 0x800", "2 float x 0x800", "2 float y 0x800",
                                            "2 float z 0x800", "2 float w 0x800", "1 Vector3f m_LocalPosition 0x800"},
        vector3, std::vector<std::string>{"1 Vector3f m_LocalScale 0x800"}, vector3,
        std::vector<std::string>{"1 vector m_Children 0x10041", "2 Array Array 0x10041", "3 int size 0x10041"},
        ReferenceField(3, "PPtr<Transform>", "data", 0x10041),
        ReferenceField(1, "PPtr<Transform>", "m_Father", 0x10001));
    // Starts as the transform's lines unchanged; the rect transform's own fields have to follow
    // them.
    std::vector<std::string> rectTransform = Join(std::vector<std::string>{"0 RectTransform Base 0x0"}, transform);
    // The order of the names is the stored order. Each name adds three lines, 15 in total, with
    // 0x0 where the vectors of the transform part have 0x800.
    for (const char* name : {"m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta", "m_Pivot"})
        rectTransform.insert(rectTransform.end(), {FormatString("1 Vector2f %s 0x0", name).c_str(), "2 float x 0x0",
                                                   "2 float y 0x0"});
    // What follows the vector node of both tags and layers. 0x8800 is 0x8000 and 0x800 together:
    // padding inside, brought by the string elements, and the settings flag. The size is a plain
    // number and has 0x800 alone. Deeper moves the string's lines from depth 0 to 3, level with
    // the size.
    const std::vector<std::string> stringVector =
        Join(std::vector<std::string>{"2 Array Array 0x8800", "3 int size 0x800"},
             Deeper(StringField("data", 0x800), 3));
    // The numbers 33, 20 and 23 are class IDs given straight to ObjectTree; 23 builds a
    // MeshRenderer, as its root line shows, and stands for the renderer's fields. Flags combine by
    // bits: 0xc000 on a sorting layer entry is 0x4000 and 0x8000, padding after it and inside it.
    // The inside mark also climbs to the parents: the entry's name string is the reason that the
    // entry, the Array and m_SortingLayers have it, while the size beside the entry stays at 0x0.
    const StoredList classes[] = {
        {"GameObject", [] { return ObjectTree(GameObject::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 GameObject Base 0x8000", "1 vector m_Component 0x10041",
                                       "2 Array Array 0x10041", "3 int size 0x10041", "3 pair data 0x10041",
                                       "4 int first 0x10041"},
              ReferenceField(4, "PPtr<Component>", "second", 0x10041),
              std::vector<std::string>{"1 unsigned int m_Layer 0x0"}, Deeper(StringField("m_Name", 0), 1),
              std::vector<std::string>{"1 UInt16 m_Tag 0x0", "1 bool m_IsActive 0x0"})},
        {"Transform", [] { return ObjectTree(Transform::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 Transform Base 0x0"}, transform)},
        {"RectTransform", [] { return ObjectTree(RectTransform::kClassID); }, {"Base"}, rectTransform},
        {"TagManager", [] { return ObjectTree(TagManager::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 TagManager Base 0x8000", "1 vector tags 0x8800"}, stringVector,
              std::vector<std::string>{"1 vector layers 0x8800"}, stringVector,
              std::vector<std::string>{"1 vector m_SortingLayers 0x8000", "2 Array Array 0x8000", "3 int size 0x0",
                                       "3 SortingLayerEntry data 0xc000"},
              Deeper(StringField("name", 0), 4), std::vector<std::string>{"4 unsigned int uniqueID 0x0"})},
        {"PreloadData", [] { return ObjectTree(PreloadData::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 PreloadData Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
              std::vector<std::string>{"1 vector m_Assets 0x0", "2 Array Array 0x0", "3 int size 0x0"},
              ReferenceField(3, "PPtr<Object>", "data", 0),
              std::vector<std::string>{"1 vector m_Dependencies 0x8000", "2 Array Array 0x8000", "3 int size 0x0"},
              Deeper(StringField("data", 0), 3))},
        {"TextAsset", [] { return ObjectTree(TextAsset::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 TextAsset Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
              Deeper(StringField("m_Script", 0x4000001), 1), Deeper(StringField("m_PathName", 0x1), 1))},
        {"MeshFilter", [] { return ObjectTree(33); }, {"Base"},
         Join(std::vector<std::string>{"0 MeshFilter Base 0x0"}, component,
              ReferenceField(1, "PPtr<Mesh>", "m_Mesh", 0x800))},
        // A behaviour's flag is stored as a byte and padded after.
        {"Camera", [] { return ObjectTree(20); }, {"Base"},
         Join(std::vector<std::string>{"0 Camera Base 0x8000", "1 PPtr<GameObject> m_GameObject 0x10041",
                                       "1 UInt8 m_Enabled 0x4101", "1 unsigned int m_ClearFlags 0x800",
                                       "1 ColorRGBA m_BackGroundColor 0x800", "1 Rectf m_NormalizedViewPortRect 0x0",
                                       "1 float near clip plane 0x0", "1 float far clip plane 0x0",
                                       "1 float field of view 0x800", "1 bool orthographic 0x4000",
                                       "1 float orthographic size 0x0", "1 float m_Depth 0x0",
                                       "1 BitField m_CullingMask 0x0", "1 int m_RenderingPath 0x0",
                                       "1 PPtr<RenderTexture> m_TargetTexture 0x0", "1 int m_TargetDisplay 0x0",
                                       "1 int m_TargetEye 0x0", "1 bool m_HDR 0x0", "1 bool m_OcclusionCulling 0x4000",
                                       "1 float m_StereoConvergence 0x0", "1 float m_StereoSeparation 0x0",
                                       "1 bool m_StereoMirrorMode 0x0"})},
        {"Renderer", [] { return ObjectTree(23); }, {"Base"},
         {"0 MeshRenderer Base 0x8000", "1 PPtr<GameObject> m_GameObject 0x10041", "1 bool m_Enabled 0x4001",
          "1 UInt8 m_CastShadows 0x0", "1 bool m_ReceiveShadows 0x4000", "1 UInt16 m_LightmapIndex 0x800001",
          "1 UInt16 m_LightmapIndexDynamic 0x800001", "1 Vector4f m_LightmapTilingOffset 0xa00001",
          "1 Vector4f m_LightmapTilingOffsetDynamic 0xa00001", "1 vector m_Materials 0x0",
          "1 vector m_SubsetIndices 0x1", "1 PPtr<Transform> m_StaticBatchRoot 0x1", "1 bool m_UseLightProbes 0x4000",
          "1 int m_ReflectionProbeUsage 0x0", "1 PPtr<Transform> m_ProbeAnchor 0x4000", "1 int m_SortingLayerID 0x1",
          "1 SInt16 m_SortingOrder 0x4001"}},
    };
    for (const StoredList& list : classes)
    {
        SCOPED_TRACE(list.m_Name);
        const std::vector<std::string> lines = Subtree(list.m_Tree(), list.m_Path);
        // Camera and renderer: their own fields (the values' members are
        // checked with the value types); a mesh renderer's own follow the
        // renderer's.
        const bool topOnly = std::string(list.m_Name) == "Camera" || std::string(list.m_Name) == "Renderer";
        // The lists of these two entries stop at depth 1, so deeper lines are dropped from the
        // generated side before the comparison. The choice goes by the trace name in the table
        // above: renaming an entry there would switch the cut off.
        std::vector<std::string> compared = topOnly ? TopLevel(lines) : lines;
        // The renderer's list has 17 lines, so a tree with 20 top-level lines would be cut to its
        // first 17. A shorter tree is left as it is, so a missing renderer field still fails.
        if (std::string(list.m_Name) == "Renderer" && compared.size() > list.m_Expected.size())
            compared.resize(list.m_Expected.size());
        EXPECT_EQ(compared, list.m_Expected);
    }
    // The cut to the top level hides the member of the camera's BitField, so it is looked up by
    // itself. The flags of parent and member differ: 0x0 on the node, 0x400001 on m_Bits.
    const std::vector<std::string> mask = Subtree(ObjectTree(20), {"m_CullingMask"});
    EXPECT_EQ(mask, (std::vector<std::string>{"0 BitField m_CullingMask 0x0", "1 unsigned int m_Bits 0x400001"}));
    // The curve's key list carries flag 1 on its node.
    const std::vector<std::string> curve = Subtree(ValueTree<AnimationCurve>("AnimationCurve"), {"m_Curve"});
    // Guards the index below: on an empty result ASSERT leaves the test instead of letting it read
    // past the end.
    ASSERT_FALSE(curve.empty());
    // Compares the vector's own line and none of the key lines after it.
    EXPECT_EQ(curve[0], "0 vector m_Curve 0x1");
}
// The settings managers, the material and the mesh, whole. Flags are
// inherited: what a node carries, its children carry too (less 0x8000).
TEST(StoredFieldTrees, SettingsMaterialAndMeshTreesMatchTheirStoredFieldLists)
{
    using Lines = std::vector<std::string>;
    // A name-keyed map entry of the material's saved properties.
    const auto propertyMap = [](const char* name, const Lines& value) {
        // Starts at depth 2, because the three maps are members of m_SavedProperties at depth 1.
        // The key is a struct at depth 5 with its string at 6. The value lines are appended
        // untouched, so the caller has to give them from depth 5 on, beginning with the node named
        // "second". The padding in the key's string puts 0x8000 on the key, the pair, the Array
        // and the map, but not on the size.
        return Join(Lines{FormatString("2 map %s 0x8000", name).c_str(), "3 Array Array 0x8000", "4 int size 0x0",
                          "4 pair data 0x8000", "5 FastPropertyName first 0x8000"},
                    Deeper(StringField("name", 0), 6), value);
    };
    // Follows either of the two Vector2f nodes at depth 6; x and y repeat the 0x200000 of their
    // parent.
    const Lines vector2 = {"7 float x 0x200000", "7 float y 0x200000"};
    // Joined in stored order. stringTagMap is written out and not made by propertyMap, because its
    // key is a plain string and it sits one level higher. The value of m_TexEnvs contains no
    // padding and has 0x0, yet its pair has 0x8000 on account of the key.
    const Lines material = Join(
        Lines{"0 Material Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
        ReferenceField(1, "PPtr<Shader>", "m_Shader", 0), Deeper(StringField("m_ShaderKeywords", 0), 1),
        Lines{"1 unsigned int m_LightmapFlags 0x0", "1 int m_CustomRenderQueue 0x0", "1 map stringTagMap 0x8000",
              "2 Array Array 0x8000", "3 int size 0x0", "3 pair data 0x8000"},
        Deeper(StringField("first", 0), 4), Deeper(StringField("second", 0), 4),
        Lines{"1 NuvraPropertySheet m_SavedProperties 0x8000"},
        propertyMap("m_TexEnvs", Join(Lines{"5 NuvraTexEnv second 0x0"},
                                      ReferenceField(6, "PPtr<Texture>", "m_Texture", 0),
                                      Lines{"6 Vector2f m_Scale 0x200000"}, vector2,
                                      Lines{"6 Vector2f m_Offset 0x200000"}, vector2)),
        propertyMap("m_Floats", Lines{"5 float second 0x0"}),
        propertyMap("m_Colors", Join(Lines{"5 ColorRGBA second 0x200000"},
                                     Fields(6, "float", {"r", "g", "b", "a"}, 0x200000))));

    // In a run of bools the padding flag stands on the last one: m_MTRendering,
    // m_MobileMTRendering and m_Stereoscopic3D take three bytes, then one of padding before the
    // next int. Where Fields is given 0x4000, each bool is padded by itself, so the four from
    // xboxEnableHeadOrientation on take 16 bytes and not four. Some ints carry the flag too,
    // although they already end on a four-byte boundary. Names are compared as text, so "4:3" and
    // the names with spaces have to stay exactly as they are.
    const Lines playerSettings = Join(
        Lines{"0 PlayerSettings Base 0x8000", "1 bool AndroidProfiler 0x4000", "1 int defaultScreenOrientation 0x0",
              "1 int targetDevice 0x0", "1 bool useOnDemandResources 0x4000", "1 int accelerometerFrequency 0x4000"},
        Deeper(StringField("companyName", 0), 1), Deeper(StringField("productName", 0), 1),
        ReferenceField(1, "PPtr<Texture2D>", "defaultCursor", 0),
        Lines{"1 Vector2f cursorHotspot 0x200000", "2 float x 0x200000", "2 float y 0x200000",
              // The two unnamed bytes have names of this system's own.
              "1 bool m_ReservedFlagA 0x4000"},
        ReferenceField(1, "PPtr<Texture2D>", "m_VirtualRealitySplashScreen", 0),
        Fields(1, "int",
               {"defaultScreenWidth", "defaultScreenHeight", "defaultScreenWidthWeb", "defaultScreenHeightWeb",
                "m_RenderingPath", "m_MobileRenderingPath", "m_ActiveColorSpace"}),
        Fields(1, "bool", {"m_MTRendering", "m_MobileMTRendering"}), Lines{"1 bool m_Stereoscopic3D 0x4000"},
        Fields(1, "int",
               {"iosShowActivityIndicatorOnLoading", "androidShowActivityIndicatorOnLoading",
                "iosAppInBackgroundBehavior", "displayResolutionDialog"}),
        Fields(1, "bool",
               {"iosAllowHTTPDownload", "allowedAutorotateToPortrait", "allowedAutorotateToPortraitUpsideDown",
                "allowedAutorotateToLandscapeRight", "allowedAutorotateToLandscapeLeft", "useOSAutorotation",
                "use32BitDisplayBuffer"}),
        Lines{"1 bool disableDepthAndStencilBuffers 0x4000"},
        Fields(1, "bool",
               {"defaultIsFullScreen", "defaultIsNativeResolution", "runInBackground", "captureSingleScreen",
                "Override IPod Music", "muteOtherAudioSources", "Prepare IOS For Recording", "submitAnalytics",
                "usePlayerLog", "bakeCollisionMeshes", "forceSingleInstance", "resizableWindow", "m_ReservedFlagB",
                "gpuSkinning", "xboxPIXTextureCapture", "xboxEnableAvatar", "xboxEnableKinect",
                "xboxEnableKinectAutoTracking", "xboxEnableFitness", "visibleInBackground"}),
        Lines{"1 bool allowFullscreenSwitch 0x4000", "1 int macFullscreenMode 0x0", "1 int d3d9FullscreenMode 0x0",
              "1 int d3d11FullscreenMode 0x4000", "1 unsigned int xboxSpeechDB 0x0"},
        Fields(1, "bool",
               {"xboxEnableHeadOrientation", "xboxEnableGuest", "xboxEnablePIXSampling",
                "xboxEnableEnableRenderThreadRunsJobs"},
               0x4000),
        Fields(1, "bool", {"n3dsDisableStereoscopicView", "n3dsEnableSharedListOpt", "n3dsEnableVSync",
                           "uiUse16BitDepthBuffer"}),
        Lines{"1 bool ignoreAlphaClear 0x4000"},
        Fields(1, "int", {"xboxOneResolution", "xboxOneScriptLoggingLevel", "xboxOneLoggingLevel"}),
        ReferenceField(1, "PPtr<Texture2D>", "ps3SplashScreen", 0),
        Fields(1, "int", {"videoMemoryForVertexBuffers", "psp2PowerMode"}),
        Lines{"1 bool psp2AcquireBGM 0x4000", "1 int wiiUTVResolution 0x0", "1 int wiiUGamePadMSAA 0x0"},
        Fields(1, "bool",
               {"wiiUSupportsNunchuk", "wiiUSupportsClassicController", "wiiUSupportsBalanceBoard",
                "wiiUSupportsMotionPlus", "wiiUSupportsProController"}),
        Lines{"1 bool wiiUAllowScreenCapture 0x4000", "1 int wiiUControllerCount 0x0",
              "1 AspectRatios m_SupportedAspectRatios 0x8000"},
        Fields(2, "bool", {"4:3", "5:4", "16:10", "16:9"}), Lines{"2 bool Others 0x4000"},
        Deeper(StringField("bundleIdentifier", 0), 1), Deeper(StringField("bundleVersion", 0), 1),
        VectorField(1, "preloadedAssets", 0, 0), ReferenceField(3, "PPtr<Object>", "data", 0),
        Fields(1, "bool", {"metroEnableIndependentInputSource", "metroEnableLowLatencyPresentationAPI"}),
        Fields(1, "bool", {"xboxOneDisableKinectGpuReservation", "virtualRealitySupported"}, 0x4000),
        Deeper(StringField("cloudProjectId", 0), 1), Deeper(StringField("projectName", 0), 1),
        Deeper(StringField("organizationId", 0), 1), Lines{"1 bool cloudEnabled 0x0"});

    // Grown step by step, because the three shader settings at its start have the same shape. The
    // root's 0x8000 goes back to a single padded field, useScreenSpaceShadows at the very end, by
    // way of m_ShaderSettings.
    Lines graphicsSettings = {"0 GraphicsSettings Base 0x8000"};
    // Each pass adds a node at depth 1 with its mode and its shader reference at depth 2. Join
    // hands back the combined list, so the result has to be assigned again.
    for (const char* name : {"m_Deferred", "m_DeferredReflections", "m_LegacyDeferred"})
        graphicsSettings = Join(graphicsSettings,
                                Lines{FormatString("1 BuiltinShaderSettings %s 0x0", name).c_str(), "2 int m_Mode 0x0"},
                                ReferenceField(2, "PPtr<Shader>", "m_Shader", 0));
    // VectorField ends with the size, so the element has to be joined directly after it, two
    // levels below the vector: a vector at depth 1 has its "data" at depth 3. With another field
    // in between, the element would be listed under the wrong parent.
    graphicsSettings = Join(graphicsSettings, VectorField(1, "m_AlwaysIncludedShaders", 0, 0),
                            ReferenceField(3, "PPtr<Shader>", "data", 0), VectorField(1, "m_PreloadedShaders", 0, 0),
                            ReferenceField(3, "PPtr<ShaderVariantCollection>", "data", 0),
                            Lines{"1 PlatformShaderSettings m_ShaderSettings 0x8000",
                                  "2 bool useScreenSpaceShadows 0x4000"});

    // Every level field is a settings field (0x800). The level's vector
    // members inherit it from their node, as every child does.
    const Lines qualitySettings = Join(
        Lines{"0 QualitySettings Base 0x8000", "1 int m_CurrentQuality 0x800"},
        VectorField(1, "m_QualitySettings", 0x8800, 0x8800), Lines{"3 QualitySetting data 0x8800"},
        Deeper(StringField("name", 0x800), 4),
        Fields(4, "int", {"pixelLightCount", "shadows", "shadowResolution", "shadowProjection", "shadowCascades"},
               0x800),
        Fields(4, "float", {"shadowDistance", "shadowNearPlaneOffset", "shadowCascade2Split"}, 0x800),
        Lines{"4 Vector3f shadowCascade4Split 0x800"}, Fields(5, "float", {"x", "y", "z"}, 0x800),
        Fields(4, "int", {"blendWeights", "textureQuality", "anisotropicTextures", "antiAliasing"}, 0x800),
        Lines{"4 bool softParticles 0x800", "4 bool softVegetation 0x801", "4 bool realtimeReflectionProbes 0x800",
              "4 bool billboardsFaceCameraPosition 0x4800", "4 int vSyncCount 0x800", "4 float lodBias 0x800"},
        Fields(4, "int", {"maximumLODLevel", "particleRaycastBudget", "asyncUploadTimeSlice"}, 0x800),
        Lines{"4 int asyncUploadBufferSize 0x4800", "1 int m_StrippedMaximumLODLevel 0x0"});

    // Takes the depth as a parameter, because the mesh has vectors at several levels: vector3(5,
    // "vertex") gives the node at depth 5 and x, y and z at depth 6. The flags are 0x0, unlike
    // those of the transform's vectors in the first test.
    const auto vector3 = [](int depth, const char* name) {
        return Join(Lines{FormatString("%d Vector3f %s 0x0", depth, name).c_str()},
                    Fields(depth + 1, "float", {"x", "y", "z"}));
    };
    // Gives nine lines: the box, then centre and extent with four lines each. For aabb(4,
    // "localAABB") the box is at depth 4, the two vectors at 5 and their floats at 6. It holds
    // vector3 by reference, so it can be used only while that one is in scope.
    const auto aabb = [&](int depth, const char* name) {
        return Join(Lines{FormatString("%d AABB %s 0x0", depth, name).c_str()}, vector3(depth + 1, "m_Center"),
                    vector3(depth + 1, "m_Extent"));
    };
    // Meant for direct fields of the mesh, as its depths are fixed at 1 and 3. The bytes
    // themselves carry 0x0: padding comes once after the whole vector, not after each byte.
    const auto byteVector = [](const char* name, uint32_t flags) {
        return Join(VectorField(1, name, flags, 0), Lines{"3 UInt8 data 0x0"});
    };
    // A packed bit vector: the float form with its range and start.
    const auto packed = [](const char* name, bool floats) {
        // Starts at depth 2, as a member of m_CompressedMesh. The node has 0x8000 because both
        // m_Data and m_BitSize below it are padded. The float form comes to nine lines, the other
        // to seven.
        Lines lines = {FormatString("2 PackedBitVector %s 0x8000", name).c_str(), "3 unsigned int m_NumItems 0x0"};
        // Range and start are stored between the item count and the data, so they have to be
        // joined before the remaining lines.
        if (floats)
            lines = Join(lines, Fields(3, "float", {"m_Range", "m_Start"}));
        // m_Data is a vector at depth 3, which puts its Array at 4 and its size and bytes at 5.
        // The bit size is a single byte, and the padding after it brings the next field back to a
        // boundary.
        return Join(lines, Lines{"3 vector m_Data 0x4000", "4 Array Array 0x0", "5 int size 0x0", "5 UInt8 data 0x0",
                                 "3 UInt8 m_BitSize 0x4000"});
    };
    // The element of m_BindPose, so it starts at depth 3 and is joined right after that vector's
    // lines.
    Lines matrix = {"3 Matrix4x4f data 0x0"};
    // The row is the outer loop, so the names run e00, e01, e02, e03, e10 and on to e33: 16
    // floats, 17 lines with the matrix node. With the loops swapped, e10 would come second and the
    // comparison would fail.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix.push_back(FormatString("4 float e%d%d 0x0", row, column).c_str());
    // Where a vector sits inside a struct, VectorField is still called for depth 1 and Deeper
    // moves the result: "vertices" comes to depth 2 under m_Shapes and its element to 4. The line
    // after m_BoneNameHashes is still that vector's element; the ones behind it return to depth 1.
    // TypelessData has no Array node, just size and data directly below it. m_CompressedMesh has
    // to stay the last line here, because its members are appended next.
    Lines mesh = Join(
        Lines{"0 Mesh Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1), VectorField(1, "m_SubMeshes", 0, 0),
        Lines{"3 SubMesh data 0x0"},
        Fields(4, "unsigned int", {"firstByte", "indexCount"}), Lines{"4 int topology 0x0"},
        Fields(4, "unsigned int", {"firstVertex", "vertexCount"}), aabb(4, "localAABB"),
        Lines{"1 BlendShapeData m_Shapes 0x8000"}, Deeper(VectorField(1, "vertices", 0, 0), 1),
        Lines{"4 BlendShapeVertex data 0x0"}, vector3(5, "vertex"), vector3(5, "normal"), vector3(5, "tangent"),
        Lines{"5 unsigned int index 0x0"}, Deeper(VectorField(1, "shapes", 0x8000, 0x8000), 1),
        Lines{"4 MeshBlendShape data 0x8000", "5 unsigned int firstVertex 0x0", "5 unsigned int vertexCount 0x0",
              "5 bool hasNormals 0x0", "5 bool hasTangents 0x4000"},
        Deeper(VectorField(1, "channels", 0x8000, 0x8000), 1), Lines{"4 MeshBlendShapeChannel data 0x8000"},
        Deeper(StringField("name", 0), 5),
        Lines{"5 unsigned int nameHash 0x0", "5 int frameIndex 0x0", "5 int frameCount 0x0"},
        Deeper(VectorField(1, "fullWeights", 0, 0), 1), Lines{"4 float data 0x0"}, VectorField(1, "m_BindPose", 0, 0),
        matrix, VectorField(1, "m_BoneNameHashes", 0, 0),
        Lines{"3 unsigned int data 0x0", "1 unsigned int m_RootBoneNameHash 0x0", "1 UInt8 m_MeshCompression 0x0",
              "1 bool m_IsReadable 0x0", "1 bool m_KeepVertices 0x0", "1 bool m_KeepIndices 0x4000"},
        byteVector("m_IndexBuffer", 0x4000), VectorField(1, "m_Skin", 0, 0), Lines{"3 BoneInfluence data 0x0"},
        Fields(4, "float", {"weight[0]", "weight[1]", "weight[2]", "weight[3]"}),
        Fields(4, "int", {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"}),
        // The channel records are four bytes each: no padding after them.
        Lines{"1 VertexData m_VertexData 0xc000", "2 unsigned int m_CurrentChannels 0x0",
              "2 unsigned int m_VertexCount 0x0"},
        Deeper(VectorField(1, "m_Channels", 0, 0), 1), Lines{"4 ChannelInfo data 0x0"},
        Fields(5, "UInt8", {"stream", "offset", "format", "dimension"}),
        Lines{"2 TypelessData m_DataSize 0x4000", "3 int size 0x0", "3 UInt8 data 0x0",
              "1 CompressedMesh m_CompressedMesh 0x8000"});
    // The packed members of m_CompressedMesh in stored order. The bool selects the form with range
    // and start: five names have it and five do not, which makes 5 x 9 + 5 x 7 = 80 lines.
    for (const auto& [name, floats] : std::vector<std::pair<const char*, bool>>{
             {"m_Vertices", true}, {"m_UV", true}, {"m_Normals", true}, {"m_Tangents", true}, {"m_Weights", false},
             {"m_NormalSigns", false}, {"m_TangentSigns", false}, {"m_FloatColors", true},
             {"m_BoneIndices", false}, {"m_Triangles", false}})
        mesh = Join(mesh, packed(name, floats));
    // m_UVInfo at depth 2 is the last member of m_CompressedMesh, so it has to come before the
    // mesh's remaining depth 1 fields.
    mesh = Join(mesh, Lines{"2 unsigned int m_UVInfo 0x0"}, aabb(1, "m_LocalAABB"), Lines{"1 int m_MeshUsageFlags 0x0"},
                byteVector("m_BakedConvexCollisionMesh", 0x4000), byteVector("m_BakedTriangleCollisionMesh", 0x4000));

    // Each path is the root, so these lists have to describe the classes down to the last nested
    // member. TimeManager is short enough to be written in place; it holds three floats and no
    // padding, so even its root has 0x0.
    const StoredList classes[] = {
        {"Material", [] { return ObjectTree(ClassIDs::Material); }, {"Base"}, material},
        {"PlayerSettings", [] { return ObjectTree(ClassIDs::PlayerSettings); }, {"Base"}, playerSettings},
        {"GraphicsSettings", [] { return ObjectTree(ClassIDs::GraphicsSettings); }, {"Base"}, graphicsSettings},
        {"TimeManager", [] { return ObjectTree(ClassIDs::TimeManager); }, {"Base"},
         Join(Lines{"0 TimeManager Base 0x0"},
              Fields(1, "float", {"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"}))},
        {"QualitySettings", [] { return ObjectTree(QualitySettings::kClassID); }, {"Base"}, qualitySettings},
        {"Mesh", [] { return ObjectTree(ClassIDs::Mesh); }, {"Base"}, mesh},
    };
    for (const StoredList& list : classes)
    {
        SCOPED_TRACE(list.m_Name);
        // Nothing is cut to the top level here, unlike Camera and Renderer in the first test.
        // EXPECT lets the remaining classes run after a mismatch, and the trace says which one
        // failed.
        EXPECT_EQ(Subtree(list.m_Tree(), list.m_Path), list.m_Expected);
    }
}
} // namespace
} // namespace Nuvra
