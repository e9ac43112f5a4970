// Writing, opening and reading back the same objects in every format the
// reader knows, in both byte orders, with and without type trees; and the
// backend choice when the stored layout differs.

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
struct FileLayout
{
    uint32_t m_Version;
    bool m_BigEndian;
    bool m_TypeTrees;
};

std::string LayoutName(const ::testing::TestParamInfo<FileLayout>& info)
{
    return "Format" + std::to_string(info.param.m_Version) +
           (info.param.m_BigEndian ? "BigEndian" : "LittleEndian") +
           (info.param.m_TypeTrees ? "WithTrees" : "WithoutTrees");
}

std::vector<FileLayout> EveryLayout()
{
    std::vector<FileLayout> layouts;
    for (uint32_t version = 2; version <= kSerializedFileCurrentVersion; ++version)
    {
        for (bool bigEndian : {false, true})
        {
            for (bool trees : {false, true})
            {
                // Format-3 trees carry no meta flags, so they cannot describe
                // the padding of today's layouts.
                if (version == 3 && trees)
                    continue;
                layouts.push_back(FileLayout{version, bigEndian, trees});
            }
        }
    }
    return layouts;
}

class SerializedFileRoundTrip : public ::testing::TestWithParam<FileLayout>
{
};

TEST_P(SerializedFileRoundTrip, ObjectsReadBackAsTheyWereWritten)
{
    const FileLayout layout = GetParam();
    PathIDReferenceSeam seam;
    LogCapture log;
    TemporaryFolder folder;

    // Three objects: references inside the file, to another file, and an
    // object of every field kind. Path IDs past 32 bits from format 14 on.
    const int64_t bigPathID =
        layout.m_Version >= kSerializedFileWith64BitPathIDs ? (int64_t(1) << 40) + 3 : 7;
    SmallAsset* first = MakeTestObject<SmallAsset>();
    SmallAsset* second = MakeTestObject<SmallAsset>();
    SmallAsset* elsewhere = MakeTestObject<SmallAsset>();
    EveryKindObject* everything = MakeTestObject<EveryKindObject>();
    first->m_Value = 7;
    first->m_Label = "first";
    first->m_Target = second;
    second->m_Value = -9;
    second->m_Label = "second, a longer label";
    second->m_Target = elsewhere;
    everything->m_Record = EveryKindRecord::MakeSample(3);

    SerializedFileWriter writer(layout.m_Version, layout.m_BigEndian, layout.m_TypeTrees);
    writer.SetDataSwapper(SwapObjectDataThroughTree);
    const int32_t shared = writer.AddExternalReference("sharedassets0.assets");
    writer.MapExternalObject(elsewhere->GetInstanceID(), shared, 42);
    writer.AddObject(*second, bigPathID);
    writer.AddObject(*first, 1);
    writer.AddObject(*everything, 2);
    const std::string path = folder.Path("level0");
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));

    // Before format 7 there is no version text, so a file without trees
    // only opens as a built-in resource file.
    const bool needsBuiltin = layout.m_Version < kSerializedFileWithVersionText && !layout.m_TypeTrees;
    OpenedFile opened;
    OpenTestFile(opened, path, needsBuiltin ? uint32_t(kSerializedFileOptionBuiltinResources) : 0u);
    ASSERT_EQ(opened.m_Result, kSerializedFileOk);
    SerializedFile& file = *opened.m_File;
    EXPECT_EQ(file.HasTypeTrees(), layout.m_TypeTrees);
    EXPECT_EQ(file.IsSwapped(), layout.m_BigEndian);
    EXPECT_EQ(file.GetTargetPlatform(), layout.m_Version >= 8 ? 9 : kSerializedFileNoTargetPlatform);
    ASSERT_EQ(file.GetObjects().size(), 3u);
    EXPECT_EQ(file.GetHighestPathID(), bigPathID);
    EXPECT_EQ(file.GetClassID(1), ClassIDs::Mesh);
    EXPECT_EQ(file.GetClassID(2), ClassIDs::TextAsset);
    EXPECT_EQ(file.GetClassID(3), -1);
    EXPECT_FALSE(file.IsAvailable(3));
    for (const SerializedObjectInfo& info : file.GetObjects())
        EXPECT_EQ(info.m_ByteStart % 8, 0u) << "object starts are aligned";
    ASSERT_EQ(file.GetExternalReferences().size(), 1u);
    EXPECT_EQ(file.GetExternalReferences()[0].m_Path, "sharedassets0.assets");

    SmallAsset* firstCopy = MakeTestObject<SmallAsset>();
    SmallAsset* secondCopy = MakeTestObject<SmallAsset>();
    EveryKindObject* everythingCopy = MakeTestObject<EveryKindObject>();
    const TypeTree* storedTree = nullptr;
    bool guided = true;
    file.ReadObject(1, 1, true, storedTree, guided, *firstCopy);
    // Equal layouts read with the plain or swapped backend.
    EXPECT_FALSE(guided);
    EXPECT_EQ(storedTree != nullptr, layout.m_TypeTrees);
    file.ReadObject(bigPathID, 1, true, storedTree, guided, *secondCopy);
    file.ReadObject(2, 1, false, storedTree, guided, *everythingCopy);

    EXPECT_EQ(firstCopy->m_Value, 7);
    EXPECT_EQ(firstCopy->m_Label, "first");
    EXPECT_EQ(firstCopy->m_Target.GetInstanceID(), PathIDReferenceSeam::IDFor(0, bigPathID));
    EXPECT_TRUE(firstCopy->IsPersistent());
    EXPECT_EQ(secondCopy->m_Value, -9);
    EXPECT_EQ(secondCopy->m_Label, "second, a longer label");
    EXPECT_EQ(secondCopy->m_Target.GetInstanceID(), PathIDReferenceSeam::IDFor(shared, 42));
    EXPECT_TRUE(everythingCopy->m_Record == everything->m_Record);
    EXPECT_FALSE(everythingCopy->IsPersistent());
    EXPECT_EQ(firstCopy->GetHideFlags(), needsBuiltin ? 63u : 0u);
    EXPECT_TRUE(TestLogEntries(log).empty()) << TestLogEntries(log).front().m_Message;

    for (Object* object :
         {static_cast<Object*>(first), static_cast<Object*>(second), static_cast<Object*>(elsewhere),
          static_cast<Object*>(everything), static_cast<Object*>(firstCopy), static_cast<Object*>(secondCopy),
          static_cast<Object*>(everythingCopy)})
        DestroySingleObject(object);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, SerializedFileRoundTrip, ::testing::ValuesIn(EveryLayout()),
                         LayoutName);

