#include "Platform/NetPeer/StringCompressor.h"

#include <algorithm>
#include <array>
#include <queue>
#include <tuple>
#include <vector>

namespace Nuvra::Net
{
namespace
{
// Relative frequencies of byte values in the texts the layer sends (names,
// function names, short messages): lower-case letters and the space first,
// then capitals, digits and punctuation; every other byte keeps weight 1 so
// that any text can be coded.
std::array<uint32_t, 256> TextFrequencies()
{
    std::array<uint32_t, 256> weights;
    weights.fill(1);
    const char* letters = "etaoinshrdlcumwfgypbvkjxqz";
    for (int i = 0; letters[i] != 0; ++i)
    {
        weights[static_cast<uint8_t>(letters[i])] = 2000 - 70 * i;
        weights[static_cast<uint8_t>(letters[i] - 'a' + 'A')] = 400 - 14 * i;
    }
    weights[' '] = 2200;
    weights['_'] = 300;
    for (char c = '0'; c <= '9'; ++c)
        weights[static_cast<uint8_t>(c)] = 250;
    for (char c : std::string_view(".,:;-/'\"!?()[]=+*&%#@<>"))
        weights[static_cast<uint8_t>(c)] = 60;
    return weights;
}

struct Code
{
    uint32_t bits = 0;   // the code, read from its highest used bit down
    uint8_t length = 0;
};

struct Node
{
    int left = -1;
    int right = -1;
    int symbol = -1;
};

class HuffmanTable
{
public:
    HuffmanTable()
    {
        const std::array<uint32_t, 256> weights = TextFrequencies();
        // (weight, order, node): the order makes the tree the same on every
        // build whatever the queue's tie-breaking.
        using Entry = std::tuple<uint64_t, int, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        for (int symbol = 0; symbol < 256; ++symbol)
        {
            m_Nodes.push_back(Node{-1, -1, symbol});
            queue.emplace(weights[symbol], symbol, symbol);
        }
        int order = 256;
        while (queue.size() > 1)
        {
            const auto [weightA, orderA, nodeA] = queue.top();
            queue.pop();
            const auto [weightB, orderB, nodeB] = queue.top();
            queue.pop();
            m_Nodes.push_back(Node{nodeA, nodeB, -1});
            queue.emplace(weightA + weightB, order++, static_cast<int>(m_Nodes.size() - 1));
        }
        m_Root = std::get<2>(queue.top());
        AssignCodes(m_Root, 0, 0);
    }

    const Code& CodeOf(uint8_t symbol) const { return m_Codes[symbol]; }

    // The next symbol, or -1 when the bits run out.
    int Decode(BitStream& input) const
    {
        int node = m_Root;
        while (m_Nodes[node].symbol < 0)
        {
            bool bit;
            if (!input.Read(bit))
                return -1;
            node = bit ? m_Nodes[node].right : m_Nodes[node].left;
        }
        return m_Nodes[node].symbol;
    }

private:
    void AssignCodes(int node, uint32_t bits, uint8_t length)
    {
        if (m_Nodes[node].symbol >= 0)
        {
            m_Codes[m_Nodes[node].symbol] = Code{bits, length};
            return;
        }
        AssignCodes(m_Nodes[node].left, bits << 1, static_cast<uint8_t>(length + 1));
        AssignCodes(m_Nodes[node].right, (bits << 1) | 1, static_cast<uint8_t>(length + 1));
    }

    std::vector<Node> m_Nodes;
    std::array<Code, 256> m_Codes{};
    int m_Root = 0;
};

const HuffmanTable& Table()
{
    static const HuffmanTable table;
    return table;
}
} // namespace

void EncodeString(std::string_view text, uint32_t maxCharacters, BitStream& output)
{
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(text.size(), maxCharacters));
    output.Write(count);
    const HuffmanTable& table = Table();
    for (uint32_t i = 0; i < count; ++i)
    {
        // Codes go out from their first bit on, as the decoder walks the tree.
        const Code& code = table.CodeOf(static_cast<uint8_t>(text[i]));
        const uint32_t aligned = code.bits << (32 - code.length);
        const uint8_t bytes[4] = {static_cast<uint8_t>(aligned >> 24), static_cast<uint8_t>(aligned >> 16),
                                  static_cast<uint8_t>(aligned >> 8), static_cast<uint8_t>(aligned)};
        output.WriteBits(bytes, code.length, false);
    }
}

bool DecodeString(std::string& text, uint32_t maxCharacters, BitStream& input)
{
    const uint32_t start = input.GetReadOffset();
    uint32_t count = 0;
    if (!input.Read(count))
        return false;
    // Every character takes at least one bit: a count the stream cannot hold
    // is refused before the text is sized from it.
    if (count > maxCharacters || count > input.GetNumberOfUnreadBits())
    {
        input.SetReadOffset(start);
        return false;
    }
    std::string decoded;
    decoded.reserve(count);
    const HuffmanTable& table = Table();
    for (uint32_t i = 0; i < count; ++i)
    {
        const int symbol = table.Decode(input);
        if (symbol < 0)
        {
            input.SetReadOffset(start);
            return false;
        }
        decoded.push_back(static_cast<char>(symbol));
    }
    text = std::move(decoded);
    return true;
}
} // namespace Nuvra::Net
