// Render textures and the temporary pool on the recording device: creation
// with its size, format and sample fallbacks, the refusals of the setters,
// the active target, the stored field list, and the pool's matching, naming,
// camera-relative sizes and ageing.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/RenderBufferTarget.h"
#include "Runtime/Textures/RenderTargetClear.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace Nuvra
{
namespace
{
// Bit n of a sample mask stands for n samples, so bits 1, 2 and 4 are set here and the mask is 2 +
// 4 + 16 = 22. A request for 8 samples finds no bit and has to fall back.
constexpr int32_t kMaskUpTo4Samples = (1 << 1) | (1 << 2) | (1 << 4);

// Entries are filtered by the source file that logged them and not by severity, so warnings end up
// in the list too. Dropping what the memory code logs lets the tests compare the whole list
// exactly.
std::vector<std::string> Errors(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            out.push_back(entry.m_Message);
    return out;
}

// Reads a texture's own field list as the plain or the byte-swapping reader.
template <class Reader> bool ReadPlain(const dynamic_array<uint8_t>& bytes, RenderTexture& texture, uint32_t flags)
{
    // The reader works on a cache over the given bytes, so those bytes have to outlive the read.
    // The flags must suit the Reader type: the swapping reader is used with kTransferSwapEndian,
    // the plain one with none.
    MemoryCacheReader provider(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // The two readers go to different virtual methods. With if constexpr the branch for the other
    // reader type is discarded in each instantiation, so neither method has to accept both types.
    if constexpr (std::is_same_v<Reader, BinaryStreamReader>)
        texture.VirtualTransferRead(reader);
    else
        texture.VirtualTransferReadSwapped(reader);
    // Success needs the reader to end exactly at the size of the input. A field list that reads
    // too few bytes fails here even though no read error was raised.
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

// The texture's own bytes and tree, as a file would hold them.
StoredData Store(RenderTexture& texture)
{
    // The tree and the bytes are made from the same object in the same state, so the guided reader
    // can walk the bytes by that tree. The texture need not be created on the device for this.
    StoredData stored;
    stored.m_Tree = GenerateTree(texture, "RenderTexture");
    MemoryCacheWriter provider(stored.m_Bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    texture.VirtualTransferWrite(writer);
    // Finish comes before the bytes are handed out, since the cached writer may still hold data
    // until then. EXPECT is used because an ASSERT macro returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return stored;
}

// A device that renders to textures of up to 1024 pixels with up to 4
// samples, with the render-texture globals made as device creation makes them.
class RenderTextureTest : public ::testing::Test
{
protected:
    // The capabilities are filled in before the render-texture globals and the pool are made, so
    // whatever those read is already set. Tests may change single capabilities afterwards, before
    // they call Create.
    RenderTextureTest()
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderTextures = true;
        caps.hasRenderToCubemap = true;
        caps.hasRenderTo3D = true;
        caps.has3DTextures = true;
        caps.hasDepthTextures = true;
        caps.hasMultisampleRenderbuffers = true;
        caps.npotRenderTextureSupport = 2;
        caps.maxRenderTextureSize = 1024;
        for (int format = 0; format < kRenderTextureFormatCount; ++format)
        {
            caps.renderTextureFormatSupported[format] = true;
            caps.renderTextureSampleCounts[format] = kMaskUpTo4Samples;
            caps.depthTextureSampleCounts[format] = kMaskUpTo4Samples;
        }
        // The back buffer surfaces are set on the device first, because SetBackBufferActive and
        // the tests that fall back to the screen need something to bind.
        m_Scope.m_Device.SetBackBufferSurfaces(nullptr, nullptr);
        GetRenderTextureStartup().CreateRenderTextureGlobals();
        GetRenderTextureStartup().SetBackBufferActive();
        CreateTemporaryRenderTexturePool();
    }
    // This body runs before m_Scope is destroyed, so the device still exists while textures give
    // up their surfaces. The pool goes after its lent and free textures, because both clean-up
    // steps still reach it through its getter.
    ~RenderTextureTest() override
    {
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        // Lent textures go with the test; free ones through the trim.
        std::vector<RenderTexture*> lent;
        // The pointers are copied out before anything is destroyed. Destroying a texture can take
        // it out of the pool, and that must not happen while m_HandedOut is being walked.
        for (const auto& [id, entry] : GetTemporaryRenderTexturePool()->m_HandedOut)
            lent.push_back(entry.m_Texture);
        for (RenderTexture* texture : lent)
            DestroySingleObject(texture);
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        RenderTexture::SetActive(nullptr);
        m_Scope.m_Device.SetBackBufferSurfaces(nullptr, nullptr);
    }

    // Returns a texture that is set up but not created, so a test can still call the setters,
    // which are refused after Create. The fixture destroys it at the end. A test that destroys it
    // earlier has to take it out of m_Textures first.
    RenderTexture* Make(int32_t width, int32_t height, int32_t dimension = kTexDim2D)
    {
        RenderTexture* texture =
            static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(texture);
        texture->ResetToDefaults();
        texture->AwakeAfterLoad(kAwakeDefault);
        // As a script sets it up: after the awake, through the setters.
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetDimension(dimension);
        m_Textures.push_back(texture);
        return texture;
    }

    TextureTestScope m_Scope;
    // Owns what Make returned. Textures from the temporary pool do not belong here, as the
    // destructor finds those through the pool and would otherwise destroy them twice.
    std::vector<RenderTexture*> m_Textures;
};

// Create may rewrite the stored size, so width and height are read back after the call. A refused
// request keeps the size it asked for.
TEST_F(RenderTextureTest, CreateFallsBackOrFailsBySizeAndDimension)
{
    struct Case
    {
        int32_t width, height, dimension;
        bool created;
        int32_t createdWidth, createdHeight;
        const char* error;
    };
    // The device limit is 1024. Of the two sizes above it, 4096 x 4096 succeeds as 1024 x 1024,
    // while 3000 x 3000 is refused and stays 3000. For cubes, 256 x 128 fails because the sides
    // differ.
    const Case cases[] = {
        {256, 128, kTexDimCube, false, 256, 128,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {128, 128, kTexDimCube, true, 128, 128, nullptr},
        {4096, 4096, kTexDim2D, true, 1024, 1024, nullptr},
        {3000, 3000, kTexDim2D, false, 3000, 3000, "RenderTexture.Create failed: requested size is too large."},
        {0, 64, kTexDim2D, false, 0, 64, "RenderTexture.Create failed: width & height must be larger than 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " dimension " << c.dimension);
        RenderTexture* texture = Make(c.width, c.height, c.dimension);
        // The capture starts after Make, so the list compared below holds what Create logged and
        // nothing from the setters.
        LogCapture log;
        EXPECT_EQ(texture->Create(), c.created);
        EXPECT_EQ(texture->IsCreated(), c.created);
        EXPECT_EQ(texture->GetWidth(), c.createdWidth);
        EXPECT_EQ(texture->GetHeight(), c.createdHeight);
        // A null error means the log is not looked at, so a successful case may log something
        // without failing the test.
        if (c.error != nullptr)
        {
            EXPECT_EQ(Errors(log), std::vector<std::string>{c.error});
        }
    }
}

// The sample count asked for stays a wish until Create, which settles it against the mask for the
// format. The result is therefore read from the surfaces and not from the texture's own field.
TEST_F(RenderTextureTest, SampleCountFollowsTheDeviceMasksAndOnlyTwoDimensionalTexturesKeepIt)
{
    struct Case
    {
        int32_t antiAliasing, dimension, samples;
    };
    // With the mask of 1, 2 and 4 samples, a request for 8 ends at 4, while 4, 2 and 1 are taken
    // as they are. The volume and cube cases ask for 4 and get 1 although the mask would allow 4.
    const Case cases[] = {{8, kTexDim2D, 4}, {4, kTexDim2D, 4}, {2, kTexDim2D, 2}, {1, kTexDim2D, 1},
                          {4, kTexDim3D, 1}, {4, kTexDimCube, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "antiAliasing " << c.antiAliasing << " dimension " << c.dimension);
        RenderTexture* texture = Make(64, 64, c.dimension);
        texture->SetAntiAliasing(c.antiAliasing);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(texture->GetColorSurface()->m_Samples, c.samples);
        EXPECT_EQ(texture->GetDepthSurface()->m_Samples, c.samples);
        // A multisampled surface is sampled through its resolve surface.
        EXPECT_EQ(texture->GetResolveSurface() != nullptr, c.samples > 1);
    }

    // A value that is no valid count is refused by the setter itself, before any device mask
    // matters. The field keeps the 1 it had from the defaults.
    RenderTexture* texture = Make(64, 64);
    LogCapture log;
    texture->SetAntiAliasing(3);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Invalid antiAliasing value (must be 1, 2, 4 or 8)"});
}

// Each limit is switched on in the capabilities after the fixture has set its generous ones, and
// textures are created afterwards so that Create sees the change.
TEST_F(RenderTextureTest, DeviceQuirksLimitSRGBSamplesCubeAndVolumeMipsAndDepthSampling)
{
    // The sRGB part of the test runs in linear colour space, and the scope object holds that
    // setting until the test ends.
    ScopedColorSpace linear{kLinearColorSpace};
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasMipMappedRenderTextures = true;
    // The sRGB mask is 2 + 4 = 6, while the ordinary mask from the fixture stays at 22. The same
    // request for 4 samples therefore gives different counts depending on the sRGB flag.
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        caps.renderTextureSRGBSampleCounts[format] = (1 << 1) | (1 << 2);
    caps.noMipMappedCubeOr3DRenderTextures = true;
    caps.hasRenderTextureDepthSampling = true;
    caps.renderTextureDepthSamplingQuirk = true;

    // sRGB colour surfaces take their own mask: 4 samples asked, 2 made.
    for (const bool sRGB : {true, false})
    {
        RenderTexture* texture = Make(64, 64);
        texture->SetSRGBReadWrite(sRGB);
        texture->SetAntiAliasing(4);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(texture->GetColorSurface()->m_Samples, sRGB ? 2 : 4) << sRGB;
    }
    // Mip-mapped cube textures are refused their mips; 2D ones keep them.
    for (const int32_t dimension : {kTexDimCube, kTexDim2D})
    {
        RenderTexture* texture = Make(64, 64, dimension);
        texture->SetMipMap(true);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(texture->GetMipmapCount() > 1, dimension == kTexDim2D) << dimension;
    }
    // The depth buffer is not offered for sampling.
    RenderTexture* depth = Make(64, 64);
    ASSERT_TRUE(depth->Create());
    EXPECT_FALSE(depth->IsDepthTextureAvailable());
    // The texture is released and created again around the change of the capability, so the second
    // answer is that of a newly made depth surface.
    depth->Release();
    caps.renderTextureDepthSamplingQuirk = false;
    ASSERT_TRUE(depth->Create());
    EXPECT_TRUE(depth->IsDepthTextureAvailable());
}

// A created texture has surfaces of a fixed size and format, so changing the fields underneath
// would make them disagree. The setters log an error and leave the value alone until Release has
// dropped the surfaces.
TEST_F(RenderTextureTest, SettersAreRefusedWhileCreatedAndAllowedAfterRelease)
{
    RenderTexture* texture = Make(64, 32);
    ASSERT_TRUE(texture->Create());
    LogCapture log;
    texture->SetWidth(128);
    texture->SetHeight(128);
    texture->SetColorFormat(2);
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetHeight(), 32);
    EXPECT_EQ(texture->GetColorFormat(), 0);
    // One message per refused call, in the order of the calls. The entry also carries the instance
    // ID of the texture, which leads from the log back to the object.
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Setting width of already created render texture is not supported!",
                               "Setting height of already created render texture is not supported!",
                               "Setting color format of already created render texture is not supported!",
                           }));
    EXPECT_EQ(log.Entries().at(0).m_InstanceID, texture->GetInstanceID());

    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    // After Release the same call is accepted, and the width of 128 has to arrive in the new
    // surface as well as in the field.
    texture->SetWidth(128);
    EXPECT_EQ(texture->GetWidth(), 128);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(texture->GetColorSurface()->m_Width, 128);
}

// The two placeholder formats are handled at different times. The plain default is replaced as
// soon as it is set, so the getter returns a concrete format. The HDR one stays in the field and
// is translated on the way to the device.
TEST_F(RenderTextureTest, DefaultFormatIsResolvedAtTheSetterAndDefaultHDRAtCreation)
{
    RenderTexture* plain = Make(16, 16);
    plain->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(plain->GetColorFormat(), m_Scope.m_Device.GetDefaultRenderTextureFormat());

    RenderTexture* hdr = Make(16, 16);
    hdr->SetColorFormat(kRTFormatDefaultHDR);
    EXPECT_EQ(hdr->GetColorFormat(), kRTFormatDefaultHDR);
    // Clearing the record just before Create leaves one colour surface call to compare, and its
    // argument is the device's concrete HDR format.
    m_Scope.m_Device.ClearRecordedCalls();
    ASSERT_TRUE(hdr->Create());
    EXPECT_EQ(m_Scope.m_Device.Calls("CreateColorSurfacePlatform"),
              std::vector<std::string>{"CreateColorSurfacePlatform " +
                                       std::to_string(m_Scope.m_Device.GetDefaultHDRRenderTextureFormat())});
    // Create does not write the translated format back, so the field still says default HDR.
    EXPECT_EQ(hdr->GetColorFormat(), kRTFormatDefaultHDR);
}

// A depth target without a depth buffer would have no surface to sample. Create writes 16 bits
// into the field, goes on, and reports the change as a warning instead of failing.
TEST_F(RenderTextureTest, DepthTargetWithoutDepthBufferTakesSixteenBits)
{
    RenderTexture* texture = Make(32, 32);
    texture->SetColorFormat(kRTFormatDepth);
    texture->SetDepthFormat(kDepthFormatNone);
    LogCapture log;
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat16);
    // The raw entries are checked here because the mode matters as well as the text. The ASSERT on
    // the size guards the indexing that follows.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a "
                                          "depth buffer. Changing to a 16 bit depth buffer.");
    EXPECT_EQ(log.Entries()[0].m_Mode & kLogModeWarning, kLogModeWarning);
    // The depth surface carries the texture: that is what gets sampled.
    EXPECT_EQ(texture->GetDepthSurface()->m_TextureID, texture->GetTextureID());
    // The colour surface has texture ID 0, so binding this texture for sampling reaches the depth
    // surface and not an empty colour one.
    EXPECT_EQ(texture->GetColorSurface()->m_TextureID, 0);
}

