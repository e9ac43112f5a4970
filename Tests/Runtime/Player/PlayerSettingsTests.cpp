// The player settings: the stored record and its type tree pinned against
// an independent table of the rows, older data through the guided reader,
// the load-time clamps, the orientation queries and the reference pass.

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/CursorState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Builds the expected default record by hand and compares it with what PlayerSettings writes,
// describes and reads back. The kRows table drives two checks: DefaultRecordBytes turns it into
// bytes, and the type tree test walks it beside the tree's nodes. The remaining tests change
// single fields on the fixture's fresh object and look at the loaded values, the queries or the
// visited references. Some also touch process-wide state (the manager table, the cursor state, the
// graphics caps), which has to be put back for later tests. The classes and the field renames must
// be registered before any test runs.
enum RowKind
{
    kBool,
    kInt,
    // Stored as the same four bytes as kInt; the two differ in the type name expected in the tree,
    // "unsigned int" against "int".
    kUnsigned,
    kString,
    kTexture,
    kHotspot,
    // Five bools with their own names in the tree, followed by padding, so 8 bytes in the record.
    kAspectRatios,
    kObjectList,
};

// One stored field as both the byte check and the type tree check need it. Which default applies
// depends on the kind: the integer for bools and numbers, the text for strings, and neither for
// the other kinds, whose bytes are written out in DefaultRecordBytes.
struct Row
{
    // The exact stored name, compared with the tree's field name, so spaces as in "Override IPod
    // Music" belong to it.
    const char* m_Name;
    RowKind m_Kind;
    int m_Default; // bools and integers
    // True where the record is filled up to a multiple of four after this row. Flags in a run
    // share a word and the last one carries the pad: m_MTRendering, m_MobileMTRendering and
    // m_Stereoscopic3D give 1, 0, 0 and one zero byte.
    bool m_Pad;
    const char* m_Text = ""; // strings
};

