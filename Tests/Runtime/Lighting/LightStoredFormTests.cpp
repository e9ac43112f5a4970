// The light's stored form: its field list with types and flags, the same
// bytes through the writer and the plain, swapped and guided readers, and
// data written by older versions of the class.

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The light's data as another writer would lay it out.
struct StoredShadows
{
    // The type name the generated tree shows for this struct. Its six four-byte fields make up the
    // 24 bytes that the field list expects for m_Shadows.
    static constexpr const char* kTypeName = "ShadowSettings";
    int32_t m_Type = 2;
    int32_t m_Resolution = 3;
    float m_Strength = 0.75f;
    float m_Bias = 0.2f;
    float m_NormalBias = 1.5f;
    float m_NearPlane = 0.3f;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_NormalBias, "m_NormalBias");
        transfer.Transfer(m_NearPlane, "m_NearPlane");
    }
};

struct StoredMask
{
    static constexpr const char* kTypeName = "BitField";
    // Kept as a member so that a test can store a mask of version 1 inside a light of the current
    // version.
    int m_Version = 2;
    uint32_t m_Bits = 0x00FF00F0u;
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

struct StoredFlare
{
    // A four-byte file id and an eight-byte path id make the 12 bytes listed for m_Flare; they are
    // transferred one by one, so padding in this struct never reaches the data.
    static constexpr const char* kTypeName = "PPtr<Flare>";
    int32_t m_FileID = 0;
    int64_t m_PathID = 0;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_FileID, "m_FileID");
        transfer.Transfer(m_PathID, "m_PathID");
    }
};

// The transfer order has to equal the light's own, because the plain and swapped readers get bytes
// without names: a field moved here would be read as its neighbour.
struct StoredLight
{
    // The version, the cookie-size switch and the bounce name shape the stored form and are not
    // fields of it. Their defaults describe the current class; the tests for older data change
    // them.
    int m_Version = 6;
    bool m_WithCookieSize = true;
    // The name goes into the type tree and not into the bytes, so changing it matters only to the
    // guided reader.
    const char* m_BounceName = "m_BounceIntensity";

    PPtr<GameObject> m_GameObject;
    uint8_t m_Enabled = 1;
    int32_t m_Type = 0;
    ColorRGBA m_Color{0.25f, 0.5f, 0.75f, 1.0f};
    float m_Intensity = 2.5f;
    float m_Range = 7.0f;
    float m_SpotAngle = 45.0f;
    float m_CookieSize = 3.0f;
    StoredShadows m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = true;
    bool m_ActuallyLightmapped = true;
    StoredFlare m_Flare;
    int32_t m_RenderMode = 1;
    StoredMask m_CullingMask;
    int32_t m_Lightmapping = 1;
    float m_BounceIntensity = 0.5f;

    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_GameObject, "m_GameObject");
        transfer.Transfer(m_Enabled, "m_Enabled");
        // Pads after the one-byte flag. Without the same padding on both sides, every later field
        // would be read from the wrong offset.
        transfer.Align();
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Color, "m_Color");
        transfer.Transfer(m_Intensity, "m_Intensity");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_SpotAngle, "m_SpotAngle");
        // When switched off, the field is missing from the tree as well as the bytes, so a guided
        // read finds no cookie size at all.
        if (m_WithCookieSize)
            transfer.Transfer(m_CookieSize, "m_CookieSize");
        transfer.Transfer(m_Shadows, "m_Shadows");
        transfer.Transfer(m_Cookie, "m_Cookie");
        transfer.Transfer(m_DrawHalo, "m_DrawHalo");
        transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
        // The two bools share one alignment, which is why only the second of them carries the
        // alignment flag in the field list.
        transfer.Align();
        transfer.Transfer(m_Flare, "m_Flare");
        transfer.Transfer(m_RenderMode, "m_RenderMode");
        transfer.Transfer(m_CullingMask, "m_CullingMask");
        transfer.Transfer(m_Lightmapping, "m_Lightmapping");
        transfer.Transfer(m_BounceIntensity, m_BounceName);
    }
};

