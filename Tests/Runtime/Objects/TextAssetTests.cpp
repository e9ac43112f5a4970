// Text assets: the text and its path, each padded to four bytes in a
// stream, and data of older layouts that lack the path.

#include "Runtime/Objects/TextAsset.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// A text asset's stored layout before it kept the path it was made from.
struct TextAssetWithoutPath
{
    EngineString m_Name;
    EngineString m_Script;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Script, "m_Script");
        transfer.Align();
    }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

class TextAssetTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Text = MakeObject<TextAsset>(); }
    void TearDown() override { DestroySingleObject(m_Text); }

    TextAsset* m_Text = nullptr;
};

TEST_F(TextAssetTest, TextAndPathArePaddedToFourBytesEach)
{
    m_Text->SetName("a");
    EXPECT_TRUE(m_Text->SetScriptText("hello"));
    m_Text->SetPathName("p/x");
    EXPECT_EQ(WriteFieldsToBytes(*m_Text, kTransferNoFlags),
              Bytes({1, 0, 0, 0, 'a', 0, 0, 0,                       // m_Name
                     5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0,   // m_Script, three zero bytes
                     3, 0, 0, 0, 'p', '/', 'x', 0}));                // m_PathName starts after the padding

    // An empty text is its length alone; the path follows at once.
    m_Text->SetScriptText("");
    m_Text->SetPathName("");
    EXPECT_EQ(WriteFieldsToBytes(*m_Text, kTransferNoFlags), Bytes({1, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TextAssetTest, ReadsBackWhatItWroteWithZeroBytesInTheText)
{
    const EngineString binary("a\0b\0c", 5);
    m_Text->SetScriptText(binary);
    m_Text->SetPathName("Assets/data.bytes");
    const std::vector<uint8_t> stored = WriteFieldsToBytes(*m_Text, kTransferNoFlags);

    TextAsset* copy = MakeObject<TextAsset>();
    ReadFieldsFromBytes(*copy, stored, kTransferNoFlags);
    EXPECT_EQ(copy->GetScript(), binary);
    EXPECT_EQ(copy->GetPathName(), "Assets/data.bytes");
    EXPECT_EQ(copy->GetScriptClassName(), "");
    DestroySingleObject(copy);
}

TEST_F(TextAssetTest, DataWithoutThePathLeavesItEmpty)
{
    TextAssetWithoutPath old{"notes", "line one"};
    const StoredData stored = StoreWithTree(old, "TextAsset");

    EXPECT_TRUE(ReadGuided(stored, *m_Text, "TextAsset"));
    EXPECT_STREQ(m_Text->GetName(), "notes");
    EXPECT_EQ(m_Text->GetScript(), "line one");
    EXPECT_EQ(m_Text->GetPathName(), "");
}
} // namespace
} // namespace Nuvra::Testing