// The stored rows in order with their defaults, written out from the
// format description rather than from the class.
const Row kRows[] = {
    {"AndroidProfiler", kBool, 0, true},
    {"defaultScreenOrientation", kInt, 4, false},
    {"targetDevice", kInt, 2, false},
    {"useOnDemandResources", kBool, 0, true},
    {"accelerometerFrequency", kInt, 60, true},
    {"companyName", kString, 0, false},
    {"productName", kString, 0, false},
    {"defaultCursor", kTexture, 0, false},
    {"cursorHotspot", kHotspot, 0, false},
    {"m_ReservedFlagA", kBool, 1, true},
    {"m_VirtualRealitySplashScreen", kTexture, 0, false},
    {"defaultScreenWidth", kInt, 1024, false},
    {"defaultScreenHeight", kInt, 768, false},
    {"defaultScreenWidthWeb", kInt, 960, false},
    {"defaultScreenHeightWeb", kInt, 600, false},
    {"m_RenderingPath", kInt, 1, false},
    {"m_MobileRenderingPath", kInt, 1, false},
    {"m_ActiveColorSpace", kInt, 0, false},
    {"m_MTRendering", kBool, 1, false},
    {"m_MobileMTRendering", kBool, 0, false},
    {"m_Stereoscopic3D", kBool, 0, true},
    {"iosShowActivityIndicatorOnLoading", kInt, -1, false},
    {"androidShowActivityIndicatorOnLoading", kInt, -1, false},
    {"iosAppInBackgroundBehavior", kInt, 0, false},
    {"displayResolutionDialog", kInt, 1, false},
    {"iosAllowHTTPDownload", kBool, 1, false},
    {"allowedAutorotateToPortrait", kBool, 1, false},
    {"allowedAutorotateToPortraitUpsideDown", kBool, 1, false},
    {"allowedAutorotateToLandscapeRight", kBool, 1, false},
    {"allowedAutorotateToLandscapeLeft", kBool, 1, false},
    {"useOSAutorotation", kBool, 1, false},
    {"use32BitDisplayBuffer", kBool, 1, false},
    {"disableDepthAndStencilBuffers", kBool, 0, true},
    {"defaultIsFullScreen", kBool, 1, false},
    {"defaultIsNativeResolution", kBool, 1, false},
    {"runInBackground", kBool, 0, false},
    {"captureSingleScreen", kBool, 0, false},
    {"Override IPod Music", kBool, 0, false},
    {"muteOtherAudioSources", kBool, 0, false},
    {"Prepare IOS For Recording", kBool, 0, false},
    {"submitAnalytics", kBool, 1, false},
    {"usePlayerLog", kBool, 1, false},
    {"bakeCollisionMeshes", kBool, 0, false},
    {"forceSingleInstance", kBool, 0, false},
    {"resizableWindow", kBool, 0, false},
    {"m_ReservedFlagB", kBool, 0, false},
    {"gpuSkinning", kBool, 0, false},
    {"xboxPIXTextureCapture", kBool, 0, false},
    {"xboxEnableAvatar", kBool, 0, false},
    {"xboxEnableKinect", kBool, 0, false},
    {"xboxEnableKinectAutoTracking", kBool, 0, false},
    {"xboxEnableFitness", kBool, 0, false},
    {"visibleInBackground", kBool, 0, false},
    {"allowFullscreenSwitch", kBool, 1, true},
    {"macFullscreenMode", kInt, 2, false},
    {"d3d9FullscreenMode", kInt, 1, false},
    {"d3d11FullscreenMode", kInt, 1, true},
    {"xboxSpeechDB", kUnsigned, 0, false},
    {"xboxEnableHeadOrientation", kBool, 0, true},
    {"xboxEnableGuest", kBool, 0, true},
    {"xboxEnablePIXSampling", kBool, 0, true},
    {"xboxEnableEnableRenderThreadRunsJobs", kBool, 0, true},
    {"n3dsDisableStereoscopicView", kBool, 0, false},
    {"n3dsEnableSharedListOpt", kBool, 1, false},
    {"n3dsEnableVSync", kBool, 0, false},
    {"uiUse16BitDepthBuffer", kBool, 0, false},
    {"ignoreAlphaClear", kBool, 0, true},
    {"xboxOneResolution", kInt, 0, false},
    {"xboxOneScriptLoggingLevel", kInt, 0, false},
    {"xboxOneLoggingLevel", kInt, 1, false},
    {"ps3SplashScreen", kTexture, 0, false},
    {"videoMemoryForVertexBuffers", kInt, 0, false},
    {"psp2PowerMode", kInt, 0, false},
    {"psp2AcquireBGM", kBool, 1, true},
    {"wiiUTVResolution", kInt, 0, false},
    {"wiiUGamePadMSAA", kInt, 1, false},
    {"wiiUSupportsNunchuk", kBool, 0, false},
    {"wiiUSupportsClassicController", kBool, 0, false},
    {"wiiUSupportsBalanceBoard", kBool, 0, false},
    {"wiiUSupportsMotionPlus", kBool, 0, false},
    {"wiiUSupportsProController", kBool, 0, false},
    {"wiiUAllowScreenCapture", kBool, 1, true},
    {"wiiUControllerCount", kInt, 0, false},
    {"m_SupportedAspectRatios", kAspectRatios, 1, false},
    {"bundleIdentifier", kString, 0, false, "com.Company.ProductName"},
    {"bundleVersion", kString, 0, false, "1.0"},
    {"preloadedAssets", kObjectList, 0, false},
    {"metroEnableIndependentInputSource", kBool, 0, false},
    {"metroEnableLowLatencyPresentationAPI", kBool, 0, false},
    {"xboxOneDisableKinectGpuReservation", kBool, 0, true},
    {"virtualRealitySupported", kBool, 0, true},
    {"cloudProjectId", kString, 0, false},
    {"projectName", kString, 0, false},
    {"organizationId", kString, 0, false},
    {"cloudEnabled", kBool, 0, false},
};
// Catches a row dropped from or added to the table by accident. A real change of the format has to
// change this number, the table and the message at the end of the type tree test together.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 95, "the record has 95 rows");

