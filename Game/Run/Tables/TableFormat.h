#pragma once
// The texts that shape the run's table assets: how lines break, which lines
// are comments, how sections are headed and labelled, and the one further
// field separator the row readers accept. Content under Content/Game is
// written against these; change them together.
//
//   // a comment line
//   #D1
//   tier0 40 5 3 1
//   tier1,60 5 3 1      (the alias separates fields in row reads)

namespace Game::TableFormat
{
// Lines are cut at either text, the first tried first at each position, so
// both Windows and Unix line ends split as one break.
inline constexpr const char* kLineBreakA = "\r\n";
inline constexpr const char* kLineBreakB = "\n";
inline constexpr const char* kCommentPrefix = "//";
inline constexpr const char* kSectionPrefix = "#";
// The row readers read this character as a space.
inline constexpr char kSeparatorAlias = ',';
// A difficulty section's label: this text and the difficulty's digits.
inline constexpr const char* kDifficultyLabelPrefix = "D";

// Sections under fixed labels (none starts with the difficulty prefix, so
// a prefix test never mistakes one for the other).
inline constexpr const char* kSpareSection = "Spare";
inline constexpr const char* kUpgradeSlotSection = "UpgradeSlot";
inline constexpr const char* kScreenSectionA = "ScreenA";
inline constexpr const char* kScreenSectionB = "ScreenB";
inline constexpr const char* kScreenSectionC = "ScreenC";
inline constexpr const char* kCharacterSectionA = "CharacterA";
inline constexpr const char* kCharacterSectionB = "CharacterB";
inline constexpr const char* kPriceSectionA = "PriceA";
inline constexpr const char* kPriceSectionB = "PriceB";
// The shop stock's sections: the size weights, the slot tables (B for
// character 3) and the special tables.
inline constexpr const char* kShopStockSizeSection = "StockSize";
inline constexpr const char* kShopSlotSection0 = "Slot0";
inline constexpr const char* kShopSlotSection1 = "Slot1";
inline constexpr const char* kShopSlotSection2 = "Slot2";
inline constexpr const char* kShopSlotSection0B = "Slot0B";
inline constexpr const char* kShopSlotSection1B = "Slot1B";
inline constexpr const char* kShopSlotSection2B = "Slot2B";
inline constexpr const char* kShopSpecialSection = "Special";
inline constexpr const char* kShopSpecialSectionB = "SpecialB";
inline constexpr const char* kShopFixedSection = "Fixed";
} // namespace Game::TableFormat
