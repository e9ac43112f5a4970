/*
 * Gives the serialized-file tests their stored object layouts, an endian swapper, and help with
 * writing and opening temporary files. Each class's Transfer fixes the order and padding of its
 * stored fields. The swapper generates a type tree from the same object and walks it over the
 * written bytes, so every node has to advance the position exactly as the writer did. Opening a
 * file hands the caller either a failure code alone or a file it then owns.
 */
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Nuvra
{
template <class TransferFunction> void SmallAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Label, "m_Label");
    // The label's length varies, so padding is needed to start the reference on a multiple of 4:
    // "first" takes 4 + 5 bytes and 3 of padding.
    transfer.Align();
    transfer.Transfer(m_Target, "m_Target");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(SmallAsset)

template <class TransferFunction> void SmallAssetV1::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Removed, "m_Removed");
    transfer.Transfer(m_Label, "m_Label");
    transfer.Align();
    transfer.Transfer(m_Target, "m_Target");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(SmallAssetV1)

template <class TransferFunction> void OldScriptComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
}
NUVRA_IMPLEMENT_OBJECT_CLASS(OldScriptComponent)

namespace
{
void ReverseAt(dynamic_array<uint8_t>& bytes, size_t position, size_t width)
{
    // A failed ASSERT leaves only this helper: the bytes stay as they were and the walk goes on.
    ASSERT_LE(position + width, bytes.size());
    std::reverse(bytes.data() + position, bytes.data() + position + width);
}

// The node's data from position; answers the position after it.
size_t SwapNode(TypeTreeIterator node, dynamic_array<uint8_t>& bytes, size_t position)
{
    const TypeTreeNode& record = node.GetNode();
    // Tested before the leaf branch, which would otherwise reverse a childless node of 4 bytes.
    if (std::strcmp(node.GetTypeName(), "ColorRGBA") == 0 && record.m_ByteSize == 4)
    {
        // A packed colour keeps its byte order on every machine.
        position += 4;
    }
    else if (record.m_IsArray != 0)
    {
        // "size", then count times the "data" element.
        int32_t count = 0;
        // The count has to be copied out before its bytes are reversed, since it drives the loop
        // below. It is read in the machine's order, so the walk takes little-endian data to
        // big-endian and not back.
        if (position + 4 <= bytes.size())
            std::memcpy(&count, bytes.data() + position, 4);
        ReverseAt(bytes, position, 4);
        position += 4;
        const TypeTreeIterator element = node.FirstChild().NextSibling();
        // Stops once the position has passed the end, so an oversized count doesn't keep walking
        // beyond the data.
        for (int32_t i = 0; i < count && position <= bytes.size(); ++i)
            position = SwapNode(element, bytes, position);
    }
    else if (!node.FirstChild())
    {
        const size_t width = static_cast<size_t>(std::max(record.m_ByteSize, 0));
        if (width == 2 || width == 4 || width == 8)
            ReverseAt(bytes, position, width);
        position += width;
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
            position = SwapNode(child, bytes, position);
    }
    // Applied after whichever branch ran, and measured from the start of the object's data: a
    // 5-byte string ends at 4 + 5 = 9 and moves on to 12.
    if ((record.m_MetaFlags & kMetaAlignBytes) != 0)
        position = (position + 3) & ~size_t(3);
    return position;
}
} // namespace

size_t SwapDataThroughTree(const TypeTree& tree, dynamic_array<uint8_t>& bytes)
{
    return SwapNode(tree.Root(), bytes, 0);
}

void SwapObjectDataThroughTree(Object& object, dynamic_array<uint8_t>& bytes)
{
    TypeTree tree(kMemTypeTree);
    BuildObjectTypeTree(object, tree, kTransferSerializedFile);
    // Ending anywhere but at the last byte means the tree and the written data disagree about some
    // field or its padding.
    EXPECT_EQ(SwapDataThroughTree(tree, bytes), bytes.size()) << "the tree walk covers the object's data";
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-serialized-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so pattern holds the created folder's real name
    // afterwards.
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    m_Path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code, remove_all reports a file system failure there instead of throwing out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string WriteTestFile(const TemporaryFolder& folder, const char* name,
                          const dynamic_array<uint8_t>& bytes)
{
    const std::string path = folder.Path(name);
    EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()));
    return path;
}

void OpenTestFile(OpenedFile& opened, const std::string& path, uint32_t options, bool withSideFiles)
{
    // Stays empty unless side files are asked for, and Init receives it either way.
    ResourceImageGroup images;
    if (withSideFiles)
        LoadResourceImages(path.c_str(), images);
    SerializedFile* file = SerializedFile::Create();
    opened.m_Result =
        file->Init(path.c_str(), images, FileCacherRead::kSerializedFileCacheSize, 2, options, 0, -1);
    // On success the reference from Create passes to opened, whose destructor releases it. On
    // failure it is released here and m_File stays null.
    if (opened.m_Result == kSerializedFileOk)
        opened.m_File = file;
    else
        file->Release();
}
} // namespace Nuvra
