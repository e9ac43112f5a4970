#pragma once
// BoxCollider2D: an axis-aligned box of a given size and offset in the
// collider's local space, one polygon fixture on its body.
//
//   box->SetSize(Vector2f(2, 1));   // each side at least 1e-4; rebuilt when it moves by more than 1e-5

#include "Runtime/Physics2D/Collider2D.h"

namespace Nuvra
{
class BoxCollider2D : public Collider2D
{
    NUVRA_DECLARE_OBJECT_CLASS(BoxCollider2D, Collider2D)
public:
    static constexpr float kMinSize = 1e-4f;

    BoxCollider2D(MemLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void ResetToDefaults() override;
    void CreateFixtures(const Rigidbody2D* ignoreBody) override;

    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }

protected:
    ~BoxCollider2D() override = default;

private:
    Vector2f m_Size;
};
} // namespace Nuvra