// The texture is made active without an earlier call to Create, and SetActive accepts that. The
// viewport takes the width of the new target, 64.
TEST_F(RenderTextureTest, ActiveTargetFollowsSetActiveAndReleaseOfTheActiveTextureFallsBack)
{
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    RenderTexture* texture = Make(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    EXPECT_EQ(m_Scope.m_Device.GetViewport().width, 64);

    LogCapture log;
    // Releasing the bound target must not leave the device rendering to surfaces that are gone.
    // The release still goes through: it logs an error, and both the active texture and the
    // device's colour target return to the back buffer.
    texture->Release();
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Releasing render texture that is set to be RenderTexture.active!"});
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Scope.m_Device.GetActiveRenderColorSurface(0), m_Scope.m_Device.GetBackBufferColorSurface());
}

TEST_F(RenderTextureTest, SurfacesAndMemoryAreAccountedUntilRelease)
{
    // The total is shared by all render textures, so the test compares against the value from
    // before and not against zero.
    const int64_t before = RenderTexture::GetTotalMemory();
    RenderTexture* texture = Make(64, 32);
    ASSERT_TRUE(texture->Create());
    // 4 colour bytes and 4 depth bytes per pixel.
    EXPECT_EQ(RenderTexture::GetTotalMemory() - before, 64 * 32 * 8);
    EXPECT_EQ(RenderTexture::FindOwner(texture->GetColorSurface()), texture);
    // The handle is kept from before Release, so that the owner lookup can be repeated with it
    // afterwards. By then it serves as a key and is not read through.
    RenderSurfaceHandle color = texture->GetColorSurface();
    texture->Release();
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before);
    EXPECT_EQ(RenderTexture::FindOwner(color), nullptr);
}

