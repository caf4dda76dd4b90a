#pragma once
// What the prompt tells assistive technology, without windows: its children (the three labels and
// the Cancel button), their names, roles and states, where they are and which of them a point
// hits, and which labels a change of texts renamed. The accessible object over the window
// (PinviewAccessible.h) answers from these rules.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PinviewDrawing.h"

namespace pinview {

// Child ids of the prompt's client object; 0 is the client itself.
constexpr long kChildSelf = 0;
constexpr long kChildPrompt = 1;
constexpr long kChildMark = 2;
constexpr long kChildStatus = 3;
constexpr long kChildCancel = 4;
constexpr long kAccessibleChildCount = 4;

// Roles and state bits as the accessibility interface numbers them.
constexpr long kRoleStaticText = 0x29;
constexpr long kRolePushButton = 0x2B;
constexpr std::uint32_t kStateUnavailable = 0x1;
constexpr std::uint32_t kStateFocused = 0x4;
constexpr std::uint32_t kStateReadOnly = 0x40;
constexpr std::uint32_t kStateFocusable = 0x100000;

// Navigation directions of the interface.
constexpr long kNavigateNext = 5;
constexpr long kNavigatePrevious = 6;
constexpr long kNavigateFirstChild = 7;
constexpr long kNavigateLastChild = 8;

// The label texts in child order (prompt, mark, status), as stored: markup already removed.
using TLabelTexts = std::array<std::string, 3>;

// What the prompt shows at one moment, in client coordinates.
struct TPromptView {
    TLabelTexts Texts;
    std::array<TRectI, 3> LabelRects;
    std::string Caption;  // the Cancel button's caption, with its underline prefix
    TRectI Client;
    TRectI Button;
    bool ButtonEnabled = true;
    bool ButtonFocused = false;
};

bool IsAccessibleChild(long child);

// A text as the labels and the button draw it: an ampersand underlines the next character and is
// not shown itself; a doubled one shows one ampersand; one at the very end is shown.
std::string DrawnText(const std::string& text);

// Name of a child: the text exactly as drawn (the mark label's is its marks). Empty for the client.
std::string AccessibleName(const TPromptView& view, long child);
long AccessibleRole(long child);
std::uint32_t AccessibleState(const TPromptView& view, long child);

// Where a child shows, clipped to the client area (a label may reach below the window); none when
// nothing of it is inside.
std::optional<TRectI> AccessibleBounds(const TPromptView& view, long child);

// The child a point in client coordinates hits, topmost first: the button, then the labels in the
// reverse of their painting order (mark, status, prompt); the client itself elsewhere inside; none
// outside the client area.
std::optional<long> ChildAtPoint(const TPromptView& view, std::int32_t x, std::int32_t y);

// Navigation among the children; none for what leaves them (the caller asks the window's own
// object then) or ends at their first or last.
struct TNavigation {
    bool Handled = false;  // false: not a move among the children
    std::optional<long> Target;
};
TNavigation NavigateChildren(long from, long direction);

// The children whose names a change of label texts changed, in child order.
std::vector<long> RenamedLabels(const TLabelTexts& before, const TLabelTexts& after);

}  // namespace pinview
