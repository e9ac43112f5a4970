// Image filter chains and blits on the recording device: which textures a
// chain hands its filters, what goes back to the temporary pool, the order
// of the filters, HDR chains turning LDR, filters that destroy their
// textures, and the blit primitives' errors.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Camera/CameraRenderTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Testing;

class ImageFilterTest : public CameraRenderTest
{
};

TEST_F(ImageFilterTest, OneFinalFilterReadsTheFirstTemporaryAndWritesTheCameraTarget)
{
    AddFilter(m_Owners[0]);
    RenderFrame();
    ASSERT_EQ(m_Calls.size(), 1u);
    RenderTexture* source = m_Calls[0].m_Source;
    ASSERT_NE(source, nullptr);
    // The camera drew into the first temporary: camera-sized, with depth.
    EXPECT_STREQ(source->GetName(), "ImageEffects Temp");
    EXPECT_EQ(source->GetWidth(), kWidth);
    EXPECT_EQ(source->GetHeight(), kHeight);
    EXPECT_EQ(source->GetDepthFormat(), kDepthFormat24);
    EXPECT_EQ(m_Calls[0].m_Destination, nullptr);
    EXPECT_EQ(HandedOut(), 0u);

    // With a target texture the filter writes straight into it.
    RenderTexture* target = MakeTexture(kWidth, kHeight);
    m_Camera->SetTargetTexture(target);
    m_Calls.clear();
    GetCameraRenderManager().RenderOffscreenCameras();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].m_Destination, target);
    EXPECT_NE(m_Calls[0].m_Source, target);
    EXPECT_EQ(HandedOut(), 0u);
}

TEST_F(ImageFilterTest, ThreeFinalFiltersPingPongBetweenTheFirstTemporaryAndOneSpare)
{
    for (Behaviour* owner : m_Owners)
        AddFilter(owner);
    RenderFrame();
    ASSERT_EQ(m_Calls.size(), 3u);
    RenderTexture* first = m_Calls[0].m_Source;
    RenderTexture* spare = m_Calls[0].m_Destination;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(spare, nullptr);
    EXPECT_NE(first, spare);
    EXPECT_EQ(spare->GetDepthFormat(), kDepthFormatNone);
    // Each filter reads what the one before wrote; the second writes back
    // into the first temporary, the last into the back buffer.
    EXPECT_EQ(m_Calls[1].m_Source, spare);
    EXPECT_EQ(m_Calls[1].m_Destination, first);
    EXPECT_EQ(m_Calls[2].m_Source, first);
    EXPECT_EQ(m_Calls[2].m_Destination, nullptr);
    // Everything the chain took is back in the pool.
    EXPECT_EQ(HandedOut(), 0u);
    EXPECT_GE(GetTemporaryRenderTexturePool()->m_Free.GetCount(), 2u);
    // A second frame reuses the pool's textures instead of making more.
    const int32_t made = GetTemporaryRenderTexturePool()->m_CreatedCount;
    RenderFrame();
    EXPECT_EQ(GetTemporaryRenderTexturePool()->m_CreatedCount, made);
    EXPECT_EQ(HandedOut(), 0u);
}

TEST_F(ImageFilterTest, FiltersRunInComponentOrderWhateverOrderTheyWereAdded)
{
    // Owners order by their position among their game object's components.
    GameObject* earlyObject = CreateGameObject("Early", "Transform", "Camera", nullptr);
    GameObject* lateObject = CreateGameObject("Late", "Transform", "MeshFilter", "Camera", nullptr);
    Track(earlyObject);
    Track(lateObject);
    auto* early = earlyObject->QueryComponent<Camera>();
    auto* late = lateObject->QueryComponent<Camera>();
    ASSERT_EQ(lateObject->GetComponentIndex(late), 2);
    early->SetName("early");
    late->SetName("late");
    early->SetEnabled(false);
    late->SetEnabled(false);
    AddFilter(late);
    AddFilter(early);
    RenderFrame();
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(m_Calls[0].m_Owner, "early");
    EXPECT_EQ(m_Calls[1].m_Owner, "late");

    // Removal takes every entry of that owner and callback, from both lists.
    AddFilter(late, true);
    m_Camera->RemoveImageFilter(late, &RecordFilter);
    EXPECT_FALSE(m_Camera->GetImageFilters().HasOpaqueFilters());
    ASSERT_EQ(m_Camera->GetImageFilters().GetFinalFilters().size(), 1u);
    EXPECT_EQ(m_Camera->GetImageFilters().GetFinalFilters()[0].m_Object, early);
}

