// Procedural materials over the real procedural kit and the sample's marble
// description: linking and generation on the system's worker list (run on
// the test thread), integration into the textures, inputs, the output
// cache and the kit's failure paths.
#include "Platform/ProceduralKit/KitFailureHooks.h"
#include "Platform/ProceduralKit/KitSubstanceBinding.h"
#include "Platform/ProceduralKit/KitTypes.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tools/ProceduralGen/ProceduralDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Nuvra
{
namespace
{
// These numbers tie four places together: the altered lists of the inputs, the output UIDs of the
// two textures, the UIDs in the marble graph, and the cache file names 10.cache and 11.cache.
constexpr uint32_t kDiffuseUid = 10;
constexpr uint32_t kNormalUid = 11;

// Matches by substring and stops at the first hit. The instance ID is written only on a hit, so a
// caller that expects 0 has to start from another value to tell a match from a miss.
bool LogHas(const LogCapture& log, const std::string& text, int32_t* instanceID = nullptr)
{
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message.find(text) != std::string::npos)
        {
            if (instanceID != nullptr)
                *instanceID = entry.m_InstanceID;
            return true;
        }
    return false;
}

// The type, flags, range and enumeration keep the defaults of SubstanceInput, and tests that need
// others set them on the result. All four scalars are copied even where the type uses fewer, which
// lets a test see whether the unused ones are left alone.
SubstanceInput MakeInput(const char* name, int32_t internalType, uint32_t identifier, std::array<float, 4> value,
                         std::vector<uint32_t> altered)
{
    SubstanceInput input;
    input.m_Name = name;
    input.m_InternalType = internalType;
    input.m_InternalIdentifier = identifier;
    std::copy(value.begin(), value.end(), input.m_Value.m_Scalar);
    input.m_AlteredTexturesUID = std::move(altered);
    return input;
}

// A download cache in a temporary folder: one folder per name, the info
// file one full path a line.
class FolderCacheHost final : public SubstanceHostServices
{
public:
    FolderCacheHost()
    {
        // The process ID keeps test processes running side by side apart, and the counter does the
        // same for several hosts within one process.
        m_Root = std::filesystem::temp_directory_path() /
                 ("procedural-cache-" + std::to_string(::getpid()) + "-" + std::to_string(++s_Count));
        std::filesystem::create_directories(m_Root);
        // The previous host is kept and put back on destruction. Tests make this object as a
        // local, so it is gone before the fixture destroys the system, and the system's teardown
        // runs with the previous host.
        m_Previous = InstallSubstanceHostServices(this);
    }
    ~FolderCacheHost() override
    {
        InstallSubstanceHostServices(m_Previous);
        // With an error code remove_all reports failure instead of throwing. An exception leaving
        // a destructor would end the test process.
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }
    float GetCurrentTime() override
    {
        // Lets a test call WaitForAll from within the system's own update, at the point where it
        // asks for the time. The result is 1 or 0 and starts at -1, so a refused wait can be told
        // from one that was never tried.
        if (m_WaitInsideUpdate)
            m_WaitResult = GetSubstanceSystem()->WaitForAll(nullptr) ? 1 : 0;
        return 0.0f;
    }
    bool GetCacheFolder(const std::string& name, bool create, std::string& path) override
    {
        // The path is filled in and true returned even if the folder does not exist and was not to
        // be created. A missing folder then shows up in ReadCacheInfo, which cannot open its info
        // file.
        path = (m_Root / name).string();
        if (create)
            std::filesystem::create_directories(path);
        return true;
    }
    bool ReadCacheInfo(const std::string& folder, std::vector<std::string>& paths) override
    {
        // A missing info file returns false and leaves the caller's list as it was, while an empty
        // file returns true with an empty list.
        std::ifstream in(folder + "/__info");
        if (!in)
            return false;
        paths.clear();
        for (std::string line; std::getline(in, line);)
            paths.push_back(line);
        return true;
    }
    bool WriteCacheInfo(const std::string& folder, const std::vector<std::string>& paths) override
    {
        // The given list replaces the whole file, so a caller has to pass the old entries along
        // with the new ones.
        std::ofstream out(folder + "/__info", std::ios::trunc);
        for (const std::string& path : paths)
            out << path << "\n";
        return bool(out);
    }
    void DeleteCacheFolder(const std::string& folder) override { std::filesystem::remove_all(folder); }

    std::filesystem::path m_Root;
    bool m_WaitInsideUpdate = false;
    int m_WaitResult = -1;

private:
    static inline int s_Count = 0;
    SubstanceHostServices* m_Previous = nullptr;
};

// The recording device, a system without a worker thread over the kit,
// the marble archive, and materials of its graph made as loading makes them.
class ProceduralFixture : public ::testing::Test
{
protected:
    // Members are constructed before this body runs, so the recording device in m_Scope is up
    // before the system is made. It also outlives the system, because members are destroyed after
    // the destructor's body.
    ProceduralFixture() { m_System = CreateSubstanceSystemForTests(ProceduralKit::GetSubstanceKitBinding()); }
    ~ProceduralFixture() override
    {
        // Objects go in reverse order of registration and before the system, which therefore still
        // exists while materials and archives are destroyed. Textures that a clone makes for
        // itself are not in the list until the test adds them.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(*it);
        DestroySubstanceSystem();
        // Failures are set on the kit and not on the fixture. Clearing them here keeps a test that
        // stops early at an ASSERT from passing its failure on to the next test.
        ProceduralKit::ClearOperationFailures();
    }

    // Built from the sample description on first use and then shared, so the materials of one test
    // link against the same archive object. The clone test relies on this when it looks for linked
    // data in the archive.
    SubstanceArchive* Archive()
    {
        if (m_Archive != nullptr)
            return m_Archive;
        std::ifstream in(NUVRA_SAMPLE_PROCEDURAL_DESCRIPTION, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> assembly;
        std::string error;
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a pointer. A failed build is reported and the test goes on.
        EXPECT_TRUE(ProceduralTools::BuildAssembly(text, assembly, error)) << error;
        m_Archive = static_cast<SubstanceArchive*>(SubstanceArchive::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Archive);
        m_Archive->SetAssembly(std::move(assembly));
        m_Objects.push_back(m_Archive);
        return m_Archive;
    }

    ProceduralTexture* Output(const char* name, uint32_t uid, int32_t type)
    {
        auto* texture = m_Scope.MakeOf<ProceduralTexture>(name);
        // Both halves of the 64-bit UID get the same number, so 10 becomes 0x0000000A0000000A.
        // Code that reads the archive half and code that reads the linker half then find the same
        // output.
        texture->GetOutput().m_Uid = (uint64_t(uid) << 32) | uid;
        texture->GetOutput().m_Type = type;
        texture->GetOutput().m_Format = 1; // RAW: RGBA32
        texture->AwakeAfterLoad(kAwakeDefault);
        return texture;
    }

    // The marble material as the sample's content describes it; the
    // modifier changes it before it awakes.
    template <class Modify = void (*)(ProceduralMaterial&)>
    ProceduralMaterial* Marble(int32_t behaviour, Modify modify = [](ProceduralMaterial&) {}, bool withArchive = true)
    {
        auto* material =
            static_cast<ProceduralMaterial*>(ProceduralMaterial::Produce(kMemBaseObject, kCreateObjectDefault));
        // Registered before textures and archive are attached, since those references go through
        // instance IDs.
        RegisterRuntimeObject(material);
        material->ResetToDefaults();
        material->SetName("Marble");
        m_Objects.push_back(material);
        ProceduralTexture* diffuse = Output("Marble_Diffuse", kDiffuseUid, 0);
        ProceduralTexture* normal = Output("Marble_Normal", kNormalUid, 1);
        // The order fixes the indices: 0 is diffuse and 1 is normal wherever the tests call
        // TextureOf.
        material->SetTextures({PPtr<ProceduralTexture>(diffuse), PPtr<ProceduralTexture>(normal)});
        if (withArchive)
            material->SetArchive(Archive());
        ProceduralMaterialData& data = material->GetData();
        data.m_PrototypeName = "Marble";
        data.m_LoadingBehaviour = behaviour;
        // Every material made here gets the same hash and thus the same cache folder. The cache
        // test depends on it: a second material finds the files that the first one wrote.
        data.m_Hash = {0x0102030405060708ull, 0x1112131415161718ull};
        // The output size is given as powers of two: 6 and 6 mean 64 by 64, since 2^6 = 64. Size
        // and seed alter both outputs, while the colours list the diffuse UID alone, so a colour
        // change leaves the normal output untouched.
        data.m_Inputs = {MakeInput("$outputsize", 8, 1, {6, 6, 0, 0}, {kDiffuseUid, kNormalUid}),
                         MakeInput("$randomseed", 4, 2, {7, 0, 0, 0}, {kDiffuseUid, kNormalUid}),
                         MakeInput("baseColour", 3, 3, {0.92f, 0.9f, 0.86f, 1.0f}, {kDiffuseUid}),
                         MakeInput("veinColour", 3, 4, {0.25f, 0.27f, 0.33f, 1.0f}, {kDiffuseUid})};
        // This assigns the flags as a whole. Modifiers run afterwards and add theirs with |=,
        // because a plain assignment would drop the request to apply every input.
        data.m_Flags = kProceduralApplyAll;
        // Runs after the defaults are in place and before the awake, so a modifier can replace the
        // archive, textures, inputs or flags and the awake already sees the result.
        modify(*material);
        material->AwakeAfterLoad(kAwakeDefault);
        return material;
    }

    static ProceduralTexture* TextureOf(ProceduralMaterial& material, size_t index)
    {
        return material.GetTextures()[index];
    }

    // Counts over the whole recording unless the test cleared it. The placeholder is an upload
    // too, so a texture that was generated once stands at 2.
    int UploadsOf(const Texture& texture) const
    {
        return static_cast<int>(std::count_if(m_Scope.m_Device.m_Uploads.begin(), m_Scope.m_Device.m_Uploads.end(),
                                              [&](const CapturingDevice::Upload& u)
                                              { return u.texture == texture.GetTextureID(); }));
    }

    TextureTestScope m_Scope;
    SubstanceSystem* m_System = nullptr;
    SubstanceArchive* m_Archive = nullptr;
    std::vector<Object*> m_Objects;
};

using ProceduralSystemTest = ProceduralFixture;
using ProceduralMaterialTest = ProceduralFixture;
using ProceduralTextureTest = ProceduralFixture;
using ProceduralCacheTest = ProceduralFixture;
using SubstanceLinkingTest = ProceduralFixture;

// Awaking posts one generation, and WaitForAll then links, computes and integrates it. The uploads
// trace the path: diffuse goes 1 for the placeholder, 2 for the image and 3 after the colour
// change, while normal stops at 2.
TEST_F(ProceduralSystemTest, AGeneratedAtLoadMaterialGoesFromThePlaceholderToItsImageAndRegeneratesWhatAnInputAlters)
{
    ProceduralMaterial* material = Marble(kGenerateAtLoad);
    ProceduralTexture* diffuse = TextureOf(*material, 0);
    ProceduralTexture* normal = TextureOf(*material, 1);
    // Opaque blue until generated.
    ASSERT_EQ(diffuse->GetUploadState(), kProceduralUploadPlaceholder);
    const CapturingDevice::Upload& placeholder = m_Scope.m_Device.m_Uploads.front();
    // In ARGB byte order this is one pixel with alpha 255, red 0, green 0 and blue 255.
    EXPECT_EQ(placeholder.bytes, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(placeholder.format, kTexFormatARGB32);
    EXPECT_EQ(material->PendingGenerations(), 1);
    EXPECT_TRUE(m_System->IsBusy());

    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_FALSE(m_System->IsBusy());
    EXPECT_TRUE(material->IsLinked());
    EXPECT_FALSE(material->IsBroken());
    EXPECT_EQ(material->PendingGenerations(), 0);
    EXPECT_EQ(m_System->ComputeCount(), 1);
    // The map leads from a kit handle to the instance IDs of the materials that use it; one linked
    // material gives one handle with one user.
    const auto& users = m_System->UsersByHandle();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users.begin()->second, std::set<int32_t>{material->GetInstanceID()});
    for (ProceduralTexture* texture : {diffuse, normal})
    {
        EXPECT_EQ(texture->GetUploadState(), kProceduralUploadGenerated);
        // The width follows from the $outputsize input: 2^6 = 64.
        EXPECT_EQ(texture->GetDataWidth(), 64);
        EXPECT_EQ(texture->GetDataFormat(), kTexFormatRGBA32);
        EXPECT_EQ(UploadsOf(*texture), 2);
    }
    const CapturingDevice::Upload& image = m_Scope.m_Device.m_Uploads.back();
    // The upload may carry smaller levels behind level 0, so its size is checked as a minimum. The
    // scan below covers level 0 alone, 64 * 64 * 4 = 16384 bytes.
    ASSERT_GE(image.bytes.size(), 64u * 64u * 4u);
    const auto [low, high] = std::minmax_element(image.bytes.begin(), image.bytes.begin() + 64 * 64 * 4);
    EXPECT_LT(int(*high) - int(*low), 256);
    EXPECT_GT(int(*high) - int(*low), 40) << "a marble has veins";

    // A colour alters only the diffuse output.
    SetProceduralInput(*material, "veinColour", {0.8f, 0.1f, 0.1f, 1.0f});
    // Setting an input stores the value and marks it; the generation is posted by this call.
    material->RebuildTextures();
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_EQ(UploadsOf(*diffuse), 3);
    EXPECT_EQ(UploadsOf(*normal), 2);
    // The two deletions are the two placeholders, which differ in shape from the generated images.
    // The second diffuse image has the shape of the first and adds no deletion.
    EXPECT_EQ(m_Scope.m_Device.Calls("DeleteTexture").size(), 2u) << "the same size replaces contents";
}

// Outputs are fed in by hand, so the count per update can be seen without the kit computing
// anything. Of 45 materials the first update takes 40 and the second takes the other 5, and the
// fence appears once nothing is left waiting.
TEST_F(ProceduralSystemTest, AnUpdateIntegratesFortyMaterialsLowestIDsFirstAndFencesAfterTheLast)
{
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 45; ++i)
        materials.push_back(Marble(kNothingAtLoad));
    // Drains whatever loading posted, so the outputs added below are the only ones waiting.
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    for (ProceduralMaterial* material : materials)
    {
        SubstanceOutputImage image;
        image.m_Width = image.m_Height = 4;
        image.m_MipCount = 1;
        // One level of 4 by 4 RGBA pixels is 4 * 4 * 4 = 64 bytes. The buffer comes from the
        // system's allocator because it is handed over with AddReadyOutput and not freed here.
        image.m_Pixels = static_cast<uint8_t*>(SubstanceSystem::OnMalloc(64, 16));
        m_System->AddReadyOutput(material->GetInstanceID(), TextureOf(*material, 0)->GetInstanceID(), image);
    }
    // The expectation below goes by position, and creation order need not be ID order, so the list
    // is sorted the way the system picks materials.
    std::sort(materials.begin(), materials.end(),
              [](ProceduralMaterial* a, ProceduralMaterial* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    m_System->Update(false);
    for (size_t i = 0; i < materials.size(); ++i)
        EXPECT_EQ(TextureOf(*materials[i], 0)->GetUploadState() == kProceduralUploadGenerated, i < 40) << i;
    // 45 queued less 40 integrated leaves 5. With outputs still waiting no fence has been issued.
    EXPECT_EQ(m_System->OutputsWaiting(), 5);
    EXPECT_EQ(m_System->FencesOutstanding(), 0);
    m_System->Update(false);
    EXPECT_EQ(TextureOf(*materials.back(), 0)->GetUploadState(), kProceduralUploadGenerated);
    EXPECT_EQ(m_System->FencesOutstanding(), 1);
    EXPECT_TRUE(m_System->IsBusy()) << "busy until the fence was waited for";
    // Waiting also waits for the fence, which brings the count back to 0 and ends the busy state.
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_EQ(m_System->FencesOutstanding(), 0);
}

// The second request finds the first still pending and is merged into it.
TEST_F(ProceduralSystemTest, TwoRebuildsBeforeAnUpdatePostOneGeneration)
{
    ProceduralMaterial* material = Marble(kGenerateAtLoad);
    // Finishes the generation posted at load; otherwise it could be counted along with the ones
    // under test.
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    material->RebuildTextures();
    material->RebuildTextures();
    // Looked at before the next update, while posted commands are still in the list.
    const auto& outgoing = m_System->OutgoingList();
    EXPECT_EQ(std::count_if(outgoing.begin(), outgoing.end(),
                            [](const SubstanceCommand& c) { return c.m_Kind == kSubstanceGenerate; }),
              1);
    EXPECT_EQ(material->PendingGenerations(), 1);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_EQ(material->PendingGenerations(), 0);
}

// The report carries just an instance ID, and the name is looked up when the update prints the
// message. With no such object the text says INVALID and the log entry is tied to no object.
TEST_F(ProceduralSystemTest, AKitErrorForAMaterialThatIsGoneNamesItInvalid)
{
    LogCapture log;
    m_System->ReportKitError("Failed to apply substance input", 987654, 7);
    m_System->Update(false);
    // Starts at -1 so that the expected 0 is proven to come from the log entry.
    int32_t instanceID = -1;
    EXPECT_TRUE(LogHas(log, "Failed to apply substance input Material(INVALID) Error Code (7)", &instanceID));
    EXPECT_EQ(instanceID, 0);
}

// The update asks the host for the time, and the host answers by calling WaitForAll. Waiting there
// would re-enter the update that is still running, so the call has to return false with a message.
TEST_F(ProceduralSystemTest, WaitingFromInsideTheUpdateIsRefused)
{
    FolderCacheHost host;
    ProceduralMaterial* material = Marble(kNothingAtLoad, [](ProceduralMaterial& m)
                                          { m.GetData().m_Flags |= kProceduralAnimated; });
    // Checks that the flag put the material on the animated list, the state the update needs for
    // this test.
    ASSERT_EQ(m_System->AnimatedMaterials().size(), 1u);
    LogCapture log;
    host.m_WaitInsideUpdate = true;
    m_System->Update(false);
    host.m_WaitInsideUpdate = false;
    // 0 means the wait was tried and refused. Had the update never asked for the time, this would
    // still be -1.
    EXPECT_EQ(host.m_WaitResult, 0);
    EXPECT_TRUE(LogHas(log, "cannot be called from inside the procedural material update"));
    (void)material;
}

// A reload in two halves: the first call unloads and the second brings the images back. The
// material regenerates because nothing else holds the pixels of its outputs.
TEST_F(ProceduralSystemTest, ATextureReloadUnloadsGeneratedOutputsAndGeneratesThemAgain)
{
    ProceduralMaterial* material = Marble(kGenerateAtLoad);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    ProceduralTexture* diffuse = TextureOf(*material, 0);
    ASSERT_EQ(UploadsOf(*diffuse), 2);
    ReloadAllTextures(true, false, false);
    EXPECT_EQ(diffuse->GetUploadState(), kProceduralUploadNothing);
    EXPECT_EQ(diffuse->GetDataWidth(), 0);
    // Unloading uploads nothing, not even a placeholder, so the count stays at 2.
    EXPECT_EQ(UploadsOf(*diffuse), 2);
    ReloadAllTextures(false, true, false);
    // The image is already there when the reload returns, although the test calls neither Update
    // nor WaitForAll.
    EXPECT_EQ(diffuse->GetUploadState(), kProceduralUploadGenerated);
    EXPECT_EQ(UploadsOf(*diffuse), 3);
    // An output that is not on the device keeps its material from regenerating.
    diffuse->UnloadFromGfxDevice(false);
    ReloadAllTextures(true, true, false);
    EXPECT_EQ(diffuse->GetUploadState(), kProceduralUploadNothing);
    EXPECT_EQ(UploadsOf(*diffuse), 3);
}

TEST_F(ProceduralSystemTest, AnImageInputReachesTheKitAsItsTexturesPixelsAndAMissingOneAsRed)
{
    // A graph whose single output copies the image input. Its size of [2, 2] means 4 by 4 pixels,
    // the size of the picture below, so no scaling comes between input and output.
    const std::string description = R"({"graphs": [{"prototype": "Picture",
      "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [2, 2]},
                 {"uid": 2, "identifier": "picture", "type": 5}],
      "outputs": [{"uid": 10, "usage": 0, "format": "rgba8", "nodes": [{"kind": "image", "input": "picture"}]}]}]})";
    std::vector<uint8_t> assembly;
    std::string error;
    ASSERT_TRUE(ProceduralTools::BuildAssembly(description, assembly, error)) << error;
    auto* archive = static_cast<SubstanceArchive*>(SubstanceArchive::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(archive);
    archive->SetAssembly(assembly);
    m_Objects.push_back(archive);
    Texture2D* picture = m_Scope.Make("Picture");
    ASSERT_TRUE(picture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, nullptr));
    std::vector<ColorRGBA32> green(16, ColorRGBA32(0, 200, 0, 255));
    picture->SetPixels32(0, green.data(), 16);

    auto make = [&](Texture2D* texture)
    {
        return Marble(kGenerateAtLoad, [&](ProceduralMaterial& m)
                      {
                          m.SetArchive(archive);
                          // Keeps just the diffuse texture, since this graph has an output 10 but
                          // no output 11.
                          m.SetTextures({m.GetTextures()[0]});
                          m.GetData().m_PrototypeName = "Picture";
                          SubstanceInput image = MakeInput("picture", 5, 2, {}, {kDiffuseUid});
                          // MakeInput sets the internal type alone; the public type has to be set
                          // as well for the input to count as a texture.
                          image.m_Type = kSubstanceInputTypeTexture;
                          image.m_Value.m_Texture = texture;
                          // Replaces the marble inputs. The identifiers 1 and 2 match the input
                          // UIDs in the description above, because the kit looks inputs up by
                          // them.
                          m.GetData().m_Inputs = {MakeInput("$outputsize", 8, 1, {2, 2, 0, 0}, {kDiffuseUid}), image};
                      });
    };
    ProceduralMaterial* withPicture = make(picture);
    ProceduralMaterial* without = make(nullptr);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    ASSERT_FALSE(withPicture->IsBroken());
    auto firstPixel = [&](ProceduralMaterial& material)
    {
        const TextureID id = TextureOf(material, 0)->GetTextureID();
        // Searches from the newest upload back, so a generated image is found before the
        // placeholder of the same texture. Without any upload the result is empty and the
        // comparison fails instead of reading past the end.
        for (auto it = m_Scope.m_Device.m_Uploads.rbegin(); it != m_Scope.m_Device.m_Uploads.rend(); ++it)
            if (it->texture == id && it->bytes.size() >= 4)
                return std::vector<uint8_t>(it->bytes.begin(), it->bytes.begin() + 4);
        return std::vector<uint8_t>();
    };
    // The bytes arrive unchanged in RGBA order: the green of the picture with its alpha.
    EXPECT_EQ(firstPixel(*withPicture), (std::vector<uint8_t>{0, 200, 0, 255}));
    EXPECT_EQ(firstPixel(*without), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST(SubstanceBudgetTest, BudgetLevelsAndCoreSlots)
{
    EXPECT_EQ(SubstanceBudgetLevel(5), 1u);
    EXPECT_EQ(SubstanceBudgetLevel(0), 67108864u);
    EXPECT_EQ(SubstanceBudgetLevel(3), 0u);
    struct Case
    {
        // For usage 2 the cases fit half of the cores with at least one: 6 cores give 3, while 1
        // and 0 cores both give 1. Usage 0 takes all 32 slots whatever the cores, and usage 1
        // takes one slot even with 8 cores.
        int32_t usage, cores, firstSpare;
    };
    // firstSpare: the first slot left to others (1); 32: none.
    for (const Case c : {Case{2, 6, 3}, Case{2, 1, 1}, Case{0, 6, 32}, Case{1, 8, 1}, Case{2, 0, 1}})
    {
        const SubstanceHardwareResources resources = BuildSubstanceHardwareResources(c.usage, c.cores, 42);
        // For usage 2 with 6 cores, slots 0 to 2 hold 9 and slots 3 to 31 hold 1.
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(resources.m_CoreUsage[i], i < c.firstSpare ? 9 : 1) << c.usage << "/" << c.cores << " slot " << i;
        EXPECT_EQ(resources.m_MemoryBudget, 42u);
    }
}

// Covers the path from a raw value to the stored one: clamp if the flag asks for it, round
// integers, snap enumerations, and touch just the components that the type has.
TEST_F(ProceduralMaterialTest, InputValuesAreClampedRoundedAndComparedByTheirComponents)
{
    ProceduralMaterial* material = Marble(kNothingAtLoad);
    std::vector<SubstanceInput>& inputs = material->GetData().m_Inputs;
    SubstanceInput integer = MakeInput("count", 4, 20, {0, 0, 0, 0}, {});
    integer.m_Flags = kSubstanceInputClamp;
    integer.m_Minimum = 0;
    integer.m_Maximum = 10;
    // Has no clamp flag, so its range is not applied, but as an integer it is still rounded.
    SubstanceInput unclamped = MakeInput("steps", 4, 21, {0, 0, 0, 0}, {});
    // A type with two components. The 9s in the other two show whether a set writes beyond them.
    SubstanceInput pair = MakeInput("offset", 1, 22, {0, 0, 9, 9}, {});
    pair.m_Flags = kSubstanceInputClamp;
    pair.m_Minimum = 0;
    pair.m_Maximum = 1;
    // Starts at 5 so that storing 2 is a real change, and setting 5 afterwards is one again.
    SubstanceInput choice = MakeInput("pattern", 4, 23, {5, 0, 0, 0}, {});
    choice.m_Type = kSubstanceInputTypeEnumeration;
    choice.m_EnumValues = {{2, "two"}, {5, "five"}};
    SubstanceInput image = MakeInput("picture", 6, 24, {0, 0, 0, 0}, {});
    // Inserting may move the vector's elements, so inputs are looked up by name after this point
    // and no pointer into the vector is kept from before it.
    inputs.insert(inputs.end(), {integer, unclamped, pair, choice, image});
    auto value = [&](const char* name) { return FindProceduralInput(*material, name)->m_Value.m_Scalar; };

    struct Case
    {
        const char* name;
        std::array<float, 4> set;
        std::array<float, 4> stored;
    };
    // 12.7 is clamped to the maximum 10, and 3.4 rounds to 3. For the offset, 1.5 becomes 1 and -2
    // becomes 0, while the two 5s are dropped. The pattern has no value 3 and ends at 2, which is
    // 1 away where 5 is 2 away.
    const Case cases[] = {
        {"count", {12.7f, 0, 0, 0}, {10, 0, 0, 0}},   {"count", {3.4f, 0, 0, 0}, {3, 0, 0, 0}},
        {"steps", {3.6f, 0, 0, 0}, {4, 0, 0, 0}},     {"offset", {1.5f, -2, 5, 5}, {1, 0, 9, 9}},
        {"pattern", {3, 0, 0, 0}, {2, 0, 0, 0}},      {"pattern", {5, 0, 0, 0}, {5, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SetProceduralInput(*material, c.name, c.set);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(value(c.name)[i], c.stored[i]) << c.name << " component " << i;
        EXPECT_NE(FindProceduralInput(*material, c.name)->m_Flags & kSubstanceInputChanged, 0u) << c.name;
    }

    // The same value again changes no flags.
    SubstanceInput& count = *FindProceduralInput(*material, "count");
    // The stored value is 3 from the second case above. Leaving just the clamp flag means that any
    // flag set by the next call would show.
    count.m_Flags = kSubstanceInputClamp;
    SetProceduralInput(*material, "count", {3, 0, 0, 0});
    EXPECT_EQ(count.m_Flags, kSubstanceInputClamp);

    // A type without a value size stores nothing and says so.
    LogCapture log;
    SetProceduralInput(*material, "picture", {1, 2, 3, 4});
    EXPECT_EQ(value("picture")[0], 0.0f);
    EXPECT_TRUE(LogHas(log, "has no value size"));
    // A missing input is ignored.
    SetProceduralInput(*material, "nothing", {1, 2, 3, 4});
}

// A single colour is changed, yet every input ends up dirty, including those whose values stayed
// the same. A cached material's change is thus not limited to the outputs that the input alters.
TEST_F(ProceduralMaterialTest, ACachedMaterialsInputChangeMarksTheCacheStaleAndEveryInputDirty)
{
    ProceduralMaterial* material = Marble(kGenerateAtLoadCached);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    // Clears what loading left behind, so the dirty flags checked below come from the one call
    // that follows.
    for (SubstanceInput& input : material->GetData().m_Inputs)
        input.m_Flags &= ~kSubstanceInputDirty;
    SetProceduralInput(*material, "baseColour", {0.1f, 0.2f, 0.3f, 1.0f});
    EXPECT_NE(material->GetFlags() & kProceduralCacheStale, 0u);
    EXPECT_NE(material->GetFlags() & kProceduralApplyAll, 0u);
    for (const SubstanceInput& input : material->GetData().m_Inputs)
        EXPECT_NE(input.m_Flags & kSubstanceInputDirty, 0u) << input.m_Name;
}

TEST_F(ProceduralMaterialTest, BakeAndDiscardRefusesInputsAndFrozenMaterialsRefuseQueueing)
{
    ProceduralMaterial* baked = Marble(kBakeAndDiscard);
    LogCapture log;
    SetProceduralInput(*baked, "baseColour", {0, 0, 0, 1});
    int32_t instanceID = 0;
    EXPECT_TRUE(LogHas(log, "ProceduralMaterial Marble is in 'BakeAndDiscard' mode and its inputs cannot be set.",
                       &instanceID));
    EXPECT_EQ(instanceID, baked->GetInstanceID());
    // The refused call left the original red component in place.
    EXPECT_FLOAT_EQ(FindProceduralInput(*baked, "baseColour")->m_Value.m_Scalar[0], 0.92f);

    // The flag is set directly in the data before the awake, so the material is frozen from its
    // start.
    ProceduralMaterial* frozen =
        Marble(kNothingAtLoad, [](ProceduralMaterial& m) { m.GetData().m_Flags |= kProceduralFrozen; });
    LogCapture frozenLog;
    m_System->QueueMaterial(*frozen, false);
    EXPECT_TRUE(LogHas(frozenLog, "ProceduralMaterial Marble has been frozen with FreezeAndReleaseSourceData() and "
                                  "QueueSubstance() cannot be used anymore."));
    // No update has run in this test, so a posted command would still be in the list. Other kinds
    // of command may be there and do not matter.
    for (const SubstanceCommand& command : m_System->OutgoingList())
        EXPECT_TRUE(command.m_Kind != kSubstanceGenerate && command.m_Kind != kSubstanceCollect);

    // A clone of a frozen material copies its data but resolves no links.
    ProceduralMaterial* clone = ProceduralMaterial::Clone(*frozen);
    m_Objects.push_back(clone);
    EXPECT_EQ(clone->GetData().m_Inputs.size(), 4u);
    // With no links resolved the clone has no outputs yet, and the pending flag records that its
    // textures are still to come.
    EXPECT_TRUE(clone->GetData().m_Outputs.empty());
    EXPECT_NE(clone->GetFlags() & kProceduralTexturesPending, 0u);
}

// An instance starts with the textures and linked data of its source and separates at its first
// rebuild. From then on the clone generates into its own textures and the source keeps its images.
TEST_F(ProceduralMaterialTest, AnInstanceOfAProceduralMaterialIsAProceduralCloneWithItsOwnTexturesAtItsFirstRebuild)
{
    ProceduralMaterial* material = Marble(kGenerateAtLoad);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    Material* instance = Material::GetInstantiated(material, 4242);
    // GetInstantiated returns a plain Material pointer; the cast shows that the copy kept the
    // procedural type.
    auto* clone = dynamic_pptr_cast<ProceduralMaterial>(instance);
    ASSERT_NE(clone, nullptr);
    m_Objects.push_back(clone);
    EXPECT_EQ(clone->GetTextures()[0], material->GetTextures()[0]) << "shared until the first rebuild";
    EXPECT_EQ(clone->GetData().m_Outputs.size(), 2u);
    EXPECT_NE(clone->GetFlags() & kProceduralShareLinkedData, 0u);

    clone->RebuildTextures();
    ProceduralTexture* own = TextureOf(*clone, 0);
    ASSERT_NE(own, nullptr);
    // These textures were made by the clone and not through m_Scope, so the test has to register
    // them for destruction.
    m_Objects.push_back(own);
    m_Objects.push_back(TextureOf(*clone, 1));
    EXPECT_NE(own, TextureOf(*material, 0));
    // Checked before the wait: the new texture starts from the placeholder and not from the image
    // of its source.
    EXPECT_EQ(own->GetUploadState(), kProceduralUploadPlaceholder);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_EQ(own->GetUploadState(), kProceduralUploadGenerated);
    EXPECT_TRUE(clone->IsLinked());
    // Linked alone, its block is kept in the archive for the next clone.
    EXPECT_TRUE(Archive()->GetSharedData()->m_LinkedDataCache.Has("Marble"));
}

// Calls IntegrateOutput directly, so just the texture's own handling is under test. What decides
// between replacing and recreating the device texture is whether the new image has the shape of
// the old one.
TEST_F(ProceduralTextureTest, IntegrationUploadsTheFullChainAndReplacesContentsOfTheSameShape)
{
    ProceduralMaterial* material =
        Marble(kNothingAtLoad, [](ProceduralMaterial& m) { m.GetData().m_Flags |= kProceduralReadable; });
    ProceduralTexture* texture = TextureOf(*material, 0);
    // A 256 by 256 image has 9 levels, from 256 down to 1. Together they are 87381 pixels, or
    // 349524 bytes at 4 bytes each.
    std::vector<uint8_t> pixels(CalculateMipMapOffset(256, 256, kTexFormatRGBA32, 9), 0x40);
    // The level count is given as 0, and the texture works it out from the size and writes 9 back
    // into the image.
    SubstanceOutputImage image{pixels.data(), 256, 256, 0, 0, 0};
    m_Scope.m_Device.ClearRecordedCalls();
    texture->IntegrateOutput(image);
    EXPECT_EQ(image.m_MipCount, 9);
    EXPECT_EQ(m_Scope.m_Device.m_Uploads.back().mipCount, 9);
    EXPECT_EQ(texture->GetUploadState(), kProceduralUploadGenerated);
    EXPECT_EQ(m_Scope.m_Device.Calls("DeleteTexture").size(), 1u) << "the placeholder goes";

    m_Scope.m_Device.ClearRecordedCalls();
    // The same image again, now with the level count of 9 that the first call stored in it.
    texture->IntegrateOutput(image);
    EXPECT_TRUE(m_Scope.m_Device.Calls("DeleteTexture").empty());
    EXPECT_EQ(m_Scope.m_Device.m_Uploads.back().flags, 0u);

    std::vector<uint8_t> small(64 * 32 * 4, 0x80);
    // 64 by 32 with one level differs from the texture on the device, so that one has to be
    // deleted. The recording was not cleared since the second integration, which itself deleted
    // nothing.
    SubstanceOutputImage other{small.data(), 64, 32, 0, 0, 1};
    texture->IntegrateOutput(other);
    EXPECT_EQ(m_Scope.m_Device.Calls("DeleteTexture").size(), 1u);
    // A readable material keeps the RGBA32 level 0.
    EXPECT_EQ(texture->GetBakedData().size(), 8192u);

    LogCapture log;
    // 99 is no format the texture knows. It is reported, and the data format remains RGBA32.
    SubstanceOutputImage strange{small.data(), 64, 32, 99, 0, 1};
    texture->IntegrateOutput(strange);
    EXPECT_TRUE(LogHas(log, "Substance output format 99 is not supposed to be generated by the Substance engine"));
    EXPECT_EQ(texture->GetDataFormat(), kTexFormatRGBA32);
}

TEST_F(ProceduralTextureTest, AStoredFormatOutsideTheTableReadsBackAsZero)
{
    ProceduralTexture* texture = Output("Stored", kDiffuseUid, 0);
    // Set after the awake, so the bad number goes straight into the stream without being resolved
    // to a target format first.
    texture->GetOutput().m_Format = 7;
    dynamic_array<uint8_t> bytes(kMemSerialization);
    {
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        texture->VirtualTransferWrite(writer);
        ASSERT_TRUE(writer.GetCachedWriter().Finish());
    }
    // Made with another UID, another type and format 1, so the values checked below can only come
    // from the stream.
    ProceduralTexture* read = Output("Read", kNormalUid, 1);
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    read->VirtualTransferRead(reader);
    reader.GetCachedReader().Close();
    EXPECT_EQ(read->GetOutput().m_Format, 0);
    // Resolves the stored number to a target format; format 0 on this output gives PVRTC with
    // alpha.
    read->SetupFormat();
    EXPECT_EQ(read->GetOutput().m_TargetFormat, kTexFormatPVRTC_RGBA4);
    EXPECT_EQ(read->GetOutput().ArchiveUid(), kDiffuseUid);
}

TEST_F(ProceduralCacheTest, ACachedRunGeneratesNothingAndABadFileIsDroppedAndGenerated)
{
    // The name begins with the bytes of the first hash word in decimal, lowest first and without
    // padding. 0x10FF0001 has the bytes 1, 0, 255 and 16, which join to 1025516.
    EXPECT_EQ(ProceduralCacheFolderName({0x10FF0001ull, 0}).substr(0, 7), "1025516");
    FolderCacheHost host;
    ProceduralMaterial* first = Marble(kGenerateAtLoadCached);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    ASSERT_EQ(m_System->ComputeCount(), 1);
    EXPECT_NE(first->GetFlags() & kProceduralWrittenToCache, 0u);
    // Built from the hash alone, so the materials made further down lead to this same folder.
    const std::filesystem::path folder = host.m_Root / ProceduralCacheFolderName(first->GetData().m_Hash);
    ASSERT_TRUE(std::filesystem::exists(folder / "10.cache"));
    ASSERT_TRUE(std::filesystem::exists(folder / "11.cache"));

    // Written once: a later pass writes nothing (and with nothing changed
    // generates nothing either).
    std::filesystem::remove(folder / "11.cache");
    SetProceduralInput(*first, "$randomseed", {8, 0, 0, 0});
    // The input change marked the cache as stale, which would also prevent writing. Clearing the
    // flag leaves the material's written-to-cache flag as the reason that no file appears.
    first->GetData().m_Flags &= ~kProceduralCacheStale;
    first->RebuildTextures();
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_EQ(m_System->ComputeCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "11.cache"));

    // A second material of the same hash reads the cache and generates
    // only the missing output, which it writes.
    ProceduralMaterial* cached = Marble(kGenerateAtLoadCached);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_EQ(m_System->ComputeCount(), 3) << "11.cache is missing";
    EXPECT_TRUE(std::filesystem::exists(folder / "11.cache"));
    EXPECT_EQ(TextureOf(*cached, 0)->GetUploadState(), kProceduralUploadGenerated);
    {
        // One extra byte at the end is enough for the file to be refused, although everything
        // before it is intact.
        std::ofstream grow(folder / "10.cache", std::ios::binary | std::ios::app);
        grow.put('x');
    }
    const int computed = m_System->ComputeCount();
    ProceduralMaterial* damaged = Marble(kGenerateAtLoadCached);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    // One more computation, for the output whose file was refused; the other one still comes from
    // the cache.
    EXPECT_EQ(m_System->ComputeCount(), computed + 1);
    EXPECT_EQ(TextureOf(*damaged, 0)->GetUploadState(), kProceduralUploadGenerated);

    // Everything in place: nothing is generated.
    const int before = m_System->ComputeCount();
    const int readBefore = m_System->CachedOutputsRead();
    ProceduralMaterial* hit = Marble(kGenerateAtLoadCached);
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_EQ(m_System->ComputeCount(), before);
    // Both outputs are read from files, so the run before has also replaced the bad 10.cache with
    // a good one.
    EXPECT_EQ(m_System->CachedOutputsRead(), readBefore + 2);
    EXPECT_EQ(TextureOf(*hit, 1)->GetUploadState(), kProceduralUploadGenerated);

    // A stale material neither reads nor writes.
    SetProceduralInput(*hit, "baseColour", {0, 0, 0, 1});
    hit->RebuildTextures();
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    // The changed input costs one computation, and the count of cached reads stays where it was.
    EXPECT_EQ(m_System->ComputeCount(), before + 1);
    EXPECT_EQ(m_System->CachedOutputsRead(), readBefore + 2);
}

TEST_F(ProceduralCacheTest, AHeaderWhoseDecodedSizeDisagreesWithTheImageIsRejectedBeforeAllocating)
{
    FolderCacheHost host;
    ProceduralOutputDesc output;
    // Read images are filed under this texture ID, which is why the results are looked up as
    // images[5].
    output.m_Texture = 5;
    output.m_Uid = uint64_t(10) << 32;
    std::vector<uint8_t> pixels(16 * 16 * 4, 0x11);
    SubstanceOutputImage image{pixels.data(), 16, 16, 0, 0, 1};
    std::string path;
    ASSERT_TRUE(WriteProceduralCacheFile(output, host.m_Root.string(), image, path));
    std::map<int32_t, SubstanceOutputImage> images;
    ASSERT_TRUE(ReadProceduralCacheFile(output, host.m_Root.string(), images, false, path));
    // The round trip comes first, to show that the file is good before its header is changed.
    EXPECT_EQ(0, std::memcmp(images[5].m_Pixels, pixels.data(), pixels.size()));
    // The reader allocated these pixels and the map holds plain structures, so they must be freed
    // before the map is cleared.
    FreeSubstanceOutputImage(images[5]);
    // A decoded size of 4 GiB - 1 in the header is not allocated.
    {
        // Opening for both reading and writing keeps the contents, so just the four bytes at
        // offset 16 change.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(16);
        const char huge[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};
        file.write(huge, 4);
    }
    // Emptied so that an empty map afterwards shows that the refused read left no entry behind.
    images.clear();
    EXPECT_FALSE(ReadProceduralCacheFile(output, host.m_Root.string(), images, false, path));
    EXPECT_TRUE(images.empty());
}

// How far a failure spreads depends on its step. Without a linker context every material of the
// run is broken, while an unknown input breaks just the material that has it.
TEST_F(SubstanceLinkingTest, KitFailuresBreakTheMaterialsTheyConcern)
{
    {
        LogCapture log;
        ProceduralKit::SetOperationFailure("CreateLinkerContext", ProceduralKit::kKitErrorOutOfMemory);
        ProceduralMaterial* a = Marble(kGenerateAtLoad);
        ProceduralMaterial* b = Marble(kGenerateAtLoad);
        ASSERT_TRUE(m_System->WaitForAll(nullptr));
        EXPECT_TRUE(LogHas(log, "Failed to initialize substance linker"));
        EXPECT_TRUE(a->IsBroken());
        EXPECT_TRUE(b->IsBroken());
        // A broken material's texture stays on the placeholder it got at load.
        EXPECT_EQ(TextureOf(*a, 0)->GetUploadState(), kProceduralUploadPlaceholder);
        // The failure stays set until cleared and would otherwise reach the next block as well.
        ProceduralKit::ClearOperationFailures();
    }
    {
        LogCapture log;
        ProceduralKit::SetOperationFailure("CreateShuffledOutput", ProceduralKit::kKitErrorInvalidArgument);
        ProceduralMaterial* a = Marble(kGenerateAtLoad);
        ASSERT_TRUE(m_System->WaitForAll(nullptr));
        EXPECT_TRUE(LogHas(log, "Failed to pack substance (ShuffleOutputs, 1)"));
        EXPECT_TRUE(a->IsBroken());
        ProceduralKit::ClearOperationFailures();
    }
    {
        LogCapture log;
        ProceduralMaterial* good = Marble(kGenerateAtLoad);
        // The graph has no input with identifier 77, so asking the kit for its description fails.
        // Both materials wait in the same run, which shows that the good one still gets its image.
        ProceduralMaterial* lacking = Marble(kGenerateAtLoad, [](ProceduralMaterial& m)
                                             { m.GetData().m_Inputs.push_back(MakeInput("ghost", 0, 77, {}, {})); });
        ASSERT_TRUE(m_System->WaitForAll(nullptr));
        int32_t instanceID = 0;
        EXPECT_TRUE(LogHas(log, "Failed to pack substances (SubstanceInputDesc)", &instanceID));
        EXPECT_EQ(instanceID, lacking->GetInstanceID());
        EXPECT_TRUE(lacking->IsBroken());
        EXPECT_FALSE(good->IsBroken());
        EXPECT_EQ(TextureOf(*good, 0)->GetUploadState(), kProceduralUploadGenerated);
    }
}

TEST_F(SubstanceLinkingTest, ARequestWithoutArchiveDataIsNotLinkedAndWaitsForTheData)
{
    // The empty modifier is passed just to reach the last argument, which leaves the archive out.
    ProceduralMaterial* material = Marble(kGenerateAtLoad, [](ProceduralMaterial&) {}, false);
    // No archive: broken at awake.
    EXPECT_TRUE(material->IsBroken());

    // A clone is awakened before its data is copied in: its early request
    // reaches the worker without archive data and is put back.
    ProceduralMaterial* source = Marble(kNothingAtLoad);
    ProceduralMaterial* clone = ProceduralMaterial::Clone(*source);
    m_Objects.push_back(clone);
    LogCapture log;
    clone->RebuildTextures();
    // The rebuild gave the clone textures of its own, and the fixture would not destroy them
    // without these two lines.
    m_Objects.push_back(TextureOf(*clone, 0));
    m_Objects.push_back(TextureOf(*clone, 1));
    // The wait has to last beyond the request that was put back: it returns after the data has
    // arrived and the clone has been linked.
    ASSERT_TRUE(m_System->WaitForAll(nullptr));
    EXPECT_FALSE(clone->IsBroken());
    EXPECT_TRUE(clone->IsLinked());
    EXPECT_FALSE(LogHas(log, "Failed"));
}

// A record says for each slot of the target which output and channel to read, and whether its
// levels are reversed. One description is changed step by step, so each check builds on the fields
// set before it.
TEST(SubstanceShuffleTest, ChannelsFollowTheUsageTheAlphaSourceAndTheTargetFormat)
{
    ProceduralOutputDesc output;
    output.m_LinkerUid = 7;
    output.m_TargetFormat = kTexFormatRGBA32;
    // Own alpha: channel 3 of the output itself, whatever the grayscale flag says.
    SubstanceShuffleRecord record = BuildShuffleRecord(output);
    EXPECT_EQ(record.m_Channels[3].m_SourceUid, 7u);
    EXPECT_EQ(record.m_Channels[3].m_SourceChannel, 3u);
    EXPECT_EQ(record.m_LevelsUsed, 0u);
    // An alpha source whose UID is not known yet: channel 0 of the output itself.
    output.m_AlphaSource = 2;
    record = BuildShuffleRecord(output);
    EXPECT_EQ(record.m_Channels[3].m_SourceUid, 7u);
    EXPECT_EQ(record.m_Channels[3].m_SourceChannel, 0u);
    // A known, inverted colour source: its channel 3, levels reversed for alpha.
    output.m_AlphaSourceUid = (uint64_t(11) << 32) | 12;
    output.m_AlphaSourceIsGrayscale = false;
    output.m_AlphaSourceIsInverted = true;
    record = BuildShuffleRecord(output);
    EXPECT_EQ(record.m_Channels[3].m_SourceUid, 12u);
    EXPECT_EQ(record.m_Channels[3].m_SourceChannel, 3u);
    // A low level of 1 means reversed, and it applies to alpha alone: the colour channels keep 1
    // as their high level. One reversed channel is enough to set m_LevelsUsed.
    EXPECT_EQ(record.m_Channels[3].m_LevelLow, 1.0f);
    EXPECT_EQ(record.m_Channels[0].m_LevelHigh, 1.0f);
    EXPECT_EQ(record.m_LevelsUsed, 1u);
    // ARGB32 puts R, G, B, A into slots 1, 2, 3, 0; usage 3 reads channel 1 inverted into colour.
    ProceduralOutputDesc normal;
    normal.m_LinkerUid = 9;
    normal.m_TargetFormat = kTexFormatARGB32;
    normal.m_Usage = 3;
    record = BuildShuffleRecord(normal);
    EXPECT_EQ(record.m_Channels[0].m_SourceChannel, 0u) << "alpha in slot 0";
    // Slot 1 is red in this layout, and it reads channel 1 with its levels reversed.
    EXPECT_EQ(record.m_Channels[1].m_SourceChannel, 1u);
    EXPECT_EQ(record.m_Channels[1].m_LevelLow, 1.0f);
    EXPECT_EQ(record.m_LevelsUsed, 1u);
    EXPECT_EQ(SubstanceKitFormatForTarget(kTexFormatPVRTC_RGB4), 7u);
    EXPECT_EQ(SubstanceKitFormatForTarget(kTexFormatRGBA32), 0u);
}

TEST(ProceduralKitModuleTest, TheBindingAnswersAsTheKit)
{
    SubstanceKit& kit = ProceduralKit::GetSubstanceKitBinding();
    EXPECT_STREQ(kit.GetName(), "ProceduralKit");
    // Compared with the kit's own constant, so a new kit version needs no change here.
    EXPECT_EQ(kit.GetVersion(), ProceduralKit::kKitVersion);
}
} // namespace
} // namespace Nuvra