// A small writer for the expected bytes that shares no code with the engine's serializer, so a
// mistake there cannot cancel itself out in the comparison.
class Bytes
{
public:
    void Byte(uint8_t value) { m_Bytes.push_back(value); }
    // Lowest byte first, whatever the machine's own order: 1024 is 0x400 and becomes 00 04 00 00.
    void Word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    // Counts from the start of the record, not from the last value. It adds zero to three bytes,
    // and nothing when the size is already a multiple of four.
    void Pad()
    {
        while (m_Bytes.size() % 4 != 0)
            Byte(0);
    }
    // A length word, the characters without their terminator, then padding. "1.0" becomes 03 00 00
    // 00 '1' '.' '0' 00, and an empty text is just the four bytes of its zero length.
    void Text(const char* text)
    {
        Word(static_cast<uint32_t>(std::strlen(text)));
        for (const char* c = text; *c != '\0'; ++c)
            Byte(static_cast<uint8_t>(*c));
        Pad();
    }
    std::vector<uint8_t> m_Bytes;
};

// Walks the rows in table order and appends each default in its stored form. Since padding depends
// on the bytes before it, one wrong row can shift everything that follows.
std::vector<uint8_t> DefaultRecordBytes()
{
    Bytes bytes;
    for (const Row& row : kRows)
    {
        switch (row.m_Kind)
        {
        case kBool:
            bytes.Byte(static_cast<uint8_t>(row.m_Default));
            break;
        case kInt:
        case kUnsigned:
            // The cast keeps the bit pattern of negative defaults: -1, as in
            // iosShowActivityIndicatorOnLoading, becomes four FF bytes.
            bytes.Word(static_cast<uint32_t>(row.m_Default));
            break;
        case kString:
            bytes.Text(row.m_Text);
            break;
        case kTexture: // null: file ID 0, path ID 0 (8 bytes)
            for (int i = 0; i < 3; ++i)
                bytes.Word(0);
            break;
        case kHotspot:
            bytes.Word(0);
            bytes.Word(0);
            break;
        case kAspectRatios:
            // The five ratios are on by default, and the padding after them makes the 5 bytes 8.
            for (int i = 0; i < 5; ++i)
                bytes.Byte(1);
            bytes.Pad();
            break;
        case kObjectList:
            bytes.Word(0); // the count, and no padding after it
            break;
        }
        // Runs after the value whatever its kind. On an integer that already ends on a multiple of
        // four, such as accelerometerFrequency, it adds no bytes, but the flag still matters to
        // the type tree test.
        if (row.m_Pad)
            bytes.Pad();
    }
    return bytes.m_Bytes;
}

// Gives each test its own PlayerSettings with the default values. The object is not put into the
// manager table here; a test that needs the global lookups registers it itself.
class PlayerSettingsTest : public ::testing::Test
{
protected:
    PlayerSettingsTest()
    {
        // The factory alone is not relied on for the field values; the reset that follows sets the
        // defaults the tests start from.
        m_Settings = MakeManager<PlayerSettings>();
        m_Settings->ResetToDefaults();
    }
    ~PlayerSettingsTest() override
    {
        // A test may destroy the object itself, but must then set m_Settings to null, or it would
        // be destroyed twice.
        if (m_Settings != nullptr)
            DestroySingleObject(m_Settings);
    }

    PlayerSettings* m_Settings = nullptr;
};

// Compares the whole record at once, so a swapped pair of differing rows, a changed default or a
// missing pad byte makes it fail.
TEST_F(PlayerSettingsTest, TheDefaultRecordStoresItsRowsInOrderWithTheirPadding)
{
    EXPECT_EQ(WriteFieldsToBytes(*m_Settings, kTransferNoFlags), DefaultRecordBytes());
}

