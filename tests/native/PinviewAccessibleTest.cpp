/*
 * Tests the accessibility answers for the PIN prompt's three labels and its cancel button: names,
 * roles, states, bounds, hit testing, navigation and which labels are renamed. defaultView builds
 * a TPromptView from the layout ComputeLayout gives for the default geometry on a 1024 x 768
 * screen. The tests then call the free functions with the child ids. Names follow DrawnText, and
 * so do the checks on which labels are renamed.
 */
#include <gtest/gtest.h>

#include "pinview/PinviewAccessibleView.h"
#include "pinview/PinviewLayout.h"

namespace pinview {
namespace {

// The prompt as it is laid out with the default geometry (306 x 177, button at 193, 140).
TPromptView defaultView(TLabelTexts texts = {"Please enter PIN.", "", ""}) {
    const TDlgLayout layout = ComputeLayout(TPromptGeometry{}, 1024, 768);
    TPromptView view;
    view.Texts = std::move(texts);
    view.LabelRects = {layout.PromptLabel, layout.MarkLabel, layout.StatusLabel};
    // The caption keeps its ampersand, and the accessible name is its drawn form, Cancel.
    view.Caption = "&Cancel";
    // Client starts at 0,0 with the window's size, 306 x 177, and child bounds are clipped to it.
    view.Client = {0, 0, layout.Window.Width(), layout.Window.Height()};
    view.Button = layout.CancelButton;
    return view;
}

TEST(PinviewAccessible, NamesAreTheTextsAsDrawn) {
    const TPromptView view = defaultView({"Please confirm new PIN.", "....", "PIN error!"});
    EXPECT_EQ(AccessibleName(view, kChildPrompt), "Please confirm new PIN.");
    EXPECT_EQ(AccessibleName(view, kChildMark), "....");  // the marks themselves
    EXPECT_EQ(AccessibleName(view, kChildStatus), "PIN error!");
    EXPECT_EQ(AccessibleName(view, kChildCancel), "Cancel");
    // The window itself has an empty name.
    EXPECT_EQ(AccessibleName(view, kChildSelf), "");

    // An ampersand underlines the next character and is not drawn; a doubled one draws one; a last
    // one is drawn (the Wine test holds this rule to the platform's text drawing).
    const std::pair<std::string, std::string> cases[] = {
        {"&Abbrechen", "Abbrechen"}, {"a&&b", "a&b"}, {"&&&x", "&x"}, {"Tom & Jerry", "Tom  Jerry"},
        {"PIN&", "PIN&"},            {"&", "&"},      {"x&&", "x&"},  {"Saisie annulée.", "Saisie annulée."},
    };
    // In Tom & Jerry the ampersand goes and the space after it stays, which leaves two spaces. In
    // &&&x a doubled ampersand draws one, then the single one before x goes.
    for (const auto& [text, drawn] : cases) EXPECT_EQ(DrawnText(text), drawn) << text;
}

TEST(PinviewAccessible, RolesAndStates) {
    TPromptView view = defaultView();
    for (long label : {kChildPrompt, kChildMark, kChildStatus}) {
        EXPECT_EQ(AccessibleRole(label), kRoleStaticText);
        EXPECT_EQ(AccessibleState(view, label), kStateReadOnly);
    }
    EXPECT_EQ(AccessibleRole(kChildCancel), kRolePushButton);
    EXPECT_EQ(AccessibleState(view, kChildCancel), kStateFocusable);
    view.ButtonFocused = true;
    // States are bit flags that add up: focus adds kStateFocused to kStateFocusable, and a
    // disabled button adds kStateUnavailable on top.
    EXPECT_EQ(AccessibleState(view, kChildCancel), kStateFocusable | kStateFocused);
    view.ButtonEnabled = false;  // after a cancel request or while the outcome shows
    EXPECT_EQ(AccessibleState(view, kChildCancel), kStateFocusable | kStateFocused | kStateUnavailable);
    // Neither the window's own id nor an id past the children counts as a child.
    EXPECT_FALSE(IsAccessibleChild(kChildSelf));
    EXPECT_FALSE(IsAccessibleChild(5));
}

TEST(PinviewAccessible, BoundsAreClippedToTheWindow) {
    TPromptView view = defaultView();
    EXPECT_EQ(AccessibleBounds(view, kChildPrompt), (TRectI{165, 25, 286, 115}));
    EXPECT_EQ(AccessibleBounds(view, kChildStatus), (TRectI{165, 100, 286, 177}));  // 90 high, cut at 177
    EXPECT_EQ(AccessibleBounds(view, kChildCancel), (TRectI{193, 140, 291, 165}));
    // The window itself gets no rectangle.
    EXPECT_FALSE(AccessibleBounds(view, kChildSelf));
    view.LabelRects[2] = {165, 177, 286, 267};  // wholly below the window
    // Clipping leaves nothing of a rectangle that starts at the bottom edge, so no bounds are
    // given.
    EXPECT_FALSE(AccessibleBounds(view, kChildStatus));
}

TEST(PinviewAccessible, PointsHitTheTopmostChild) {
    const TPromptView view = defaultView();
    struct Case {
        std::int32_t X, Y;
        std::optional<long> Child;
    };
    // Among overlapping children the one drawn later wins. A point inside the client area that no
    // child covers gives kChildSelf, and a point outside it, below 0 or at 306 or 177, gives no
    // answer.
    const Case cases[] = {
        {170, 30, kChildPrompt},  {170, 55, kChildMark},   // the mark label is drawn over the prompt label
        {170, 105, kChildStatus}, {170, 170, kChildStatus}, {200, 150, kChildCancel},  // the button over the status
        {10, 10, kChildSelf},     {285, 30, kChildPrompt},  {286, 30, kChildSelf},     // right edges exclusive
        {-1, 10, std::nullopt},   {306, 10, std::nullopt},  {10, 177, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ChildAtPoint(view, c.X, c.Y), c.Child) << c.X << "," << c.Y;
}

TEST(PinviewAccessible, NavigationAmongTheChildren) {
    struct Case {
        long From, Direction;
        bool Handled;
        std::optional<long> Target;
    };
    // First and last child work only from the window itself. Next and previous move through
    // prompt, mark, status and cancel; past either end they are handled but give no target. Next
    // from the window and any move from an unknown id are left unhandled.
    const Case cases[] = {
        {kChildSelf, kNavigateFirstChild, true, kChildPrompt}, {kChildSelf, kNavigateLastChild, true, kChildCancel},
        {kChildSelf, kNavigateNext, false, std::nullopt},  // the window's own neighbours
        {kChildPrompt, kNavigateNext, true, kChildMark},       {kChildCancel, kNavigateNext, true, std::nullopt},
        {kChildMark, kNavigatePrevious, true, kChildPrompt},   {kChildPrompt, kNavigatePrevious, true, std::nullopt},
        {kChildMark, kNavigateFirstChild, true, std::nullopt}, {9, kNavigateNext, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const TNavigation move = NavigateChildren(c.From, c.Direction);
        EXPECT_EQ(move.Handled, c.Handled) << c.From << " " << c.Direction;
        EXPECT_EQ(move.Target, c.Target) << c.From << " " << c.Direction;
    }
}

TEST(PinviewAccessible, OnlyLabelsWhoseDrawnTextChangedAreRenamed) {
    struct Case {
        TLabelTexts Before, After;
        std::vector<long> Renamed;
    };
    const Case cases[] = {
        {{"Please enter PIN.", "..", ""}, {"Please enter PIN.", "...", ""}, {kChildMark}},
        {{"Please enter PIN.", "", ""}, {"Please enter PIN.", "", ""}, {}},  // clearing no marks
        {{"Please enter PIN.", "..", "PIN error!"}, {"Please enter new PIN.", "", ""},
         {kChildPrompt, kChildMark, kChildStatus}},
        {{"x", "", ""}, {"x", "", "PIN ok."}, {kChildStatus}},
        {{"&PIN", "", ""}, {"PIN", "", ""}, {}},  // drawn alike: the name stays
    };
    // Each label's drawn text before and after is compared, and the changed ids are listed in the
    // order prompt, mark, status.
    for (const Case& c : cases) EXPECT_EQ(RenamedLabels(c.Before, c.After), c.Renamed) << c.After[0];
}

}  // namespace
}  // namespace pinview