// The caller owns the light and ends its life with DestroySingleObject.
Light* Blank()
{
    return static_cast<Light*>(ProduceObject(Light::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Reads by the tree stored with the data rather than by the light's current layout, which is what
// lets missing, renamed and older fields be handled. Returns false if the cached reader reports an
// error.
bool ReadGuidedInto(const StoredData& data, Light& light)
{
    // Declared before the reader that keeps a pointer to it, so it is destroyed after that reader.
    MemoryCacheReader provider(data.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
    light.VirtualTransferGuidedRead(reader);
    // The cache is closed before the error state is asked for, so an error raised while closing
    // counts too.
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

// Stands in for loaded player settings that ask for a colour space.
class FixedColorSpace : public ColorSpaceSource
{
public:
    // Registered by address through SetColorSpaceSource, so an instance has to outlive its
    // registration.
    explicit FixedColorSpace(int32_t space) : m_Space(space) {}
    bool HasPlayerSettings() const override { return true; }
    int32_t GetPlayerActiveColorSpace() const override { return m_Space; }
    bool HasSRGBSupport() const override { return true; }
    int32_t m_Space;
};

TEST_F(LightingTest, TheFieldListCarriesItsTypesFlagsAndVersions)
{
    Light* light = Blank();
    TypeTree tree;
    BuildObjectTypeTree(*light, tree, kTransferNoFlags);
    EXPECT_EQ(TypeTreeIterator(&tree, 0).GetNode().m_Version, Light::kClassVersion);
    // The light's own fields (the behaviour's come first) and the mask's one field.
    std::vector<std::string> lines;
    // Each line starts with the node's depth, followed by type, name, size, and at the end version
    // and flags. Searching for "1 " at position 0 only is a starts-with test that keeps direct
    // children of the root; the spaces around the names rule out partial matches.
    for (const std::string& line : DescribeTree(tree))
        if ((line.rfind("1 ", 0) == 0 && line.find(" m_GameObject ") == std::string::npos &&
             line.find(" m_Enabled ") == std::string::npos) ||
            line.find(" m_Bits ") != std::string::npos)
            lines.push_back(line);
    // m_ActuallyLightmapped also carries the alignment that follows it.
    const std::vector<std::string> expected = {
        "1 int m_Type 4 0 1 0x800",
        "1 ColorRGBA m_Color 16 0 1 0x200800",
        "1 float m_Intensity 4 0 1 0x0",
        "1 float m_Range 4 0 1 0x800",
        "1 float m_SpotAngle 4 0 1 0x800",
        "1 float m_CookieSize 4 0 1 0x0",
        "1 ShadowSettings m_Shadows 24 0 1 0x0",
        "1 PPtr<Texture> m_Cookie 12 0 1 0x0",
        "1 bool m_DrawHalo 1 0 1 0x800",
        "1 bool m_ActuallyLightmapped 1 0 1 0x804001",
        "1 PPtr<Flare> m_Flare 12 0 1 0x0",
        "1 int m_RenderMode 4 0 1 0x0",
        "1 BitField m_CullingMask 4 0 2 0x0",
        "2 unsigned int m_Bits 4 0 1 0x400001",
        "1 int m_Lightmapping 4 0 1 0x0",
        "1 float m_BounceIntensity 4 0 1 0x0",
    };
    // Comparing whole vectors checks the order and the number of fields as well as each line.
    EXPECT_EQ(lines, expected);
    DestroySingleObject(light);
}

TEST_F(LightingTest, StoredFieldsReadTheSameThroughEveryReaderAndWriteBackUnchanged)
{
    StoredLight stored;
    // Kind 0 is the plain reader, 1 the swapped reader on byte-swapped data, and 2 the guided
    // reader.
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        const StoredData data = StoreWithTree(stored, "Light", kind == 1);
        Light* light = Blank();
        if (kind == 2)
            ASSERT_TRUE(ReadGuidedInto(data, *light));
        else
        {
            MemoryCacheReader provider(data.m_Bytes);
            if (kind == 0)
            {
                BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
                reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
                light->VirtualTransferRead(reader);
                // The closing position must equal the data's size: a field too few or too many
                // would leave it elsewhere even if the values checked below were right.
                EXPECT_EQ(reader.GetCachedReader().Close(), data.m_Bytes.size());
            }
            else
            {
                SwappedBinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
                reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
                light->VirtualTransferReadSwapped(reader);
                EXPECT_EQ(reader.GetCachedReader().Close(), data.m_Bytes.size());
            }
        }
        const SharedLightData& read = light->GetLightData();
        EXPECT_EQ(read.m_Color, stored.m_Color);
        EXPECT_EQ(read.m_Intensity, 2.5f);
        EXPECT_EQ(read.m_CookieSize, 3.0f);
        EXPECT_EQ(read.m_Shadows.m_NormalBias, 1.5f);
        EXPECT_EQ(read.m_DrawHalo, 1);
        EXPECT_EQ(read.m_ActuallyLightmapped, 1);
        EXPECT_EQ(read.m_CullingMask, 0x00FF00F0u);
        EXPECT_EQ(light->GetBounceIntensity(), 0.5f);

        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteObjectToBytes(*light, written, kTransferNoFlags);
        // The reference is stored unswapped for all three kinds, so a light read from swapped
        // bytes must be written in native order again. The byte comparison also covers the fields
        // not checked one by one above.
        EXPECT_EQ(ToVector(written), ToVector(StoreWithTree(stored, "Light").m_Bytes));
        DestroySingleObject(light);
    }
}

TEST_F(LightingTest, OlderDataIsReadWithTheRulesOfItsVersion)
{
    // Before version 3 the cookie size followed the cone.
    {
        StoredLight stored;
        stored.m_Version = 2;
        // With no stored cookie size, the expected 80 can only come from the cone: twice the spot
        // angle of 40.
        stored.m_WithCookieSize = false;
        stored.m_SpotAngle = 40.0f;
        Light* light = Blank();
        ASSERT_TRUE(ReadGuidedInto(StoreWithTree(stored, "Light"), *light));
        EXPECT_EQ(light->GetCookieSize(), 80.0f);
        DestroySingleObject(light);
    }
    // Before version 6 intensity was half, and stored in the colour space of the time.
    struct IntensityCase
    {
        int32_t space;
        float stored;
        float expected;
    };
    // The stored value is doubled, then in linear space converted from linear to gamma. 0.5
    // becomes 1, which the conversion leaves at 1, so the first two rows agree; 0.25 becomes 0.5
    // and then about 0.7354, which only the third row can tell apart.
    const IntensityCase intensities[] = {{kGammaColorSpace, 0.5f, 1.0f},
                                         {kLinearColorSpace, 0.5f, 1.0f},
                                         {kLinearColorSpace, 0.25f, 0.73535698f}};
    for (const IntensityCase& c : intensities)
    {
        SCOPED_TRACE(c.stored);
        FixedColorSpace space(c.space);
        SetColorSpaceSource(&space);
        StoredLight stored;
        stored.m_Version = 5;
        stored.m_Intensity = c.stored;
        Light* light = Blank();
        ASSERT_TRUE(ReadGuidedInto(StoreWithTree(stored, "Light"), *light));
        // A tolerance is used because the conversion goes through a power function.
        EXPECT_NEAR(light->GetIntensity(), c.expected, 1e-5f);
        DestroySingleObject(light);
        // The source is a local of this pass, so its registration is cleared before that local
        // ends.
        SetColorSpaceSource(nullptr);
    }
    // The bounce intensity's former name.
    {
        StoredLight stored;
        // Only a reader that goes by names can notice the old one, hence the guided read; version
        // and bytes otherwise follow the current layout.
        stored.m_BounceName = "m_IndirectIntensity";
        stored.m_BounceIntensity = 3.0f;
        Light* light = Blank();
        ASSERT_TRUE(ReadGuidedInto(StoreWithTree(stored, "Light"), *light));
        EXPECT_EQ(light->GetBounceIntensity(), 3.0f);
        DestroySingleObject(light);
    }
    // Version 1 culling masks: layer 5 alone meant layer 5 and every layer above 15.
    const uint32_t masks[][2] = {{1u << 5, (1u << 5) | 0xFFFF0000u}, {1u << 4, 1u << 4}};
    for (const auto& mask : masks)
    {
        StoredLight stored;
        // Only the mask's version is lowered while the light stays at version 6, so the conversion
        // has to go by the mask's own version.
        stored.m_CullingMask.m_Version = 1;
        stored.m_CullingMask.m_Bits = mask[0];
        Light* light = Blank();
        ASSERT_TRUE(ReadGuidedInto(StoreWithTree(stored, "Light"), *light));
        EXPECT_EQ(light->GetLightData().m_CullingMask, mask[1]) << mask[0];
        DestroySingleObject(light);
    }
}
} // namespace
} // namespace Nuvra::Testing
