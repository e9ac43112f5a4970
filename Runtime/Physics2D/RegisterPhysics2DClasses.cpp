/*
 * Hands the registry the registration function of five 2D physics classes, together with the hooks
 * some of them need. The overload without arguments does the same on the registry from
 * GetClassRegistry.
 */
#include "Runtime/Physics2D/RegisterPhysics2DClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace Nuvra
{
void RegisterPhysics2DClasses(ClassRegistry& registry)
{
    // The third argument is the initialise hook and the last the clean-up hook; null means the
    // class has none. Only the settings class passes a clean-up hook, which pairs with the 2D
    // state its initialise hook creates.
    registry.SetClassRegistrationCallback(Physics2DSettings::kClassID, &Physics2DSettings::RegisterClass,
                                          &Physics2DSettings::InitializeClass, nullptr,
                                          &Physics2DSettings::CleanupClass);
    registry.SetClassRegistrationCallback(PhysicsMaterial2D::kClassID, &PhysicsMaterial2D::RegisterClass, nullptr,
                                          nullptr, nullptr);
    registry.SetClassRegistrationCallback(Collider2D::kClassID, &Collider2D::RegisterClass,
                                          &Collider2D::InitializeClass, nullptr, nullptr);
    registry.SetClassRegistrationCallback(BoxCollider2D::kClassID, &BoxCollider2D::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(Rigidbody2D::kClassID, &Rigidbody2D::RegisterClass,
                                          &Rigidbody2D::InitializeClass, nullptr, nullptr);
}

void RegisterPhysics2DClasses()
{
    RegisterPhysics2DClasses(GetClassRegistry());
}
} // namespace Nuvra