// Finds the end of the list without computing an offset. The three flags stored right after it are
// switched on, and the first byte that differs between the two records marks where the flags
// begin; the bytes before that point must be the list's count and the text ahead of it.
TEST_F(PlayerSettingsTest, AnEmptyPreloadedListIsACountWithTheNextFlagsRightAfterIt)
{
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(*m_Settings, kTransferNoFlags);
    m_Settings->metroEnableIndependentInputSource = true;
    m_Settings->metroEnableLowLatencyPresentationAPI = true;
    m_Settings->xboxOneDisableKinectGpuReservation = true;
    const std::vector<uint8_t> flagged = WriteFieldsToBytes(*m_Settings, kTransferNoFlags);
    // A bool takes one byte whether on or off, so the records must match in length; the loop below
    // indexes both with one bound.
    ASSERT_EQ(flagged.size(), bytes.size());
    size_t count = 0;
    while (count < bytes.size() && bytes[count] == flagged[count])
        ++count;
    // The first changed byte sits right after the 4 bytes of the zero count,
    // which follow the text "1.0" with its padding.
    const std::vector<uint8_t> zeroCount = {0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + count - 4, bytes.begin() + count), zeroCount);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + count - 8, bytes.begin() + count - 4),
              (std::vector<uint8_t>{'1', '.', '0', 0}));
    // The three flags lie side by side and the pad after the third fills the word, giving 1, 1, 1,
    // 0. Padding after the count would not show here, but it would push "1.0" out of the place
    // checked above.
    EXPECT_EQ(std::vector<uint8_t>(flagged.begin() + count, flagged.begin() + count + 4),
              (std::vector<uint8_t>{1, 1, 1, 0}));
}

