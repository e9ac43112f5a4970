// The field lists of the serialized math types: names, types and order as
// they are stored, run through a small recording transfer function.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

using namespace Nuvra;

namespace
{
// Records every field it is handed ("name:type=value") and, when given
// replacement values, writes them back in order as a reading backend would.
class RecordingTransfer
{
public:
    // The incoming value is recorded before it is replaced, so m_Fields shows what the object held
    // and the object ends up with what was "read". One call thus checks both directions.
    template <class T> void Transfer(T& value, const char* name)
    {
        std::string entry = std::string(name) + ":" + TypeName<T>() + "=";
        // std::to_string would print a float as "1.000000"; FormatFloat gives the short "1" that
        // the expected lists use.
        if constexpr (std::is_same_v<T, float>)
            entry += FormatFloat(value);
        else
            entry += std::to_string(value);
        m_Fields.push_back(entry);
        // Fields beyond the end of the replacements keep their values, so an empty list makes the
        // pass a pure write.
        if (m_Next < m_Replacements.size())
            value = static_cast<T>(m_Replacements[m_Next++]);
    }

    // The version goes into the same list as the fields, so its place before or after them is
    // checked too. It uses up no replacement.
    void SetVersion(int version) { m_Fields.push_back("version=" + std::to_string(version)); }

    std::vector<std::string> m_Fields;
    // A double holds every 32-bit word and every float exactly, so one list serves both field
    // types.
    std::vector<double> m_Replacements;

private:
    template <class T> static const char* TypeName()
    {
        // A math type that hands over a field of another type stops the build here instead of
        // being recorded under a wrong type name.
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, uint32_t>,
                      "math types store floats and words");
        return std::is_same_v<T, float> ? "float" : "unsigned int";
    }

    static std::string FormatFloat(float value)
    {
        char text[32];
        // %g keeps six significant digits, enough for the small values used in these tests, and
        // its output fits easily into 32 characters.
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }

    // Nothing resets this index, so each pass needs its own recorder.
    size_t m_Next = 0;
};

using Fields = std::vector<std::string>;
} // namespace

TEST(MathTransfer, VectorQuaternionAndColourFieldLists)
{
    // The names are spelled out as literals so that a change to a constant fails here.
    EXPECT_STREQ("Vector2f", Vector2f::kTypeName);
    EXPECT_STREQ("Vector3f", Vector3f::kTypeName);
    EXPECT_STREQ("Vector4f", Vector4f::kTypeName);
    EXPECT_STREQ("Quaternionf", Quaternionf::kTypeName);
    EXPECT_STREQ("ColorRGBA", ColorRGBA::kTypeName);

    {
        Vector2f v(1, 2);
        RecordingTransfer t;
        v.Transfer(t);
        EXPECT_EQ((Fields{"x:float=1", "y:float=2"}), t.m_Fields);
    }
    {
        Vector3f v(1, 2, 3);
        RecordingTransfer t;
        t.m_Replacements = {4, 5, 6};
        v.Transfer(t);
        // The list still shows the old 1, 2, 3, while the vector now holds the replacements.
        EXPECT_EQ((Fields{"x:float=1", "y:float=2", "z:float=3"}), t.m_Fields);
        EXPECT_EQ(Vector3f(4, 5, 6), v);
    }
    {
        Vector4f v(1, 2, 3, 4);
        RecordingTransfer t;
        v.Transfer(t);
        EXPECT_EQ((Fields{"x:float=1", "y:float=2", "z:float=3", "w:float=4"}), t.m_Fields);
    }
    {
        // These fractions are exact in binary and print in full. The quaternion is not of unit
        // length, so normalizing it during transfer would change the recorded values.
        Quaternionf q(0.5f, 0.25f, 0.125f, 2);
        RecordingTransfer t;
        q.Transfer(t);
        EXPECT_EQ((Fields{"x:float=0.5", "y:float=0.25", "z:float=0.125", "w:float=2"}), t.m_Fields);
    }
    {
        ColorRGBA c(0.5f, 0.25f, 1, 0);
        RecordingTransfer t;
        c.Transfer(t);
        EXPECT_EQ((Fields{"r:float=0.5", "g:float=0.25", "b:float=1", "a:float=0"}), t.m_Fields);
    }
}

TEST(MathTransfer, PackedColourIsOneWordWithRedInTheLowByte)
{
    // The packed colour shares its type name with the float colour; the version entry and the
    // single word field tell the two apart.
    EXPECT_STREQ("ColorRGBA", ColorRGBA32::kTypeName);
    ColorRGBA32 c(0x11, 0x22, 0x33, 0x44);
    RecordingTransfer t;
    // The four bytes all differ, so a swapped channel cannot go unnoticed. The lowest byte, 0xD0,
    // must arrive in red.
    t.m_Replacements = {double(0xA0B0C0D0u)};
    c.Transfer(t);
    EXPECT_EQ((Fields{"version=2", "rgba:unsigned int=" + std::to_string(0x44332211u)}), t.m_Fields);
    // A read word lands red first.
    EXPECT_EQ(0xD0, c.r);
    EXPECT_EQ(0xC0, c.g);
    EXPECT_EQ(0xB0, c.b);
    EXPECT_EQ(0xA0, c.a);
}

TEST(MathTransfer, MatrixIsStoredRowByRow)
{
    EXPECT_STREQ("Matrix4x4f", Matrix4x4f::kTypeName);
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = float(i); // element (r, c) holds 4c + r
    RecordingTransfer t;
    // Replacements follow the order of the visits: the second field, e01, receives 101 and the
    // fifth, e10, receives 104.
    for (int i = 0; i < 16; ++i)
        t.m_Replacements.push_back(100 + i);
    m.Transfer(t);

    // Values step by 4 along a row because memory holds columns one after another, while the
    // stored order runs along rows.
    const Fields expected = {"e00:float=0", "e01:float=4", "e02:float=8",  "e03:float=12",
                             "e10:float=1", "e11:float=5", "e12:float=9",  "e13:float=13",
                             "e20:float=2", "e21:float=6", "e22:float=10", "e23:float=14",
                             "e30:float=3", "e31:float=7", "e32:float=11", "e33:float=15"};
    EXPECT_EQ(expected, t.m_Fields);
    // The values read land in the same elements they were written from.
    EXPECT_EQ(101.0f, m.Get(0, 1));
    EXPECT_EQ(104.0f, m.Get(1, 0));
    EXPECT_EQ(115.0f, m.Get(3, 3));
}

TEST(MathTransfer, SphericalHarmonicsCoefficientNames)
{
    EXPECT_STREQ("SphericalHarmonicsL2", SphericalHarmonicsL2::kTypeName);
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < 27; ++i)
        sh.m_Coefficients[i] = float(i);
    RecordingTransfer t;
    sh.Transfer(t);
    // Stops the test if the count is wrong, since the lines below index up to 26.
    ASSERT_EQ(27u, t.m_Fields.size());
    EXPECT_EQ("sh[ 0]:float=0", t.m_Fields[0]);
    EXPECT_EQ("sh[ 9]:float=9", t.m_Fields[9]);
    EXPECT_EQ("sh[26]:float=26", t.m_Fields[26]);
    // "sh[ 0]" to "sh[ 9]" pad the index to two characters.
    for (int i = 0; i < 27; ++i)
    {
        const std::string index = (i < 10 ? " " : "") + std::to_string(i);
        EXPECT_EQ("sh[" + index + "]:float=" + std::to_string(i), t.m_Fields[i]);
    }
}