// An older layout stored under the current class's ID: with trees the
// guided backend reads the fields that remain and says nothing about the
// bytes it left; without trees the plain backend misreads and reports it.
class SerializedFileOldLayout : public ::testing::TestWithParam<bool>
{
};

TEST_P(SerializedFileOldLayout, DifferingTreesReadGuidedAndPlainReadsReportTheMismatch)
{
    const bool bigEndian = GetParam();
    PathIDReferenceSeam seam;
    TemporaryFolder folder;
    SmallAssetV1* old = MakeTestObject<SmallAssetV1>();
    old->m_Value = 12;
    old->m_Removed = 0x1122334455667788;
    old->m_Label = "kept";
    old->m_Target = old;

    for (bool trees : {true, false})
    {
        SCOPED_TRACE(trees ? "with trees" : "without trees");
        SerializedFileWriter writer(kSerializedFileCurrentVersion, bigEndian, trees);
        writer.SetDataSwapper(SwapObjectDataThroughTree);
        writer.AddObject(*old, 4, ClassIDs::Mesh);
        const std::string path = folder.Path(trees ? "trees" : "plain");
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        OpenedFile opened;
        OpenTestFile(opened, path);
        ASSERT_EQ(opened.m_Result, kSerializedFileOk);

        LogCapture log;
        SmallAsset* current = MakeTestObject<SmallAsset>();
        const TypeTree* storedTree = nullptr;
        bool guided = false;
        opened.m_File->ReadObject(4, 1, true, storedTree, guided, *current);
        if (trees)
        {
            EXPECT_TRUE(guided);
            ASSERT_NE(storedTree, nullptr);
            EXPECT_STREQ(storedTree->Root().GetTypeName(), "Mesh");
            EXPECT_EQ(current->m_Value, 12);
            EXPECT_EQ(current->m_Label, "kept");
            EXPECT_EQ(current->m_Target.GetInstanceID(), PathIDReferenceSeam::IDFor(0, 4));
            EXPECT_TRUE(TestLogEntries(log).empty());
        }
        else
        {
            EXPECT_FALSE(guided);
            // 4 + 8 + (4 + 4) + 12 bytes stored; the current layout reads the
            // removed field's first half as the text's length and stops.
            const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.back().m_Message.rfind(
                          "Mismatched serialization in the builtin class 'Mesh'. (Read ", 0),
                      0u)
                << entries.back().m_Message;
            EXPECT_NE(entries.back().m_Message.find("bytes but expected 32 bytes)"), std::string::npos)
                << entries.back().m_Message;
            EXPECT_EQ(entries.back().m_Mode & 1u, 1u);
        }
        DestroySingleObject(current);
    }
    DestroySingleObject(old);
}

TEST(SerializedFileMismatch, ScriptComponentsGetTheScriptMessage)
{
    PathIDReferenceSeam seam;
    TemporaryFolder folder;
    SmallAssetV1* old = MakeTestObject<SmallAssetV1>();
    old->m_Value = 1;
    old->m_Removed = 0x1122334455667788;
    old->m_Label = "kept";
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, false);
    writer.AddObject(*old, 1, ClassIDs::ScriptBehaviour);
    const std::string path = folder.Path("script");
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));
    OpenedFile opened;
    OpenTestFile(opened, path);
    ASSERT_EQ(opened.m_Result, kSerializedFileOk);

    LogCapture log;
    OldScriptComponent* component = MakeTestObject<OldScriptComponent>();
    const TypeTree* storedTree = nullptr;
    bool guided = false;
    opened.m_File->ReadObject(1, 1, true, storedTree, guided, *component);
    // The stored 32 bytes read as the component's layout: the enabled byte
    // padded to 4, a 12-byte reference over the removed field and the
    // label's length, then the label's characters taken as a length that
    // cannot fit, so the read stops short.
    const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_FALSE(entries.empty());
    const std::string& message = entries.back().m_Message;
    EXPECT_EQ(
        message.rfind("A script behaviour (script unknown or not yet loaded) has a different serialization "
                      "layout when loading. (Read ",
                      0),
        0u)
        << message;
    EXPECT_NE(message.find(
                  " bytes but expected 32 bytes)\nDid you #ifdef NUVRA_EDITOR a section of your serialized "
                  "properties in any of your scripts?"),
              std::string::npos)
        << message;
    DestroySingleObject(component);
    DestroySingleObject(old);
}

INSTANTIATE_TEST_SUITE_P(BothByteOrders, SerializedFileOldLayout, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "BigEndian" : "LittleEndian"); });
} // namespace
} // namespace Nuvra