// Walks the root's children in step with kRows, so order, names and count are checked together.
// The alignment flag of bool and integer nodes must agree with m_Pad, which ties the tree to the
// padding in the default record.
TEST_F(PlayerSettingsTest, TheTypeTreeHasOneNodePerRowWithTheRowsTypesAndAlignment)
{
    TypeTree tree;
    BuildObjectTypeTree(*m_Settings, tree, kTransferNoFlags);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.GetTypeName(), "PlayerSettings");
    EXPECT_STREQ(root.GetFieldName(), "Base");
    EXPECT_EQ(root.GetNode().m_Version, 8);

    TypeTreeIterator node = root.FirstChild();
    for (const Row& row : kRows)
    {
        // Stops the test when the tree has too few nodes, because the lines below read through the
        // iterator.
        ASSERT_TRUE(node) << "missing " << row.m_Name;
        SCOPED_TRACE(row.m_Name);
        EXPECT_STREQ(node.GetFieldName(), row.m_Name);
        const uint32_t meta = node.GetNode().m_MetaFlags;
        const bool aligned = (meta & kMetaAlignBytes) != 0;
        switch (row.m_Kind)
        {
        case kBool:
            EXPECT_STREQ(node.GetTypeName(), "bool");
            EXPECT_EQ(node.GetNode().m_ByteSize, 1);
            EXPECT_EQ(aligned, row.m_Pad);
            break;
        case kInt:
        case kUnsigned:
            EXPECT_STREQ(node.GetTypeName(), row.m_Kind == kInt ? "int" : "unsigned int");
            EXPECT_EQ(node.GetNode().m_ByteSize, 4);
            EXPECT_EQ(aligned, row.m_Pad);
            break;
        case kString:
            EXPECT_STREQ(node.GetTypeName(), "string");
            // A string is a node holding an "Array" node, whose first child is the size and whose
            // second is the element type.
            EXPECT_STREQ(node.FirstChild().GetFieldName(), "Array");
            EXPECT_STREQ(node.FirstChild().FirstChild().NextSibling().GetTypeName(), "char"); // after the size
            break;
        case kTexture:
            EXPECT_STREQ(node.GetTypeName(), "PPtr<Texture2D>");
            break;
        case kHotspot:
            EXPECT_STREQ(node.GetTypeName(), "Vector2f");
            EXPECT_EQ(meta & 0x200000u, 0x200000u);
            EXPECT_STREQ(node.FirstChild().GetFieldName(), "x");
            EXPECT_STREQ(node.FirstChild().GetTypeName(), "float");
            EXPECT_STREQ(node.FirstChild().NextSibling().GetFieldName(), "y");
            break;
        case kAspectRatios:
        {
            EXPECT_STREQ(node.GetTypeName(), "AspectRatios");
            std::vector<std::string> names;
            // The child names are collected in order and compared as one list, so a missing, extra
            // or swapped ratio is reported along with the names found.
            for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
            {
                names.push_back(child.GetFieldName());
                EXPECT_STREQ(child.GetTypeName(), "bool");
                EXPECT_EQ(child.GetNode().m_ByteSize, 1);
            }
            EXPECT_EQ(names, (std::vector<std::string>{"4:3", "5:4", "16:10", "16:9", "Others"}));
            // The padding is marked on the last of the five bools, not on the group's own node.
            EXPECT_NE(node.LastChild().GetNode().m_MetaFlags & kMetaAlignBytes, 0u);
            break;
        }
        case kObjectList:
        {
            EXPECT_STREQ(node.GetTypeName(), "vector");
            // Neither the list node nor, below, its array asks for alignment. This is the tree's
            // side of the rule that the next flags follow the count directly.
            EXPECT_FALSE(aligned);
            const TypeTreeIterator array = node.FirstChild();
            EXPECT_STREQ(array.GetFieldName(), "Array");
            EXPECT_STREQ(array.GetTypeName(), "Array");
            EXPECT_EQ(array.GetNode().m_MetaFlags, 0u);
            const TypeTreeIterator data = array.FirstChild().NextSibling(); // after the size node
            EXPECT_STREQ(data.GetFieldName(), "data");
            EXPECT_STREQ(data.GetTypeName(), "PPtr<Object>");
            break;
        }
        }
        // Moves on once per row; after the last row the iterator must be exhausted, which the
        // check after the loop confirms.
        node = node.NextSibling();
    }
    EXPECT_FALSE(node) << "a node beyond the 95 rows: " << node.GetFieldName();
}

// Older data: another layout, read through the guided reader.
struct OlderPlayerSettings
{
    static constexpr const char* kTypeName = "PlayerSettings";
    int32_t m_RenderingPath = 1;
    EngineString m_OldText;
    // The name under which m_OldText is stored, set by the test at run time so that one struct can
    // cover several old names.
    const char* m_OldName = "";
    bool m_Flag = true;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RenderingPath, "m_RenderingPath");
        transfer.Transfer(m_OldText, m_OldName);
        // Stored after the text, although the current layout has defaultIsFullScreen ahead of the
        // bundle texts. The reader therefore has to find the field by name, not by position.
        transfer.Transfer(m_Flag, "defaultIsFullScreen");
        transfer.Align();
    }
};

// Stores the older object together with its own type tree, then lets the settings read those bytes
// with that tree as the guide. The cached reader must be opened on the bytes before the transfer
// and closed after it; the error check comes in between. Fields the older object lacks are left as
// the caller set them.
template <class T> void ReadThroughGuidedReader(PlayerSettings& settings, T& older)
{
    const StoredData stored = StoreWithTree(older, "PlayerSettings");
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    settings.VirtualTransferGuidedRead(reader);
    EXPECT_FALSE(reader.GetCachedReader().HasError());
    reader.GetCachedReader().Close();
}