TEST_F(ImageFilterTest, ATransformsToLDRFilterMakesLaterIntermediatesLDRAndReturnsItsHDRSourceAtOnce)
{
    m_Camera->SetHDR(true);
    const int32_t hdrFormat = m_Kind->GetDefaultHDRRenderTextureFormat();
    const int32_t ldrFormat = m_Kind->GetDefaultRenderTextureFormat();
    ASSERT_NE(hdrFormat, ldrFormat);
    AddFilter(m_Owners[0]);
    AddFilter(m_Owners[1], false, true);
    AddFilter(m_Owners[2]);
    RenderFrame();
    ASSERT_EQ(m_Calls.size(), 3u);
    EXPECT_EQ(m_Calls[0].m_SourceFormat, hdrFormat);
    EXPECT_EQ(m_Calls[0].m_DestinationFormat, hdrFormat);
    // The LDR filter reads HDR and writes a new LDR texture.
    EXPECT_EQ(m_Calls[1].m_SourceFormat, hdrFormat);
    EXPECT_EQ(m_Calls[1].m_DestinationFormat, ldrFormat);
    EXPECT_EQ(m_Calls[2].m_SourceFormat, ldrFormat);
    // Its HDR source went back to the pool before the next filter ran.
    EXPECT_EQ(m_Calls[2].m_FreeInPool, m_Calls[1].m_FreeInPool + 1);
    EXPECT_EQ(HandedOut(), 0u);
}

TEST_F(ImageFilterTest, AFilterThatDestroysItsTexturesLeavesTheChainGoingAndThePoolSound)
{
    for (Behaviour* owner : m_Owners)
        AddFilter(owner);
    // The second filter destroys the spare it reads and the first temporary it writes.
    s_DestroySourceOf = "B";
    s_DestroyDestinationOf = "B";
    LogCapture log;
    RenderFrame();
    ASSERT_EQ(m_Calls.size(), 3u);
    // The last filter still runs into the back buffer.
    EXPECT_EQ(m_Calls[2].m_Destination, nullptr);
    EXPECT_EQ(HandedOut(), 0u);
    // Nothing destroyed was handed back (the pool would refuse it with an error).
    for (const std::string& message : LoggedMessages(log))
        EXPECT_EQ(message.find("not gotten as a temp buffer"), std::string::npos) << message;
    s_DestroySourceOf.clear();
    s_DestroyDestinationOf.clear();
    m_Calls.clear();
    RenderFrame();
    EXPECT_EQ(m_Calls.size(), 3u);
    EXPECT_EQ(HandedOut(), 0u);
}

// Regression: the chain called a filter whose owner an earlier filter had
// destroyed, through the freed pointer (a fault under "-debugallocator 2").
TEST_F(ImageFilterTest, AFilterThatDestroysALaterFiltersOwnerSkipsItAndTheChainGoesOn)
{
    for (Behaviour* owner : m_Owners)
        AddFilter(owner);
    const int32_t victimID = m_Owners[1]->GetGameObject().GetInstanceID();
    const int32_t ownerID = m_Owners[1]->GetInstanceID();
    s_DestroyOwnerFrom = "A";
    s_OwnerToDestroy = m_Owners[1];
    LogCapture log;
    RenderFrame();
    EXPECT_EQ(FindInObjectIDMap(victimID), nullptr);
    EXPECT_EQ(FindInObjectIDMap(ownerID), nullptr);
    // B is gone and skipped; A and C still run, C into the back buffer.
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(m_Calls[0].m_Owner, "A");
    EXPECT_EQ(m_Calls[1].m_Owner, "C");
    EXPECT_EQ(m_Calls[1].m_Destination, nullptr);
    EXPECT_EQ(HandedOut(), 0u);
    EXPECT_TRUE(LoggedMessages(log).empty());
    // The next frame, and a filter added after, pass the dead entry by.
    m_Calls.clear();
    AddFilter(m_Owners[0]);
    RenderFrame();
    std::vector<std::string> owners;
    for (const FilterCall& call : m_Calls)
        owners.push_back(call.m_Owner);
    EXPECT_EQ(owners, (std::vector<std::string>{"A", "C", "A"}));
    EXPECT_EQ(HandedOut(), 0u);
}

