// The matrix stack's depth limits and what its top answers.

#include "Runtime/Player/MatrixStack.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// A different x for each matrix shows which push a later top came from.
Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 3) = x;
    return matrix;
}

Matrix4x4f Identity()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Exact comparison is right here, as the stack only stores matrices and calculates nothing.
    for (int i = 0; i < 16; ++i)
    {
        if (a.m_Data[i] != b.m_Data[i])
            return false;
    }
    return true;
}

std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

TEST(MatrixStack, FifteenPushesFitAndTheSixteenthIsRefused)
{
    MatrixStack stack;
    stack.Reset();
    LogCapture log;
    for (int i = 1; i <= 15; ++i)
        stack.Push(Translation(static_cast<float>(i)));
    EXPECT_TRUE(log.Entries().empty());
    // The refused push logs one error and leaves the depth at the limit, so the stack stays
    // usable.
    stack.Push(Translation(99.0f));
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Matrix stack full depth reached"});
    EXPECT_EQ(log.Entries().at(0).m_Mode & 0x1u, 0x1u);
    EXPECT_EQ(stack.GetDepth(), kMatrixStackDepth);
}

TEST(MatrixStack, PopAfterResetIsRefusedAndTheTopStaysTheIdentity)
{
    MatrixStack stack;
    // The push before the reset shows that Reset discards old content: the top must be the
    // identity and not x = 5.
    stack.Push(Translation(5.0f));
    stack.Reset();
    LogCapture log;
    stack.Pop();
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Matrix stack empty"});
    EXPECT_TRUE(SameMatrix(stack.GetMatrix(), Identity()));
}

TEST(MatrixStack, PopsGiveBackThePushedMatricesInOrder)
{
    MatrixStack stack;
    stack.Reset();
    stack.Push(Translation(1.0f));
    // Regression: the top right after a push was an entry nothing had written.
    EXPECT_TRUE(SameMatrix(stack.GetMatrix(), Translation(1.0f)));
    stack.Push(Translation(2.0f));
    // A pop gives back the matrix pushed last, not the one beneath it. After pushing 1 and 2 the
    // top is 2, the first pop still shows 2, and the second shows 1. Callers may thus change the
    // top after a push and return to the pushed matrix with a pop.
    stack.Pop();
    EXPECT_TRUE(SameMatrix(stack.GetMatrix(), Translation(2.0f)));
    stack.Pop();
    EXPECT_TRUE(SameMatrix(stack.GetMatrix(), Translation(1.0f)));
}
} // namespace
} // namespace Nuvra::Testing
