#include "Runtime/Player/MatrixStack.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace Nuvra
{
MatrixStack::MatrixStack()
{
    for (Matrix4x4f& matrix : m_Matrices)
        matrix.SetIdentity();
}

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMatrixStackDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    // The new top takes the pushed matrix too, so reading it before the
    // next pop gives a matrix that was set, never stale data.
    m_Matrices[m_Depth] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

MatrixStack& GetWorldMatrixStack()
{
    static MatrixStack s_Stack;
    return s_Stack;
}

MatrixStack& GetViewMatrixStack()
{
    static MatrixStack s_Stack;
    return s_Stack;
}

MatrixStack& GetProjectionMatrixStack()
{
    static MatrixStack s_Stack;
    return s_Stack;
}
} // namespace Nuvra