// An uncreated texture stands for the screen here, so hints given to it are passed on with the
// back buffer's surfaces instead of being dropped.
TEST_F(RenderTextureTest, DeviceHintsNameTheTexturesSurfacesOrTheBackBuffersWhenNotCreated)
{
    RenderTexture* texture = Make(32, 32);
    m_Scope.m_Device.ClearRecordedCalls();
    texture->DiscardContents(true, true);
    EXPECT_EQ(m_Scope.m_Device.Calls("DiscardContents"),
              (std::vector<std::string>{"DiscardContents back-colour", "DiscardContents back-depth"}));

    // With 4 samples the texture has a resolve surface beside its colour surface, which is why
    // colour appears twice in the lists below while depth appears once.
    texture->SetAntiAliasing(4);
    ASSERT_TRUE(texture->Create());
    m_Scope.m_Device.ClearRecordedCalls();
    // The depth-only call is made first and the colour-only call second, so the order in the
    // expected list also shows which argument selects which surface.
    texture->DiscardContents(false, true);
    texture->DiscardContents(true, false);
    texture->MarkRestoreExpected();
    EXPECT_EQ(m_Scope.m_Device.Calls("DiscardContents"),
              (std::vector<std::string>{"DiscardContents depth", "DiscardContents colour",
                                        "DiscardContents colour"}));
    EXPECT_EQ(m_Scope.m_Device.Calls("RenderTargetHook86"),
              (std::vector<std::string>{"RenderTargetHook86 colour", "RenderTargetHook86 depth",
                                        "RenderTargetHook86 colour"}));
}

