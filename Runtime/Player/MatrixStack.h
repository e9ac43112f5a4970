#pragma once
// MatrixStack: a fixed-depth stack of matrices that saves and restores the
// device's transforms around immediate-mode drawing. The engine keeps one
// each for the world, view and projection matrices.
//
//   GetWorldMatrixStack().Reset();
//   GetWorldMatrixStack().Push(device.GetWorldMatrix());   // GL.PushMatrix
//   GetWorldMatrixStack().Pop();                           // GL.PopMatrix
//   device.SetWorldMatrix(GetWorldMatrixStack().GetMatrix());
//
// Overflow and underflow are logged and otherwise ignored. Main thread only.

#include "Runtime/Core/Math/Matrix4x4.h"

#include <cstdint>

namespace Nuvra
{
constexpr int32_t kMatrixStackDepth = 16;

class MatrixStack
{
public:
    MatrixStack();
    // Depth 1 with the identity on top.
    void Reset();
    void Push(const Matrix4x4f& matrix);
    void Pop();
    // The top entry.
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int32_t GetDepth() const { return m_Depth; }

private:
    // Every entry holds a matrix from construction on: the top right after
    // a push is an entry no push has written yet.
    Matrix4x4f m_Matrices[kMatrixStackDepth];
    int32_t m_Depth = 1;
};

MatrixStack& GetWorldMatrixStack();
MatrixStack& GetViewMatrixStack();
MatrixStack& GetProjectionMatrixStack();
} // namespace Nuvra