TEST_F(PlayerSettingsTest, OlderDataKeepsDefaultsForAbsentFieldsAndTakesRenamedOnes)
{
    struct Case
    {
        const char* m_StoredName;
        // The current field that must receive the text stored under the old name.
        EngineString PlayerSettings::*m_Field;
    };
    for (const Case& c : {Case{"iPhoneBundleIdentifier", &PlayerSettings::bundleIdentifier},
                          Case{"iPhoneBundleVersion", &PlayerSettings::bundleVersion}})
    {
        // The loader resets the object before a guided read of other data.
        m_Settings->ResetToDefaults();
        OlderPlayerSettings older;
        older.m_OldName = c.m_StoredName;
        older.m_OldText = "com.nuvra.game";
        // The default is true, so finding false afterwards proves that the stored value was read.
        older.m_Flag = false;
        ReadThroughGuidedReader(*m_Settings, older);
        EXPECT_EQ(m_Settings->*c.m_Field, "com.nuvra.game") << c.m_StoredName;
        EXPECT_FALSE(m_Settings->virtualRealitySupported);
        EXPECT_FALSE(m_Settings->defaultIsFullScreen);
        // The older data has no such field, so the 1024 from the reset must survive the read.
        EXPECT_EQ(m_Settings->defaultScreenWidth, 1024);
    }
}

// Older names for two numbers and a switch. Each value differs from the current default (640
// against 960, 480 against 600, false against true), so a rename that is not applied shows up as
// the default.
struct OlderNumbers
{
    static constexpr const char* kTypeName = "PlayerSettings";
    int32_t m_Width = 640, m_Height = 480;
    bool m_Statistics = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Width, "defaultWebScreenWidth");
        transfer.Transfer(m_Height, "defaultWebScreenHeight");
        transfer.Transfer(m_Statistics, "enableHWStatistics");
        transfer.Align();
    }
};

TEST_F(PlayerSettingsTest, OlderNumberAndSwitchNamesAreRead)
{
    OlderNumbers older;
    ReadThroughGuidedReader(*m_Settings, older);
    EXPECT_EQ(m_Settings->defaultScreenWidthWeb, 640);
    EXPECT_EQ(m_Settings->defaultScreenHeightWeb, 480);
    EXPECT_FALSE(m_Settings->submitAnalytics);
}

// Writes values outside the range from a second object and reads them into the fixture's object.
// The rendering path is held to 0 to 3 and the colour space to 0 to 1: a stored 7 and 5 load as 3
// and 1, a stored -2 and -1 as 0 and 0, while 2 and 1 pass unchanged.
TEST_F(PlayerSettingsTest, StoredRenderingPathAndColourSpaceAreClampedOnLoad)
{
    struct Case
    {
        int32_t m_RenderingPath, m_ColorSpace;
        int32_t m_ExpectedPath, m_ExpectedColorSpace;
    };
    for (const Case& c : {Case{7, 5, 3, 1}, Case{-2, -1, 0, 0}, Case{2, 1, 2, 1}})
    {
        PlayerSettings* stored = MakeManager<PlayerSettings>();
        stored->ResetToDefaults();
        // Set directly on the field, so that the record starts out with the raw value of the case.
        stored->m_RenderingPath = c.m_RenderingPath;
        stored->m_ActiveColorSpace = c.m_ColorSpace;
        const std::vector<uint8_t> bytes = WriteFieldsToBytes(*stored, kTransferNoFlags);
        DestroySingleObject(stored);
        ReadFieldsFromBytes(*m_Settings, bytes, kTransferNoFlags);
        EXPECT_EQ(m_Settings->m_RenderingPath, c.m_ExpectedPath) << c.m_RenderingPath;
        EXPECT_EQ(m_Settings->m_ActiveColorSpace, c.m_ExpectedColorSpace) << c.m_ColorSpace;
    }
}