// The sign tells shaders whether the picture is upside down. For a height of 64 the texel size is
// -1/64 with the argument false and 1/64 with true. On a device that does not flip the projection,
// false gives the positive value too.
TEST_F(RenderTextureTest, TexelHeightSignFollowsTheFlipUnlessTheDeviceNeverFlips)
{
    RenderTexture* texture = Make(32, 64);
    texture->SetTexelHeightSign(false);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), -1.0f / 64.0f);
    texture->SetTexelHeightSign(true);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 64.0f);
    GetGraphicsCaps().neverFlipsProjection = true;
    texture->SetTexelHeightSign(false);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 64.0f);
    GetGraphicsCaps().neverFlipsProjection = false;
}

// One stored texture is read back three ways: bytes as written, bytes with swapped words, and
// bytes walked by the type tree. The readers share one set of expected values, so a field handled
// differently by one of them shows up.
TEST_F(RenderTextureTest, FieldListRoundTripsThroughThePlainSwappedAndGuidedReaders)
{
    RenderTexture* stored = Make(200, 100);
    stored->SetAntiAliasing(4);
    stored->SetDepthFormat(kDepthFormat16);
    stored->SetColorFormat(2);
    stored->SetMipMap(false);
    stored->GetSettingsForWrite().m_FilterMode = 2;
    stored->GetSettingsForWrite().m_MipBias = 0.5f;
    const StoredData plain = Store(*stored);

    const auto expectSame = [&](RenderTexture& read) {
        EXPECT_EQ(read.GetWidth(), 200);
        EXPECT_EQ(read.GetHeight(), 100);
        EXPECT_EQ(read.GetAntiAliasing(), 4);
        EXPECT_EQ(read.GetDepthFormat(), kDepthFormat16);
        EXPECT_EQ(read.GetColorFormat(), 2);
        EXPECT_EQ(read.GetSettings().m_FilterMode, 2);
        EXPECT_EQ(read.GetSettings().m_MipBias, 0.5f);
    };
    // The receiving textures start as 1 x 1 with default settings, so values such as 200 x 100,
    // colour format 2 and 4 samples must have come from the bytes.
    RenderTexture* fromPlain = Make(1, 1);
    ASSERT_TRUE(ReadPlain<BinaryStreamReader>(plain.m_Bytes, *fromPlain, kTransferNoFlags));
    expectSame(*fromPlain);

    // The big-endian form: every 4-byte value swapped, the name's bytes and
    // the three flags (with their padding) kept.
    StoredData swapped = plain;
    uint8_t* bytes = swapped.m_Bytes.data();
    const auto swapWord = [&](size_t at) { std::reverse(bytes + at, bytes + at + 4); };
    // The name length is read before its word is swapped, as afterwards it would no longer be a
    // usable number on this side. The copy avoids any assumption about the alignment of the
    // buffer.
    int32_t nameLength = 0;
    std::memcpy(&nameLength, bytes, 4);
    swapWord(0);
    const size_t end = swapped.m_Bytes.size();
    // The name's bytes are padded to a multiple of 4: a length of 13 takes 16, so the first word
    // after it starts at 4 + 16 = 20. From there on the data is walked in steps of 4.
    for (size_t at = 4 + ((size_t(nameLength) + 3) & ~size_t(3)); at < end; at += 4)
        if (at != end - 20)
            swapWord(at);
    RenderTexture* fromSwapped = Make(1, 1);
    ASSERT_TRUE(ReadPlain<SwappedBinaryStreamReader>(swapped.m_Bytes, *fromSwapped, kTransferSwapEndian));
    expectSame(*fromSwapped);

    RenderTexture* fromGuided = Make(1, 1);
    ASSERT_TRUE(ReadGuided(plain, *fromGuided, "RenderTexture"));
    expectSame(*fromGuided);
}

// Regression: values read from a file bypass the setters; a bad sample count
// or format must not reach the device.
TEST_F(RenderTextureTest, StoredValuesTheSettersWouldRefuseAreReplacedOnAwake)
{
    RenderTexture* stored = Make(64, 64);
    // The bytes come from a valid texture and are then patched in place, since the setters would
    // not let such values in.
    StoredData data = Store(*stored);
    // From the end: the four sampler fields, the three flags and their
    // padding, then colour format, depth format and antiAliasing.
    const int32_t badValues[3] = {3, 7, 99}; // antiAliasing, depth format, colour format
    const size_t end = data.m_Bytes.size();
    // Counting back from the end, 16 bytes of sampler fields and 4 of flags put colour format at
    // -24, depth format at -28 and antiAliasing at -32. A field added after these would shift the
    // offsets.
    std::memcpy(data.m_Bytes.data() + end - 32, &badValues[0], 4);
    std::memcpy(data.m_Bytes.data() + end - 28, &badValues[1], 4);
    std::memcpy(data.m_Bytes.data() + end - 24, &badValues[2], 4);
    RenderTexture* fromFile = Make(1, 1);
    ASSERT_TRUE(ReadPlain<BinaryStreamReader>(data.m_Bytes, *fromFile, kTransferNoFlags));
    // The read itself takes the 3 unchanged. This shows that the correction belongs to the awake
    // and not to the reader.
    ASSERT_EQ(fromFile->GetAntiAliasing(), 3);
    LogCapture log;
    // Awake replaces each bad value and logs once for each: 3 samples become 1, depth format 7
    // becomes 24 bits and colour format 99 becomes 0. That happens before Create, so the device
    // gets usable values.
    fromFile->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(fromFile->GetAntiAliasing(), 1);
    EXPECT_EQ(fromFile->GetColorFormat(), 0);
    EXPECT_EQ(fromFile->GetDepthFormat(), kDepthFormat24);
    EXPECT_EQ(log.Entries().size(), 3u);
    ASSERT_TRUE(fromFile->Create());
    EXPECT_EQ(fromFile->GetColorSurface()->m_Samples, 1);
}

// --- Render buffers, clears and decode values -----------------------------------------