TEST_F(ImageFilterTest, WithoutRenderTexturesTheCameraRendersUnfilteredAndSaysSoOnce)
{
    GetGraphicsCaps().hasRenderTextures = false;
    AddFilter(m_Owners[0]);
    LogCapture log;
    RenderFrame();
    RenderFrame();
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{
                                       "can't use image filters (npot-RT are not supported or RT are disabled "
                                       "completely)"});
    // The camera still cleared its picture, twice.
    EXPECT_EQ(CountCalls("Clear"), 2u);
}

TEST_F(ImageFilterTest, BlitPassErrorsAndAMissingCopyShaderDrawNothing)
{
    Material* material = Material::CreateFromShader(MakeShader(kOnePassShaderText), 0);
    material->SetName("Single");
    m_Objects.push_back(material);
    ASSERT_EQ(material->GetPassCount(), 1);
    RenderTexture* source = MakeTexture(32, 32);
    RenderTexture* destination = MakeTexture(32, 32);
    LogCapture log;
    m_Kind->ClearRecordedCalls();
    // A pass out of range is reported every time, with nothing drawn.
    for (int i = 0; i < 2; ++i)
        Blit(source, destination, material, 5, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    EXPECT_EQ(LoggedMessages(log),
              std::vector<std::string>(2, "Invalid pass number (5) for Graphics.Blit. Material=Single, npasses=1"));
    EXPECT_EQ(Draws(), 0u);
    // A pass in range draws once; -1 draws every pass.
    Blit(source, destination, material, 0, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    EXPECT_EQ(Draws(), 1u);

    // No copy shader in the name map: an error and no copy.
    log.Clear();
    m_Kind->ClearRecordedCalls();
    Blit(source, destination);
    EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"Unable to use Blit. Shader is not yet initialized!"});
    EXPECT_EQ(Draws(), 0u);

    // With it, the copy draws, and the cached material is kept hidden.
    InstallCopyShader();
    log.Clear();
    Blit(source, destination);
    EXPECT_EQ(Draws(), 1u);
    ASSERT_NE(GetBlitCopyMaterial(), nullptr);
    EXPECT_EQ(GetBlitCopyMaterial()->GetHideFlags(), 61u);
    EXPECT_TRUE(LoggedMessages(log).empty());
}

TEST_F(ImageFilterTest, BlitFromNothingCopiesTheCameraRectangleAndIntoNothingDrawsTheBackBuffer)
{
    InstallCopyShader();
    RenderTexture* texture = MakeTexture(64, 64);
    m_Camera->SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.5f));
    GetCameraRenderManager().SetCurrentCamera(m_Camera);
    m_Kind->ClearRecordedCalls();
    Blit(nullptr, texture);
    // The camera's visible rectangle (40, 60, 80 x 60), limited to the texture.
    EXPECT_EQ(Matching("GrabIntoRenderTexture"), std::vector<std::string>{"GrabIntoRenderTexture 40 60 64 60"});
    EXPECT_EQ(Draws(), 0u);

    m_Kind->ClearRecordedCalls();
    Blit(texture, nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Kind->GetActiveRenderColorSurface(0), m_Kind->GetBackBufferColorSurface());
    EXPECT_EQ(Draws(), 1u);
    GetCameraRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(ImageFilterTest, MultiTapBlitsReadOnlyTheOffsetsGivenAndNothingWithoutThem)
{
    Material* material = Material::CreateFromShader(MakeShader(kOnePassShaderText), 0);
    m_Objects.push_back(material);
    RenderTexture* source = MakeTexture(32, 32);
    RenderTexture* destination = MakeTexture(32, 32);
    m_Kind->ClearRecordedCalls();
    BlitMultiTap(source, destination, material, nullptr, 4);
    EXPECT_EQ(Draws(), 0u);
    const Vector2f offsets[2] = {Vector2f(1, 0), Vector2f(-1, 0)};
    BlitMultiTap(source, destination, material, offsets, 2);
    EXPECT_EQ(Draws(), 1u);
    // "_BlurOffsets" carries the first offset.
    const ColorRGBA blur = material->GetColor(GetShaderPropertyId("_BlurOffsets"));
    EXPECT_EQ(blur.r, 1.0f);
    EXPECT_EQ(blur.g, 0.0f);
}
} // namespace
} // namespace Nuvra
