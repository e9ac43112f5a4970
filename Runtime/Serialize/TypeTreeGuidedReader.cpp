/*
 * Reads data written with an older layout by following its stored tree: fields are found by name,
 * and stored fields nobody asks for are passed over. BeginTransfer searches the children of the
 * innermost open node, pushes the one found with its data position and reports how its type
 * compares; the caller then reads or converts it and calls EndTransfer. Arrays add a second stack
 * that counts elements and caches positions. A read plan supplies links and names so the search
 * need not scan depths. After a cache error, searches and skips stop early.
 */
#include "Runtime/Serialize/TypeTreeGuidedReader.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Serialize/FieldConverters.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Serialize/RenamedFields.h"

#include <bit>
#include <algorithm>
#include <climits>
#include <iterator>

namespace Nuvra
{
// A converted primitive takes the low bytes of the converter's result.
static_assert(std::endian::native == std::endian::little, "low-order bytes come first");

namespace
{
// Larger than any element number in use, so an empty cache fails the "cached index <= k" test in
// LocateElement and the walk starts at element 0.
constexpr int32_t kNoCachedElement = INT32_MAX;
// Either flag means the node's data can take more bytes than m_ByteSize says.
constexpr uint32_t kPaddingFlags = kMetaAlignBytes | kMetaAnyChildAligned;

constexpr uint64_t AlignTo4(uint64_t position)
{
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    return (position + 3) & ~uint64_t(3);
}

// Field and type names are short: compared in place rather than through a
// library call per field.
inline bool SameText(const char* a, const char* b)
{
    for (; *a == *b; ++a, ++b)
        if (*a == '\0')
            return true;
    return false;
}

// True when elements of this node lie back to back, so that element k starts at k times the size.
bool IsFixedSize(const TypeTreeNode& node)
{
    return node.m_ByteSize != kVariableByteSize && (node.m_MetaFlags & kPaddingFlags) == 0;
}
} // namespace

// The plan keeps pointers to the tree and into its name buffer, so the tree must outlive it and
// stay unchanged.
TypeTreeReadPlan::TypeTreeReadPlan(const TypeTree& tree, MemLabel label) : m_Tree(&tree), m_Nodes(label)
{
    const size_t count = tree.GetNodeCount();
    m_Nodes.resize_uninitialized(count);
    // From the last node back: the nearest later node of each depth with no
    // shallower node in between is the next sibling.
    int32_t nextAtDepth[256];
    // A depth is a uint8_t, so 256 entries cover every value.
    std::fill(std::begin(nextAtDepth), std::end(nextAtDepth), -1);
    // With depths 0, 1, 2, 1, node 3 is noted for depth 1 and node 2 for depth 2. Node 1 then gets
    // first child 2 and sibling 3, and the root gets first child 1 and no sibling.
    for (size_t i = count; i-- > 0;)
    {
        const TypeTreeNode& node = tree.GetNode(uint32_t(i));
        const uint32_t depth = node.m_Depth;
        Node& planned = m_Nodes[i];
        planned.m_FirstChild =
            i + 1 < count && tree.GetNode(uint32_t(i + 1)).m_Depth == depth + 1 ? int32_t(i + 1) : -1;
        planned.m_NextSibling = nextAtDepth[depth];
        planned.m_Name = tree.GetName(node.m_FieldNameOffset);
        planned.m_TypeName = tree.GetName(node.m_TypeNameOffset);
        nextAtDepth[depth] = int32_t(i);
        // Deeper nodes seen so far lie behind this one, so nothing earlier can have them as
        // siblings. Without the clearing, children of different parents would be linked.
        std::fill(std::begin(nextAtDepth) + depth + 1, std::end(nextAtDepth), -1);
    }
}

TypeTreeGuidedReader::TypeTreeGuidedReader(uint32_t flags, MemLabel label, TypeTreeIterator storedRoot,
                                           uint64_t basePosition, uint64_t dataSize)
    : TypeTreeGuidedReader(flags, label, storedRoot, nullptr, basePosition, dataSize)
{
}

TypeTreeGuidedReader::TypeTreeGuidedReader(uint32_t flags, MemLabel label, TypeTreeIterator storedRoot,
                                           const TypeTreeReadPlan& plan, uint64_t basePosition,
                                           uint64_t dataSize)
    : TypeTreeGuidedReader(flags, label, storedRoot, &plan, basePosition, dataSize)
{
}

TypeTreeGuidedReader::TypeTreeGuidedReader(uint32_t flags, MemLabel label, TypeTreeIterator storedRoot,
                                           const TypeTreeReadPlan* plan, uint64_t basePosition,
                                           uint64_t dataSize)
    : m_Flags(flags),
      m_MemLabel(label),
      m_BasePosition(basePosition),
      m_DataEnd(dataSize <= UINT64_MAX - basePosition ? basePosition + dataSize : UINT64_MAX),
      m_StoredTree(storedRoot.GetTree()),
      m_StoredRoot(storedRoot.GetIndex()),
      m_Plan(plan),
      m_Nodes(label),
      m_ArrayCursors(label)
{
    // Without a plan, or with one of another tree (which would name other
    // nodes), the reader plans its own.
    if (m_StoredTree != nullptr && (plan == nullptr || &plan->GetTree() != m_StoredTree))
    {
        m_OwnPlan = NUVRA_NEW(TypeTreeReadPlan, label)(*m_StoredTree, label);
        m_Plan = m_OwnPlan;
    }
    // Both stacks start in storage inside the reader. Assigning it covers all the entries, so the
    // size is set back to 0 to make them spare room.
    m_Nodes.assign_external(m_NodeStorage, m_NodeStorage + kInlineStackEntries);
    m_Nodes.resize_uninitialized(0);
    m_ArrayCursors.assign_external(m_ArrayCursorStorage, m_ArrayCursorStorage + kInlineStackEntries);
    m_ArrayCursors.resize_uninitialized(0);
}

TypeTreeGuidedReader::~TypeTreeGuidedReader()
{
    // Only the plan made here is deleted; one passed in stays with the caller.
    NUVRA_DELETE(m_OwnPlan, m_MemLabel);
}

// ---------------------------------------------------------------------------
// Stored tree walking

TypeTreeIterator TypeTreeGuidedReader::GetCurrentStoredNode() const
{
    return m_Nodes.empty() ? TypeTreeIterator() : TypeTreeIterator(m_StoredTree, m_Nodes.back().m_Node);
}

bool TypeTreeGuidedReader::PassesDataEnd(uint64_t position)
{
    // A position equal to the end is fine, since it is where the last field stops. An earlier
    // error also counts as passed, which makes callers give up.
    if (position <= m_DataEnd && !m_Cache.HasError())
        return false;
    // Reports the corrupted data once and sets the error flag.
    m_Cache.CheckReadRange(position, 0);
    return true;
}

// Returns the position just behind a stored node, reading nothing but array counts. On failure it
// returns the data end with the cache's error set, which is what stops the loops here and in the
// callers.
uint64_t TypeTreeGuidedReader::Skip(uint32_t index, uint64_t position)
{
    if (PassesDataEnd(position))
        return m_DataEnd;
    const TypeTreeNode& node = StoredNode(index);
    // Padding after the node does not rule out this shortcut, because it is added at the end; only
    // padding inside makes the size too small. An aligned 1-byte field at 8 goes to 9 and then to
    // 12.
    if (node.m_ByteSize != kVariableByteSize && (node.m_MetaFlags & kMetaAnyChildAligned) == 0)
    {
        // Negative sizes other than -1 come only from damaged trees.
        position += node.m_ByteSize >= 0 ? static_cast<uint64_t>(node.m_ByteSize) : 0;
    }
    else if (node.m_IsArray != 0)
    {
        int32_t count = 0;
        m_Cache.ReadValueAt(count, position);
        if (SwapsBytes())
            count = SwapEndianBytes(count);
        position += sizeof(int32_t);
        // An array's children are the size and then the element, so the size's sibling is the
        // element node.
        const int64_t sizeNode = FirstChildOf(index);
        const int64_t element = sizeNode < 0 ? -1 : NextSiblingOf(static_cast<uint32_t>(sizeNode));
        if (count < 0)
        {
            PassesDataEnd(UINT64_MAX);
            return m_DataEnd;
        }
        if (element >= 0 && count > 0)
        {
            const TypeTreeNode& elementNode = StoredNode(static_cast<uint32_t>(element));
            if (IsFixedSize(elementNode))
            {
                // 1000 elements of 12 bytes are passed in one step of 12000. Other elements depend
                // on their own counts or padding and have to be walked.
                position += static_cast<uint64_t>(count) * static_cast<uint64_t>(elementNode.m_ByteSize);
            }
            else
            {
                for (int32_t i = 0; i < count && !m_Cache.HasError(); ++i)
                {
                    const uint64_t next = Skip(static_cast<uint32_t>(element), position);
                    // An element that takes no bytes here takes none at the
                    // same place next time: the rest would all be empty.
                    if (next == position)
                        break;
                    position = next;
                }
            }
        }
    }
    else
    {
        // Inner padding depends on where each child ends, so the children are passed one after
        // another.
        for (int64_t child = FirstChildOf(index); child >= 0 && !m_Cache.HasError();
             child = NextSiblingOf(static_cast<uint32_t>(child)))
            position = Skip(static_cast<uint32_t>(child), position);
    }
    if ((node.m_MetaFlags & kMetaAlignBytes) != 0)
        position = AlignTo4(position);
    return PassesDataEnd(position) ? m_DataEnd : position;
}

uint64_t TypeTreeGuidedReader::SkipField(uint32_t index, uint64_t position)
{
    // Most fields passed over in a search are fixed-size and unpadded: Skip
    // would add their size and find the end not passed.
    const TypeTreeNode& node = StoredNode(index);
    // Comparing with the bytes left, after checking the position, avoids a sum that could wrap.
    // Whatever fails the test goes to Skip, which also does the error reporting.
    if (node.m_ByteSize >= 0 && (node.m_MetaFlags & kPaddingFlags) == 0 && position <= m_DataEnd &&
        uint64_t(node.m_ByteSize) <= m_DataEnd - position && !m_Cache.HasError())
        return position + uint64_t(node.m_ByteSize);
    return Skip(index, position);
}

uint64_t TypeTreeGuidedReader::LocateElement(uint32_t element, uint64_t dataStart)
{
    if (m_ArrayCursors.empty())
        return dataStart;
    ArrayCursor& cursor = m_ArrayCursors.back();
    // Each call takes the next element number of the innermost array, so asking for the element
    // node again moves on by one.
    const int32_t k = cursor.m_Counter++;
    const TypeTreeNode& node = StoredNode(element);
    // With data from 104 and 12-byte elements, element 3 starts at 140.
    if (IsFixedSize(node))
        return dataStart + static_cast<uint64_t>(k) * static_cast<uint64_t>(node.m_ByteSize);

    int32_t index = 0;
    uint64_t position = dataStart;
    // Going on from the cached element makes a read in order cost one Skip per element, not a walk
    // from the start each time. The cache is of no use when it lies beyond k, as it may after the
    // counter was rewound.
    if (cursor.m_CachedIndex <= k)
    {
        index = cursor.m_CachedIndex;
        position = cursor.m_CachedPosition;
    }
    for (; index < k && !m_Cache.HasError(); ++index)
        position = Skip(element, position);
    cursor.m_CachedIndex = k;
    cursor.m_CachedPosition = position;
    return position;
}

void TypeTreeGuidedReader::PushNode(uint32_t node, const char* typeName, uint64_t position)
{
    // The expected version is 1 until SetVersion, the same as a fresh tree node's, and the field
    // search starts at the first child.
    m_Nodes.push_back(NodeEntry{node, typeName, position, 1, FirstChildOf(node), position});
}

// ---------------------------------------------------------------------------
// Node operations

int TypeTreeGuidedReader::BeginTransfer(const char* name, const char* typeName, FieldConverter* converter,
                                        uint32_t options)
{
    // Cleared first, so the caller sees a converter only for a field whose type differs.
    if (converter != nullptr)
        *converter = nullptr;
    m_LastFieldWasRead = false;
    if (m_StoredTree == nullptr)
        return kFieldAbsent;

    if (m_Nodes.empty())
    {
        // The stored root is read whatever its name: a class renamed since
        // the data was written still reads its fields.
        if (std::strcmp(name, StoredFieldName(m_StoredRoot)) != 0)
            ErrorString("name != m_OldBaseType.Name ()");
        PushNode(m_StoredRoot, typeName, m_BasePosition);
        return kFieldMatches;
    }

    // Search the parent's children: from the cursor on by name, then from
    // the first child again, also accepting registered old names.
    NodeEntry& parent = m_Nodes.back();
    int64_t found = -1;
    uint64_t position = parent.m_CursorPosition;
    // Fields asked for in stored order match at the first step. Stored a, b, c but asked c, a: the
    // search for a runs off the end here, and the rescan below finds it.
    for (int64_t child = parent.m_CursorChild; child >= 0 && !m_Cache.HasError();
         child = NextSiblingOf(static_cast<uint32_t>(child)))
    {
        if (SameText(StoredFieldName(static_cast<uint32_t>(child)), name))
        {
            found = child;
            break;
        }
        position = SkipField(static_cast<uint32_t>(child), position);
    }
    if (found < 0)
    {
        // Whether old names exist for this field is asked once, so that the loop compares children
        // against the rename tables only when it can help. The look-up uses the type name the
        // caller gave for the parent, not the stored one.
        const FieldRenameTable& globalRenames = GetAllowedFieldRenames();
        const bool ownOldNames = m_Renames != nullptr && m_Renames->HasOldNames(parent.m_TypeName, name);
        const bool globalOldNames = globalRenames.HasOldNames(parent.m_TypeName, name);
        position = parent.m_Position;
        for (int64_t child = FirstChildOf(parent.m_Node); child >= 0 && !m_Cache.HasError();
             child = NextSiblingOf(static_cast<uint32_t>(child)))
        {
            const char* storedName = StoredFieldName(static_cast<uint32_t>(child));
            if (SameText(storedName, name) ||
                (ownOldNames && m_Renames->IsOldName(parent.m_TypeName, name, storedName)) ||
                (globalOldNames && globalRenames.IsOldName(parent.m_TypeName, name, storedName)))
            {
                found = child;
                break;
            }
            position = Skip(static_cast<uint32_t>(child), position);
        }
    }
    // After an error the position means nothing, so even a field that was found counts as absent.
    // Nothing has been pushed, and the caller must not call EndTransfer.
    if (found < 0 || m_Cache.HasError())
        return kFieldAbsent;

    const uint32_t foundNode = static_cast<uint32_t>(found);
    const bool inArray = StoredNode(parent.m_Node).m_IsArray != 0;
    const TypeTreeNode& foundRecord = StoredNode(foundNode);
    if (!inArray && foundRecord.m_ByteSize >= 0 && (foundRecord.m_MetaFlags & kPaddingFlags) == 0 &&
        position <= m_DataEnd && uint64_t(foundRecord.m_ByteSize) <= m_DataEnd - position)
    {
        // The next field asked for is most likely the next one stored: the
        // search resumes there. A field asked for again is found by the
        // rescan from the first child.
        parent.m_CursorChild = NextSiblingOf(foundNode);
        parent.m_CursorPosition = position + uint64_t(foundRecord.m_ByteSize);
    }
    else
    {
        // The end of a variable or padded field is not known yet, so the cursor waits at its start
        // and a later search skips it only if needed. In an array it waits on the element node, so
        // that each request hands LocateElement the start of the data again.
        parent.m_CursorChild = found;
        parent.m_CursorPosition = position;
    }
    // Inside an array, every child but "size" is the element node: the body
    // asks for it once per element.
    if (inArray && foundNode != parent.m_Node + 1)
        position = LocateElement(foundNode, position);
    // The push may move the stack, so parent must not be used after it.
    PushNode(foundNode, typeName, position);

    const TypeTreeNode& stored = foundRecord;
    const char* storedType = m_Plan->GetNode(foundNode).m_TypeName;
    // With kAcceptAnyStoredType the type is not compared, and a caller that cares has to do it, as
    // BeginElementBlock does.
    if ((options & kAcceptAnyStoredType) != 0 || SameText(storedType, typeName))
        return IsFixedSize(stored) ? kFieldMatchesAsBlock : kFieldMatches;
    // The converter can still be null if none is known for this pair of types. The node is open
    // either way and needs its EndTransfer.
    if (converter != nullptr)
        *converter = FindFieldConverter(storedType, typeName);
    return kFieldConverted;
}

void TypeTreeGuidedReader::EndTransfer()
{
    if (!m_Nodes.empty())
        m_Nodes.pop_back();
    m_LastFieldWasRead = true;
}

bool TypeTreeGuidedReader::BeginArray(const char* name, const char* typeName, int32_t& size)
{
    // On false nothing is left open, so EndArray must not be called. On true the array node stays
    // open for the elements.
    if (BeginTransfer(name, typeName, nullptr, 0) == kFieldAbsent)
        return false;
    FieldConverter converter = nullptr;
    const int match = BeginTransfer("size", "int", &converter, 0);
    // kFieldConverted is not above kFieldAbsent, so this branch takes just the two matching
    // results. If the size is absent, size keeps the caller's value, which should therefore be set
    // beforehand.
    if (match > kFieldAbsent)
    {
        ReadPrimitive(size);
        EndTransfer();
    }
    else if (match == kFieldConverted)
    {
        if (converter != nullptr)
            converter(&size, *this);
        EndTransfer();
    }
    // Pushed only after the size is read, so the counter starts at the first element. The position
    // is a placeholder until an index is cached.
    m_ArrayCursors.push_back(ArrayCursor{0, UINT64_MAX, kNoCachedElement});
    return true;
}

void TypeTreeGuidedReader::EndArray()
{
    // The cursor goes together with its array, which makes the enclosing array's cursor the
    // innermost one again.
    if (!m_ArrayCursors.empty())
        m_ArrayCursors.pop_back();
    EndTransfer();
}

// On true the element node stays open: the caller moves it with SetBlockElement and closes it once
// with EndTransfer. On false nothing is open, and elements are asked for singly.
bool TypeTreeGuidedReader::BeginElementBlock(const char* typeName, uint64_t& start, uint64_t& stride)
{
    const int match = BeginTransfer("data", typeName, nullptr, kAcceptAnyStoredType);
    if (match == kFieldAbsent)
        return false;
    const TypeTreeIterator element = GetCurrentStoredNode();
    // BeginTransfer accepted any stored type here, so the names are compared again: elements of
    // another type need converting and cannot be read as a block.
    if (match == kFieldMatchesAsBlock && SameText(m_Plan->GetNode(element.GetIndex()).m_TypeName, typeName))
    {
        start = GetCurrentNodePosition();
        stride = static_cast<uint64_t>(element.GetNode().m_ByteSize);
        // Finding the element already advanced the counter to 1; it goes back to 0 because no
        // element has been read yet.
        if (!m_ArrayCursors.empty())
            m_ArrayCursors.back().m_Counter = 0;
        return true;
    }
    // One by one, from element 0 again (its position stays cached).
    m_Nodes.pop_back();
    if (!m_ArrayCursors.empty())
        m_ArrayCursors.back().m_Counter = 0;
    return false;
}

void TypeTreeGuidedReader::SetBlockElement(size_t index, uint64_t start, uint64_t stride)
{
    // Reuses the one open entry, which saves a search, push and pop per element. With a start of
    // 100 and a stride of 12, index 2 moves it to 124, and its field search begins afresh there.
    NodeEntry& entry = m_Nodes.back();
    entry.m_Position = start + static_cast<uint64_t>(index) * stride;
    entry.m_CursorChild = FirstChildOf(entry.m_Node);
    entry.m_CursorPosition = entry.m_Position;
    if (!m_ArrayCursors.empty())
        ++m_ArrayCursors.back().m_Counter;
}

// ---------------------------------------------------------------------------
// Versions

void TypeTreeGuidedReader::SetVersion(int version)
{
    // Applies to the innermost open node, so it must come after that node's BeginTransfer and
    // before the version queries, which answer false when nothing is open.
    if (!m_Nodes.empty())
        m_Nodes.back().m_ExpectedVersion = version;
}

bool TypeTreeGuidedReader::StoredVersionIsExpected() const
{
    return !m_Nodes.empty() && StoredNode(m_Nodes.back().m_Node).m_Version == m_Nodes.back().m_ExpectedVersion;
}

bool TypeTreeGuidedReader::IsVersion(int version) const
{
    return !m_Nodes.empty() && StoredNode(m_Nodes.back().m_Node).m_Version == version;
}

bool TypeTreeGuidedReader::IsStoredVersionAtMost(int version) const
{
    return !m_Nodes.empty() && StoredNode(m_Nodes.back().m_Node).m_Version <= version;
}

void TypeTreeGuidedReader::SetCurrentTypeName(const char* typeName)
{
    // This name is what the rename look-up uses for the node's children, so changing it changes
    // which old field names are accepted.
    if (!m_Nodes.empty())
        m_Nodes.back().m_TypeName = typeName;
}

// ---------------------------------------------------------------------------
// Typeless data

void TypeTreeGuidedReader::TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags)
{
    int32_t count = 0;
    // An absent field leaves byteSize untouched and turns the matching TransferTypelessData call
    // into a no-op.
    m_TypelessDataPending = BeginArray(name, "TypelessData", count);
    if (!m_TypelessDataPending)
        return;
    // A count the cache rejects becomes 0, so the caller does not size a buffer by it.
    byteSize = m_Cache.CheckReadCount(count, 1) ? static_cast<uint32_t>(count) : 0;
    EndArray();
}

void TypeTreeGuidedReader::TransferTypelessData(uint32_t byteSize, void* data, uint32_t metaFlags)
{
    if (!m_TypelessDataPending)
        return;
    m_TypelessDataPending = false;
    // The array node is closed by now and no stored position is used, so this call has to follow
    // TransferTypeless directly. Without a destination the bytes are still passed over.
    if (data != nullptr)
        m_Cache.ReadDirect(data, byteSize);
    else
        m_Cache.Skip(byteSize);
}
} // namespace Nuvra