TEST_F(RenderTextureTest, RenderBuffersFromScreenAndTextureCannotBeMixed)
{
    RenderTexture* texture = Make(32, 32);
    ASSERT_TRUE(texture->Create());
    // A reference pairs an instance ID with a surface. ID 0 with a surface means the screen, while
    // ID 0 with a null surface is a bad buffer.
    const RenderBufferRef textureColor{texture->GetInstanceID(), texture->GetColorSurface()};
    const RenderBufferRef textureDepth{texture->GetInstanceID(), texture->GetDepthSurface()};
    const RenderBufferRef screenColor{0, m_Scope.m_Device.GetBackBufferColorSurface()};
    const RenderBufferRef screenDepth{0, m_Scope.m_Device.GetBackBufferDepthSurface()};
    const RenderBufferRef none{0, nullptr};
    struct Case
    {
        const RenderBufferRef* color;
        int32_t count;
        const RenderBufferRef* depth;
        const char* expected;
    };
    // The cases also fix the order of the checks. A null buffer has ID 0 just like the screen, yet
    // next to a texture buffer it is reported as bad and not as a mix, so the surface has to be
    // tested first.
    const Case cases[] = {
        {&textureColor, 1, &screenDepth,
         "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color RenderBuffer from "
         "RenderTexture"},
        {&screenColor, 1, &textureDepth,
         "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth RenderBuffer from "
         "RenderTexture"},
        {&textureColor, 0, &textureDepth,
         "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array."},
        {&textureColor, 1, &none, "Graphics.SetRenderTarget called with bad depth RenderBuffer."},
        {&none, 1, &textureDepth, "Graphics.SetRenderTarget called with bad color RenderBuffer."},
        {&textureColor, 1, &textureDepth, nullptr},
        {&screenColor, 1, &screenDepth, nullptr},
    };
    for (const Case& c : cases)
    {
        const char* problem = ValidateRenderBuffers(c.color, c.count, c.depth);
        // EXPECT_STREQ accepts null pointers and treats two of them as equal, so the valid
        // combinations need no branch of their own.
        EXPECT_STREQ(problem, c.expected);
    }
}

TEST_F(RenderTextureTest, RenderBufferActivationTakesPendingActionsAndFallsBackForAGoneTexture)
{
    RenderTexture* texture = Make(32, 32);
    ASSERT_TRUE(texture->Create());
    RenderBufferRef color{texture->GetInstanceID(), texture->GetColorSurface()};
    RenderBufferRef depth{texture->GetInstanceID(), texture->GetDepthSurface()};
    // Load and store actions wait on the surface until the next activation uses them. They are set
    // to non-zero values here so that the reset to 0 can be seen.
    color.m_Surface->m_LoadAction = 2;
    color.m_Surface->m_StoreAction = 1;
    depth.m_Surface->m_LoadAction = 2;
    ActivateRenderBuffers(&color, 1, depth, 0, -1);
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    // Taken by the activation: the next one passes none.
    EXPECT_EQ(color.m_Surface->m_LoadAction, 0);
    EXPECT_EQ(color.m_Surface->m_StoreAction, 0);
    EXPECT_EQ(depth.m_Surface->m_LoadAction, 0);

    // Regression: the buffers of a destroyed texture activate the back
    // buffer without touching the freed surfaces.
    RenderTexture* gone = Make(16, 16);
    ASSERT_TRUE(gone->Create());
    RenderBufferRef goneColor{gone->GetInstanceID(), gone->GetColorSurface()};
    m_Textures.pop_back();
    DestroySingleObject(gone);
    // The reference still holds the old surface pointer, so the code has to notice through the
    // instance ID that the texture is gone. The depth buffer is still valid, but the fallback goes
    // to the back buffer all the same.
    ActivateRenderBuffers(&goneColor, 1, depth, 0, -1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Scope.m_Device.GetActiveRenderColorSurface(0), m_Scope.m_Device.GetBackBufferColorSurface());
}

