#pragma once
// Two specialised layout entries. The group of a layouted scroll area
// measures its children as a column but asks for little room itself (its
// content scrolls), remembers the room the children really need (the scroll
// area's content rectangle) and makes room for the scrollbars. The entry of
// a control whose style wraps text asks the style for its height once its
// width is placed.
//
//   GUILayoutScrollContainer* area = Vorpex::New<GUILayoutScrollContainer>();
//   area->horizontalScrollbar = skin->get_horizontalScrollbar();
//   ... after the passes: Rect(0, 0, area->clientWidth, area->clientHeight)
//
// Main thread only.

#include "ScriptingAPI/GUI/GUILayoutEntries.h"

namespace NuvraEngine
{
class GUIContent;

class GUILayoutScrollContainer : public GUILayoutContainer
{
    VORPEX_CLASS(GUILayoutScrollContainer, GUILayoutContainer)

    void ManagedConstructor() override;

    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;

    float calcMinWidth;
    float calcMaxWidth;
    float calcMinHeight;
    float calcMaxHeight;
    float clientWidth;
    float clientHeight;
    bool allowHorizontalScroll;
    bool allowVerticalScroll;
    bool needsHorizontalScrollbar;
    bool needsVerticalScrollbar;
    GUIStyle* horizontalScrollbar;
    GUIStyle* verticalScrollbar;

private:
    // The width a vertical scrollbar takes, the height a horizontal one takes.
    float VerticalScrollbarRoom();
    float HorizontalScrollbarRoom();
};
VORPEX_MANAGED_NAME(GUILayoutScrollContainer, "NuvraEngine.GUILayoutScrollContainer")

class GUILayoutWrapItem : public GUILayoutItem
{
    VORPEX_CLASS(GUILayoutWrapItem, GUILayoutItem)

    static GUILayoutWrapItem* New(GUIStyle* style, GUIContent* content, GUILayoutHints* options);

    void CalcWidth() override;
    void CalcHeight() override;

    GUIContent* m_Content;
    float m_ForcedMinHeight;
    float m_ForcedMaxHeight;
};
VORPEX_MANAGED_NAME(GUILayoutWrapItem, "NuvraEngine.GUILayoutWrapItem")

} // namespace NuvraEngine
