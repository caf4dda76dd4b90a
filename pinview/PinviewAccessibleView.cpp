/*
 * Answers accessibility queries for a prompt view's simple children: names taken from the label
 * texts and button caption with their & prefixes removed, roles, states, clipped bounds, hit
 * testing and sibling navigation. The children run without gaps from kChildPrompt to kChildCancel,
 * with the labels from kChildPrompt to kChildStatus, so a child's offset from kChildPrompt indexes
 * the text and rectangle arrays.
 */
#include "PinviewAccessibleView.h"

#include <algorithm>

namespace pinview {
namespace {

bool isLabel(long child) { return child >= kChildPrompt && child <= kChildStatus; }

bool contains(const TRectI& r, std::int32_t x, std::int32_t y) {
    // The test is half-open: a point on the right or bottom edge lies outside.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

std::optional<TRectI> clip(const TRectI& r, const TRectI& client) {
    const TRectI cut{std::max(r.Left, client.Left), std::max(r.Top, client.Top), std::min(r.Right, client.Right),
                     std::min(r.Bottom, client.Bottom)};
    // For r {0,0,10,10} and client {5,5,20,20} the cut is {5,5,10,10}; an empty cut gives no
    // bounds.
    if (cut.Width() <= 0 || cut.Height() <= 0) return std::nullopt;
    return cut;
}

}  // namespace

bool IsAccessibleChild(long child) { return child >= kChildPrompt && child <= kChildCancel; }

std::string DrawnText(const std::string& text) {
    std::string drawn;
    drawn.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "Sa&ve" draws as "Save" and "A&&B" as "A&B"; a trailing & stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;  // the prefix goes, the character after it stays
        drawn += text[i];
    }
    return drawn;
}

std::string AccessibleName(const TPromptView& view, long child) {
    if (isLabel(child)) return DrawnText(view.Texts[static_cast<std::size_t>(child - kChildPrompt)]);
    if (child == kChildCancel) return DrawnText(view.Caption);
    return {};
}

long AccessibleRole(long child) {
    if (isLabel(child)) return kRoleStaticText;
    if (child == kChildCancel) return kRolePushButton;
    return 0;
}

std::uint32_t AccessibleState(const TPromptView& view, long child) {
    if (isLabel(child)) return kStateReadOnly;
    if (child != kChildCancel) return 0;
    std::uint32_t state = kStateFocusable;
    if (!view.ButtonEnabled) state |= kStateUnavailable;
    if (view.ButtonFocused) state |= kStateFocused;
    return state;
}

std::optional<TRectI> AccessibleBounds(const TPromptView& view, long child) {
    if (isLabel(child)) return clip(view.LabelRects[static_cast<std::size_t>(child - kChildPrompt)], view.Client);
    if (child == kChildCancel) return clip(view.Button, view.Client);
    return std::nullopt;
}

std::optional<long> ChildAtPoint(const TPromptView& view, std::int32_t x, std::int32_t y) {
    if (!contains(view.Client, x, y)) return std::nullopt;
    // The button is tested first, so where rectangles overlap it wins over the labels.
    for (long child : {kChildCancel, kChildMark, kChildStatus, kChildPrompt}) {
        const auto bounds = AccessibleBounds(view, child);
        if (bounds && contains(*bounds, x, y)) return child;
    }
    // A point inside the client area but on no child is the view itself.
    return kChildSelf;
}

TNavigation NavigateChildren(long from, long direction) {
    if (from == kChildSelf) {
        if (direction == kNavigateFirstChild) return {true, kChildPrompt};
        if (direction == kNavigateLastChild) return {true, kChildCancel};
        return {};
    }
    if (!IsAccessibleChild(from)) return {};
    // The last child has no next and the first has no previous; the request is still answered,
    // with no target.
    if (direction == kNavigateNext) return {true, from < kChildCancel ? std::optional<long>(from + 1) : std::nullopt};
    if (direction == kNavigatePrevious)
        return {true, from > kChildPrompt ? std::optional<long>(from - 1) : std::nullopt};
    return {true, std::nullopt};  // a simple child has no children and no other neighbours
}

std::vector<long> RenamedLabels(const TLabelTexts& before, const TLabelTexts& after) {
    std::vector<long> renamed;
    // Drawn texts are compared, so a change only in the & prefix renames nothing.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (DrawnText(before[i]) != DrawnText(after[i])) renamed.push_back(kChildPrompt + static_cast<long>(i));
    return renamed;
}

}  // namespace pinview