// A camera can render to a whole texture or to a set of loose surfaces. In both cases its pixel
// rectangle comes from the target, and with several surfaces the first colour entry decides.
TEST_F(RenderTextureTest, CameraTargetsSizeThePixelRectAndBindEveryColourBuffer)
{
    Camera* camera = static_cast<Camera*>(Camera::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(camera);
    camera->ResetToDefaults();
    RenderTexture* target = Make(200, 100);
    ASSERT_TRUE(target->Create());
    camera->SetTargetTexture(target);
    EXPECT_EQ(camera->GetPixelRect(), Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    // The texture target is taken off again, so the rectangle checked later can come only from the
    // buffers.
    camera->SetTargetTexture(nullptr);

    // Two colour buffers of two textures and the first one's depth: the
    // first sizes the camera and both are bound; the back buffer's colour
    // fills an unset entry.
    RenderTexture* second = Make(64, 32);
    ASSERT_TRUE(second->Create());
    // The 64 x 32 texture is put first on purpose. The expected rectangle then differs from the
    // 200 x 100 of the other texture, which also supplies the depth surface.
    const RenderSurfaceHandle colors[3] = {second->GetColorSurface(), target->GetColorSurface(), nullptr};
    camera->SetTargetBuffers(3, colors, target->GetDepthSurface());
    EXPECT_EQ(camera->GetTargetColorBufferCount(), 3);
    EXPECT_EQ(camera->GetPixelRect(), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
    CameraRenderingParams params;
    params.m_WorldToCamera.SetIdentity();
    params.m_Projection.SetIdentity();
    params.m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    // The surfaces are only stored until SetupRender runs with the flag for setting the target.
    // The matrices are plain identities, as the bindings do not depend on them.
    camera->SetupRender(params, kRenderFlagSetRenderTarget);
    GfxDevice& device = m_Scope.m_Device;
    EXPECT_EQ(device.GetActiveRenderTargetCount(), 3);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), second->GetColorSurface());
    EXPECT_EQ(device.GetActiveRenderColorSurface(1), target->GetColorSurface());
    EXPECT_EQ(device.GetActiveRenderColorSurface(2), device.GetBackBufferColorSurface());
    EXPECT_EQ(device.GetActiveRenderDepthSurface(), target->GetDepthSurface());

    // A surface going away that is any of the buffers sends the camera
    // back to its display.
    EXPECT_FALSE(camera->ResetTargetBuffersUsing(m_Scope.m_Device.GetBackBufferDepthSurface(), nullptr));
    // The surface that goes away is entry 1 and not entry 0, so the search has to cover the whole
    // list. All entries are dropped together: one null colour entry is left.
    EXPECT_TRUE(camera->ResetTargetBuffersUsing(target->GetColorSurface(), nullptr));
    EXPECT_EQ(camera->GetTargetColorBuffer(0), nullptr);
    EXPECT_EQ(camera->GetTargetColorBufferCount(), 1);
    // The camera is not in the fixture's list, so the test destroys it here, while the textures it
    // used still exist.
    DestroySingleObject(camera);
}

// A device clear may ignore the viewport and wipe the whole target. A clear of part of the target
// is therefore drawn on such devices, and the device clear is used when the viewport covers
// everything or is honoured.
TEST(RenderTargetClear, APartialClearIsDrawnOnlyWhereTheDeviceClearIgnoresTheViewport)
{
    // This test runs without the fixture, so it saves the global capabilities itself and writes
    // them back at the end.
    const GraphicsCaps saved = GetGraphicsCaps();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    device.SetBackBufferSurfaces(nullptr, nullptr);
    RenderSurfaceHandle color = device.GetBackBufferColorSurface();
    // At 200 x 100 the back buffer is twice as wide as the 100 x 100 viewport, so that viewport is
    // a partial one and 200 x 100 is the full one.
    color->m_Width = 200;
    color->m_Height = 100;
    RenderTargetSetup setup;
    setup.m_Color[0] = color;
    setup.m_ColorCount = 1;
    device.SetRenderTargets(setup);
    device.SetRecording(true);
    struct Case
    {
        bool honorsViewport;
        RectInt viewport;
        bool cleared; // by the device (else drawn)
    };
    const Case cases[] = {
        {false, {0, 0, 100, 100}, false},
        {false, {0, 0, 200, 100}, true},
        {true, {0, 0, 100, 100}, true},
    };
    for (const Case& c : cases)
    {
        GetGraphicsCaps().clearHonorsViewport = c.honorsViewport;
        device.SetViewport(c.viewport);
        device.ClearRecordedCalls();
        ClearRenderTarget(3, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        bool cleared = false;
        for (const std::string& call : device.GetRecordedCalls())
            cleared = cleared || call.rfind("Clear ", 0) == 0;
        EXPECT_EQ(cleared, c.cleared) << c.viewport.width << " honours " << c.honorsViewport;
    }
    // The device lives on the stack, so the global pointer has to be taken off it before the
    // function returns.
    SetGfxDevice(nullptr);
    GetGraphicsCaps() = saved;
}

// The x value is a multiplier and y an exponent. The expected numbers are compared exactly, so the
// constants must be kept to the last float digit.
TEST(RenderTargetClear, HDRDecodeValuesByEncodingAndColourSpace)
{
    struct Case
    {
        int32_t encoding;
        bool linear;
        Vector4f expected;
    };
    // For encodings 2 and 5 in linear space the multiplier is 5 to the power 2.2, about 34.493,
    // and the exponent turns from 1 to 2.2. Encoding 1 gets 2 to the power 2.2, about 4.595.
    // Encoding 4 keeps a plain 2 although it is linear.
    const Case cases[] = {
        {2, true, Vector4f(34.493244f, 2.2f, 0.0f, 0.0f)}, {2, false, Vector4f(5.0f, 1.0f, 0.0f, 0.0f)},
        {5, true, Vector4f(34.493244f, 2.2f, 0.0f, 0.0f)}, {1, true, Vector4f(4.5947938f, 0.01f, 0.0f, 0.0f)},
        {7, false, Vector4f(2.0f, 0.01f, 0.0f, 0.0f)},     {4, true, Vector4f(2.0f, 0.01f, -1.0f, 0.0f)},
        {3, true, Vector4f(1.0f, 0.01f, 0.0f, 0.0f)},      {0, false, Vector4f(1.0f, 0.01f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        const Vector4f value = GetTextureHDRDecodeValues(c.encoding, c.linear);
        EXPECT_EQ(value.x, c.expected.x) << c.encoding;
        EXPECT_EQ(value.y, c.expected.y) << c.encoding;
        EXPECT_EQ(value.z, c.expected.z) << c.encoding;
        EXPECT_EQ(value.w, c.expected.w) << c.encoding;
    }
    // Intensities: linear space turns the value from sRGB first.
    EXPECT_EQ(DecodeHDRIntensity(2, false, 0.5f).x, 2.5f);
    EXPECT_NEAR(DecodeHDRIntensity(0, true, 0.5f).x, 0.21404114f, 1e-6f);
}

// --- Reading pixels back -------------------------------------------------------------------

TEST_F(RenderTextureTest, ReadPixelsClipsToTheTextureAndTheActiveTarget)
{
    RenderTexture* target = Make(128, 32);
    ASSERT_TRUE(RenderTexture::SetActive(target));
    Texture2D* texture = m_Scope.Make("Destination");
    ASSERT_TRUE(texture->InitTexture(128, 128, kTexFormatARGB32, 0, 1, -1, nullptr));
    struct Case
    {
        int32_t x, y, width, height, destX, destY;
        // The numbers are source x and y, then width and height, then the destination x and y, all
        // after clipping.
        const char* read; // the recorded read-back, null for none
    };
    // In the case at 40, 20 the width of 64 fits, but just 32 - 20 = 12 of the 64 rows do. At x =
    // 128 the rectangle starts on the right edge of the target, nothing is left, and the device
    // must not be called at all.
    const Case cases[] = {
        // A negative x gives up those columns and reads from 0 into destX.
        {-10, 0, 100, 10, 5, 0, "ReadbackImage 0 0 90 10 5 0"},
        // Cut to the destination's right edge.
        {0, 0, 100, 10, 100, 0, "ReadbackImage 0 0 28 10 100 0"},
        // Cut to the target's right and top edges.
        {100, 0, 64, 10, 0, 0, "ReadbackImage 100 0 28 10 0 0"},
        {40, 20, 64, 64, 0, 0, "ReadbackImage 40 20 64 12 0 0"},
        {128, 0, 10, 10, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        m_Scope.m_Device.ClearRecordedCalls();
        texture->ReadPixels(0, c.x, c.y, c.width, c.height, c.destX, c.destY, false, false);
        const std::vector<std::string> reads = m_Scope.m_Device.Calls("ReadbackImage");
        if (c.read == nullptr)
        {
            EXPECT_TRUE(reads.empty()) << c.x;
        }
        else
        {
            EXPECT_EQ(reads, std::vector<std::string>{c.read});
        }
    }
}

// Both requests read a 10 x 10 area that lies inside the 64 x 64 target, so the refusals come from
// the destination.
TEST_F(RenderTextureTest, ReadPixelsRefusesRectanglesOutsideAndUnreadableFormats)
{
    ASSERT_TRUE(RenderTexture::SetActive(Make(64, 64)));
    Texture2D* texture = m_Scope.Make("Destination");
    ASSERT_TRUE(texture->InitTexture(100, 100, kTexFormatARGB32, 0, 1, -1, nullptr));
    Texture2D* rgb565 = m_Scope.Make("Packed");
    ASSERT_TRUE(rgb565->InitTexture(16, 16, kTexFormatRGB565, 0, 1, -1, nullptr));
    LogCapture log;
    m_Scope.m_Device.ClearRecordedCalls();
    // Column 100 is one past the last column of a texture 100 wide. That leaves no column to write
    // and is an error, unlike a rectangle that merely sticks out and gets cut.
    texture->ReadPixels(0, 0, 0, 10, 10, 100, 0, false, false);
    rgb565->ReadPixels(0, 0, 0, 10, 10, 0, 0, false, false);
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Trying to read pixels out of bounds",
                               "Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or "
                               "RGBAHalf",
                           }));
    EXPECT_TRUE(m_Scope.m_Device.Calls("ReadbackImage").empty());
}

// --- The temporary pool -------------------------------------------------------------

class TemporaryPoolTest : public RenderTextureTest
{
protected:
    // Depth format and colour format are fixed, so two requests differ just by the arguments given
    // here. The result belongs to the pool and must not be added to m_Textures.
    static RenderTexture* Get(int32_t width, int32_t height, uint32_t flags = 0, int32_t antiAliasing = 1)
    {
        return RenderTextureTempPool::GetTempBuffer(width, height, kDepthFormat24, 0, flags, 0, antiAliasing);
    }
};

// A free texture is handed out again when the request matches its key. A lent one does not count
// as free, so a second request of the same size gets a texture of its own.
TEST_F(TemporaryPoolTest, SameKeyReusesAReleasedTextureAndMakesANamedOneOtherwise)
{
    RenderTexture* first = Get(128, 128);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsCreated());
    EXPECT_EQ(first->GetHideFlags(), 61u);
    RenderTextureTempPool::ReleaseTempBuffer(first);
    EXPECT_EQ(Get(128, 128), first);

    RenderTexture* second = Get(128, 128);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The number counts the textures the pool has made. The fixture makes a new pool for each
    // test, so it starts at 1 here.
    EXPECT_STREQ(first->GetName(), "TempBuffer 1 128x128");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2 128x128");
    // A different key never matches a free texture.
    RenderTextureTempPool::ReleaseTempBuffer(first);
    EXPECT_NE(Get(128, 64), first);
}

// Reused textures would otherwise carry the last borrower's sampler over to the next one. Get puts
// the settings back and sends them to the device only if something had changed.
TEST_F(TemporaryPoolTest, ABorrowedTextureSamplesWithClampAndNoAnisotropy)
{
    RenderTexture* texture = Get(64, 64);
    ASSERT_NE(texture, nullptr);
    // The borrower changes the sampler; the next borrower gets it reset.
    texture->GetSettingsForWrite().m_FilterMode = 2;
    texture->GetSettingsForWrite().m_WrapMode = 0;
    texture->ApplySettings();
    RenderTextureTempPool::ReleaseTempBuffer(texture);
    // The record is cleared after the release, so the single sampler call counted below is made by
    // the new request.
    m_Scope.m_Device.ClearRecordedCalls();
    ASSERT_EQ(Get(64, 64), texture);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 1);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 0);
    EXPECT_EQ(m_Scope.m_Device.Calls("SetTextureParams").size(), 1u);
    // Borrowed again untouched, the device already samples it that way.
    RenderTextureTempPool::ReleaseTempBuffer(texture);
    m_Scope.m_Device.ClearRecordedCalls();
    ASSERT_EQ(Get(64, 64), texture);
    EXPECT_TRUE(m_Scope.m_Device.Calls("SetTextureParams").empty());
}