// Covers three numberings of orientation that must not be mixed up: the index of the flag query,
// the bits of the mask and the values of the startup orientation.
TEST_F(PlayerSettingsTest, AutoRotationFlagsAndTheOrientationOutOfRange)
{
    m_Settings->allowedAutorotateToPortraitUpsideDown = false;
    m_Settings->allowedAutorotateToLandscapeLeft = false;
    LogCapture log;
    // Index 0 is portrait, 1 portrait upside down, 2 landscape right and 3 landscape left. With
    // two flags off the answers alternate, and none of the four may log anything.
    EXPECT_TRUE(m_Settings->GetAutoRotationAllowed(0));
    EXPECT_FALSE(m_Settings->GetAutoRotationAllowed(1));
    EXPECT_TRUE(m_Settings->GetAutoRotationAllowed(2));
    EXPECT_FALSE(m_Settings->GetAutoRotationAllowed(3));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(m_Settings->GetAutoRotationAllowed(4));
    // The same bad value again must log again: a report is made per call, not once per value.
    EXPECT_FALSE(m_Settings->GetAutoRotationAllowed(4));
    EXPECT_FALSE(m_Settings->GetAutoRotationAllowed(-1));
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u) << "one report per call";
    for (const LogCapture::Entry& entry : entries)
    {
        EXPECT_EQ(entry.m_Message, "orientation out of range");
        EXPECT_EQ(entry.m_Mode, 0x1u);
        EXPECT_EQ(entry.m_Line, 308);
        EXPECT_EQ(entry.m_File, "");
    }
    // Portrait (1) and landscape right (8) allowed.
    EXPECT_EQ(AllowedAutorotationMask(*m_Settings), 1u | 8u);
    struct Case
    {
        int32_t m_Setting, m_Requested;
    };
    // Not a plain shift by one: 0, 1 and 4 become 1, 2 and 5, but 2 becomes 4 and 3 stays 3.
    // Settings outside 0 to 4 give 0.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 4}, Case{3, 3}, Case{4, 5}, Case{5, 0}, Case{-1, 0}})
        EXPECT_EQ(StartupScreenOrientation(c.m_Setting), c.m_Requested) << c.m_Setting;
}

// The stored colour space is a wish: with 1 stored, the query answers 0 while the caps lack sRGB
// and 1 once they have it.
TEST_F(PlayerSettingsTest, ColourSpaceNeedsSRGBAndTheAccessorsReadTheirFields)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The caps are shared by the whole process, so the old value is kept and put back after the
    // two checks.
    const bool hadSRGB = caps.hasSRGB;
    m_Settings->m_ActiveColorSpace = 1;
    caps.hasSRGB = false;
    EXPECT_EQ(m_Settings->GetDesiredColorSpace(), 0);
    caps.hasSRGB = true;
    EXPECT_EQ(m_Settings->GetDesiredColorSpace(), 1);
    caps.hasSRGB = hadSRGB;

    m_Settings->m_MobileRenderingPath = 2;
    m_Settings->submitAnalytics = false;
    EXPECT_EQ(m_Settings->GetMobileRenderingPath(), 2);
    EXPECT_FALSE(m_Settings->GetSubmitAnalytics());
    EXPECT_EQ(m_Settings->absoluteURL, "");
}

// RunInBackground looks the settings up in the manager table. Without an entry it answers false
// even though the object's flag is on, and once registered it follows the flag.
TEST_F(PlayerSettingsTest, RunInBackgroundNeedsLoadedSettings)
{
    m_Settings->runInBackground = true;
    EXPECT_FALSE(RunInBackground()) << "not in the manager table yet";
    SetManagerInTable(kPlayerSettingsIndex, m_Settings);
    EXPECT_EQ(GetPlayerSettingsPtr(), m_Settings);
    EXPECT_TRUE(RunInBackground());
    m_Settings->runInBackground = false;
    EXPECT_FALSE(RunInBackground());
    DestroySingleObject(m_Settings); // leaves the table
    // Tells the fixture's destructor that the object is already gone.
    m_Settings = nullptr;
    EXPECT_EQ(GetPlayerSettingsPtr(), nullptr);
}

