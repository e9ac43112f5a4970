// The JSON text of a node, object or array: no white space anywhere. The
// walk keeps its own stack of open containers, so nesting depth is bounded
// by memory, not by the machine stack.
//
// Strings are escaped where the stored text would otherwise break: a
// double quote as \u0022, a backslash as \u005C and control characters as
// \u00XX, the one escape form the parser decodes. Any other string is
// written exactly as it is.

#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonLog.h"
#include "Game/World/Json/JsonNumbers.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"

#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/ManagedString.h"

#include <string>

namespace Game
{
namespace
{
void AppendText(const System::String* text, std::u16string& out)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out.push_back(u'"');
    if (text != nullptr)
    {
        const char16_t* chars = text->GetChars();
        const int32_t length = text->GetLength();
        // Runs without anything to escape go in whole.
        int32_t runStart = 0;
        for (int32_t i = 0; i < length; ++i)
        {
            const char16_t c = chars[i];
            if (c != u'"' && c != u'\\' && c >= 0x20)
                continue;
            out.append(chars + runStart, static_cast<size_t>(i - runStart));
            out += u"\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
            runStart = i + 1;
        }
        out.append(chars + runStart, static_cast<size_t>(length - runStart));
    }
    out.push_back(u'"');
}

// Code units of output buffer kept between calls (2 MB).
constexpr size_t kKeptBufferUnits = 1u << 20;

// An open container: the node being written and the next member or element.
struct OpenContainer
{
    JsonValueNode* m_Node;
    int32_t m_Next;
};

// Writes a value; a container is opened (its bracket written) and pushed.
void WriteValue(JsonValueNode* node, std::u16string& out, Nuvra::Vorpex::GCVector<OpenContainer>& open)
{
    switch (node->kind)
    {
    case JsonNodeKind::Text:
        AppendText(node->text, out);
        return;
    case JsonNodeKind::Number:
        AppendJsonNumber(node->number, out);
        return;
    case JsonNodeKind::Object:
        if (node->objectNode == nullptr)
            RaiseJsonNullReference();
        out.push_back(u'{');
        open.push_back({node, 0});
        return;
    case JsonNodeKind::Array:
        if (node->arrayNode == nullptr)
            RaiseJsonNullReference();
        out.push_back(u'[');
        open.push_back({node, 0});
        return;
    case JsonNodeKind::Bool:
        out += node->flag ? u"true" : u"false";
        return;
    case JsonNodeKind::Null:
    default:
        out += u"null";
        return;
    }
}

System::String* WriteDocument(JsonValueNode* root)
{
    // The text is built in a buffer kept between calls: a save writes
    // documents of similar size again and again, and regrowing a fresh
    // buffer (touching new pages each time) would cost more than writing.
    thread_local std::u16string t_Out;
    std::u16string& out = t_Out;
    out.clear();
    Nuvra::Vorpex::GCVector<OpenContainer> open;
    WriteValue(root, out, open);
    while (!open.empty())
    {
        OpenContainer& top = open.back();
        const bool isObject = top.m_Node->kind == JsonNodeKind::Object;
        const int32_t count =
            isObject ? top.m_Node->objectNode->get_Count() : top.m_Node->arrayNode->get_Length();
        if (top.m_Next == count)
        {
            out.push_back(isObject ? u'}' : u']');
            open.pop_back();
            continue;
        }
        const int32_t at = top.m_Next++;
        if (at > 0)
            out.push_back(u',');
        JsonValueNode* value;
        if (isObject)
        {
            AppendText(top.m_Node->objectNode->GetKeyAt(at), out);
            out.push_back(u':');
            value = top.m_Node->objectNode->GetValueAt(at);
        }
        else
        {
            value = top.m_Node->arrayNode->get_Item(at);
        }
        // May push: `top` is not used after this call.
        WriteValue(value, out, open);
    }
    System::String* text = Nuvra::Vorpex::NewStringFromUtf16(out.data(), out.size());
    // An unusually large document does not keep its buffer.
    if (out.capacity() > kKeptBufferUnits)
        std::u16string().swap(out);
    return text;
}
} // namespace

System::String* JsonValueNode::ToString()
{
    return WriteDocument(this);
}

System::String* JsonObjectNode::ToString()
{
    return WriteDocument(JsonValueNode::FromObject(this));
}

System::String* JsonArrayNode::ToString()
{
    return WriteDocument(JsonValueNode::FromArray(this));
}
} // namespace Game