// A width or height below 1 asks for a size taken from the current camera: 0 means its full size
// and a negative number a fraction of it.
TEST_F(TemporaryPoolTest, SidesBelowOneFollowTheCurrentCamera)
{
    struct Display final : CameraDisplaySource
    {
        bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
        {
            width = 1024;
            height = 768;
            return display == 0;
        }
        bool IsDisplayActive(int32_t display) override { return display == 0; }
    } display;
    // The source is a local object, so the previous one has to be put back before the test ends or
    // the global pointer would dangle.
    CameraDisplaySource* previous = SetCameraDisplaySource(&display);
    EXPECT_EQ(Get(0, 128), nullptr); // no camera renders

    Camera* camera = static_cast<Camera*>(Camera::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(camera);
    camera->ResetToDefaults();
    GetCameraRenderManager().SetCurrentCamera(camera);
    RenderTexture* full = Get(0, 128);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetWidth(), 1024);
    EXPECT_EQ(full->GetHeight(), 768);
    // Here -2 gives 1024 / 2 = 512. The height of 128 is not used as pixels once the other side is
    // relative: it becomes the camera's full 768.
    RenderTexture* half = Get(-2, 128);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 512);
    EXPECT_EQ(half->GetHeight(), 768); // both sides come from the camera

    // The manager lets go of the camera before it is destroyed, so it is not left with a pointer
    // to a dead object.
    GetCameraRenderManager().SetCurrentCamera(nullptr);
    DestroySingleObject(camera);
    SetCameraDisplaySource(previous);
}

