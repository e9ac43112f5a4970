#pragma once
// The zero fill of enemy names typed into the console's name panel: the
// number before the variant marker becomes three digits, so a typed 7
// names enemy 007 and 12v2 names 012v2.
//
//   FillEnemyName("12v2", EnemyNameFill::kMarkerOrUnderscore);   // "012v2"
//   FillEnemyName("5v1", EnemyNameFill::kShort);                 // "005v1"

#include <string>

namespace Game
{
enum class EnemyNameFill
{
    // The marker is the first 'v', else the first '_'; the name is filled
    // to three digits before it (to width 3 when the marker stands first
    // or is missing).
    kMarkerOrUnderscore,
    // Width 5 when the first 'v' stands after the first character, else 3.
    kShort,
};

// The name filled on the left with '0'; a name already that wide or wider
// is kept as it is.
std::string FillEnemyName(const std::string& name, EnemyNameFill rule);
} // namespace Game