// Calls PostInitializeClass three times, with no reference, with a reference to another class and
// with a texture, and expects the cursor state to change only on the third. The settings are
// registered first because the static call is given no object and must find them itself.
TEST_F(PlayerSettingsTest, TheDefaultCursorIsInstalledAfterClassInitialisationOnlyWithATexture)
{
    CursorState& cursor = GetCursorState();
    // The cursor state is global; starting from a fresh one keeps m_Changed from being left over
    // from an earlier test.
    cursor = CursorState();
    SetManagerInTable(kPlayerSettingsIndex, m_Settings);
    m_Settings->cursorHotspot = Vector2f(3.0f, 4.0f);

    // No cursor texture: the state stays untouched.
    PlayerSettings::PostInitializeClass();
    EXPECT_FALSE(cursor.m_Changed);

    // A reference to an object that is not a texture is no cursor either.
    Object* notATexture = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    m_Settings->defaultCursor = Texture2DReference::FromInstanceID(notATexture->GetInstanceID());
    PlayerSettings::PostInitializeClass();
    EXPECT_FALSE(cursor.m_Changed);

    Object* texture = ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(texture, nullptr);
    m_Settings->defaultCursor = Texture2DReference::FromInstanceID(texture->GetInstanceID());
    // Without a graphics device the awake leaves the cursor alone.
    m_Settings->AwakeAfterLoad(static_cast<AwakeFromLoadMode>(1));
    EXPECT_FALSE(cursor.m_Changed);
    PlayerSettings::PostInitializeClass();
    EXPECT_TRUE(cursor.m_Changed);
    // The texture becomes both the current and the default cursor, and the hotspot comes from the
    // settings.
    EXPECT_EQ(cursor.m_CurrentTextureID, texture->GetInstanceID());
    EXPECT_EQ(cursor.m_DefaultTextureID, texture->GetInstanceID());
    EXPECT_EQ(cursor.m_DefaultHotspot, Vector2f(3.0f, 4.0f));

    DestroySingleObject(texture);
    DestroySingleObject(notATexture);
    // Drops the ID of the destroyed texture from the global state.
    cursor = CursorState();
}

// Records the references in visiting order and moves each by 100.
class RecordingRemap : public GenerateIDFunctor
{
public:
    // The returned ID replaces the visited one, so the shift by 100 shows that results are written
    // back as well as requested.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        m_Visited.push_back(instanceID);
        return instanceID + 100;
    }
    std::vector<int32_t> m_Visited;
};

// Gives each reference its own ID in the order of the stored rows: cursor, virtual reality splash,
// ps3SplashScreen, then the list's entries. The visited list therefore shows the order directly,
// and 11 becoming 111 shows the write-back.
TEST_F(PlayerSettingsTest, TheRemapperVisitsTheReferencesInOrder)
{
    m_Settings->defaultCursor = Texture2DReference::FromInstanceID(11);
    m_Settings->m_VirtualRealitySplashScreen = Texture2DReference::FromInstanceID(12);
    m_Settings->ps3SplashScreen = Texture2DReference::FromInstanceID(13);
    m_Settings->preloadedAssets.push_back(PPtr<Object>::FromInstanceID(14));
    m_Settings->preloadedAssets.push_back(PPtr<Object>::FromInstanceID(15));

    RecordingRemap functor;
    ReferenceRemapper remapper(kTransferNoFlags, true);
    remapper.SetGenerateIDFunctor(&functor);
    m_Settings->VirtualTransferRemap(remapper);
    EXPECT_EQ(functor.m_Visited, (std::vector<int32_t>{11, 12, 13, 14, 15}));
    EXPECT_EQ(m_Settings->defaultCursor.GetInstanceID(), 111);
    EXPECT_EQ(m_Settings->ps3SplashScreen.GetInstanceID(), 113);
    EXPECT_EQ(m_Settings->preloadedAssets[1].GetInstanceID(), 115);
}
} // namespace
} // namespace Nuvra::Testing