// Age is counted in trims since the release. With a limit of 15, the texture is still there after
// trim 15 and gone after trim 16. With a limit of 0 the first trim takes it.
TEST_F(TemporaryPoolTest, FreeTexturesDieSixteenTrimsAfterReleaseOrAtOnceOnASceneLoad)
{
    RenderTexture* texture = Get(64, 64);
    // The ID is kept because the pointer may no longer be used once a trim has destroyed the
    // texture. Looking the ID up gives null in that case.
    const int32_t id = texture->GetInstanceID();
    RenderTextureTempPool::ReleaseTempBuffer(texture);
    for (int frame = 1; frame <= 15; ++frame)
        TrimTemporaryRenderTextures(15);
    ASSERT_NE(PPtr<RenderTexture>::FromInstanceID(id).Dereference(), nullptr);
    TrimTemporaryRenderTextures(15);
    EXPECT_EQ(PPtr<RenderTexture>::FromInstanceID(id).Dereference(), nullptr);

    RenderTexture* other = Get(64, 64);
    const int32_t otherID = other->GetInstanceID();
    RenderTextureTempPool::ReleaseTempBuffer(other);
    TrimTemporaryRenderTextures(0); // what a finished scene load does
    EXPECT_EQ(PPtr<RenderTexture>::FromInstanceID(otherID).Dereference(), nullptr);
    EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_Free.IsEmpty());
}

// Sample counts of 3 and 16 are outside the accepted 1, 2, 4 and 8, and a cube needs equal sides,
// so these requests end in null and not in a substitute texture.
TEST_F(TemporaryPoolTest, InvalidRequestsGiveNullAndForeignReleasesAreRefused)
{
    EXPECT_EQ(Get(64, 64, 0, 3), nullptr);
    EXPECT_EQ(Get(64, 64, 0, 16), nullptr);
    EXPECT_EQ(Get(64, 32, RenderTextureTempPool::kCube), nullptr);
    EXPECT_EQ(Get(0, 32, RenderTextureTempPool::kCube), nullptr);

    RenderTexture* texture = Get(32, 32);
    RenderTextureTempPool::ReleaseTempBuffer(texture);
    LogCapture log;
    // The second release must not put the texture into the free list again, as two later borrowers
    // would then share it. The count of 1 below checks that.
    RenderTextureTempPool::ReleaseTempBuffer(texture);
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"Attempting to release RenderTexture that were not gotten as a temp buffer"});
    EXPECT_EQ(GetTemporaryRenderTexturePool()->m_Free.GetCount(), 1u);
}

// A grab copies the camera's picture into a lent texture and publishes it under a global name. The
// pass without a name uses _GrabTexture, the other one the name it carries.
TEST_F(TemporaryPoolTest, GrabPassesCopyTheCameraPictureIntoPooledTexturesUntilTheCameraIsDone)
{
    struct Display final : CameraDisplaySource
    {
        bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
        {
            width = 320;
            height = 200;
            return display == 0;
        }
        bool IsDisplayActive(int32_t display) override { return display == 0; }
    } display;
    CameraDisplaySource* previous = SetCameraDisplaySource(&display);
    Camera* camera = static_cast<Camera*>(Camera::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(camera);
    camera->ResetToDefaults();
    GetCameraRenderManager().SetCurrentCamera(camera);

    Vornish::Pass unnamed(Vornish::Pass::kGrabPass);
    Vornish::Pass named(Vornish::Pass::kGrabPass);
    named.m_GrabTextureID = GetShaderPropertyId("_Behind");
    GlobalShaderState& global = GlobalShaderState::Get();
    m_Scope.m_Device.ClearRecordedCalls();
    // Unnamed passes grab each time; a named one once per camera render.
    ApplyGrabPass(unnamed, global);
    ApplyGrabPass(unnamed, global);
    ApplyGrabPass(named, global);
    ApplyGrabPass(named, global);
    EXPECT_EQ(m_Scope.m_Device.Calls("GrabIntoRenderTexture"),
              std::vector<std::string>(3, "GrabIntoRenderTexture 0 0 320 200"));
    // Both textures are published as globals, bilinear and named for the grab.
    EXPECT_GE(global.GetProperties().FindTexture(GetShaderPropertyId("_GrabTexture")), 0);
    EXPECT_GE(global.GetProperties().FindTexture(GetShaderPropertyId("_Behind")), 0);
    for (const auto& [id, lent] : GetTemporaryRenderTexturePool()->m_HandedOut)
    {
        EXPECT_STREQ(lent.m_Texture->GetName(), "GrabPass Temp");
        EXPECT_EQ(lent.m_Texture->GetSettings().m_FilterMode, 1);
    }
    // The first unnamed texture went back before the second was taken, so
    // the second grab reused it: two textures in all.
    EXPECT_EQ(GetTemporaryRenderTexturePool()->m_HandedOut.size(), 2u);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->m_CreatedCount, 2);

    // Handing the textures back moves both from the lent to the free list. They are not destroyed,
    // so a later grab of the same size can reuse them.
    ReleaseGrabPassTextures();
    EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_HandedOut.empty());
    EXPECT_EQ(GetTemporaryRenderTexturePool()->m_Free.GetCount(), 2u);

    GetCameraRenderManager().SetCurrentCamera(nullptr);
    DestroySingleObject(camera);
    SetCameraDisplaySource(previous);
}

// With kFromScript the pool returns the texture before its surfaces exist, so the borrower can
// still change it. Without the flag it comes back already created.
TEST_F(TemporaryPoolTest, ScriptRequestsAreMadeOnFirstUseAndDestroyedTexturesLeaveThePool)
{
    RenderTexture* texture = Get(32, 32, RenderTextureTempPool::kFromScript);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_TRUE(texture->GetCreatedFromScript());
    RenderTextureTempPool::ReleaseTempBuffer(texture);
    // The texture is destroyed while it sits in the free list. It has to take itself out, or the
    // next request with the same key would be given a dangling pointer.
    DestroySingleObject(texture);
    EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_Free.IsEmpty());
    EXPECT_NE(Get(32, 32, RenderTextureTempPool::kFromScript), nullptr);
}
} // namespace
} // namespace Nuvra
