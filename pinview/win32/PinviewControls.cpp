/*
 * Paints the prompt's labels and its owner-drawn Cancel button with GDI. A label keeps its look in
 * plain fields, and each setter only invalidates its rectangle in the parent; the parent's paint
 * later hands a TLabelLook copy to PaintLabel. The button is drawn from a bitmap strip:
 * ChooseButtonLook picks a look, drawLook copies that look's pieces, and DrawButtonText centres
 * and draws the caption. DrawButton and DrawButtonHot record in the TButtonInfo they are given
 * whether the button was drawn pressed or hot.
 */
#include "PinviewControls.h"

namespace pinview {

using platform::win32::ScopedFont;
using platform::win32::ScopedMemoryDc;
using platform::win32::ScopedSelection;
using platform::win32::ScopedWindowDc;
namespace {

TRectI toRectI(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT toRect(const TRectI& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

void drawText(HDC dc, const std::string& text, RECT& r, UINT format) {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// Copies one look of the strip into the button, every piece `height` pixels high at r.top.
void drawLook(HDC dc, HBITMAP strip, TButtonLook look, const RECT& r, int height) {
    // The strip is selected into a memory DC compatible with the target; if the DC cannot be made
    // or the strip cannot be selected, nothing is drawn.
    ScopedMemoryDc memory(CreateCompatibleDC(dc));
    if (!memory.get()) return;
    ScopedSelection selected(memory.get(), strip);
    if (!selected.selected()) return;
    for (const TBlit& piece : ButtonPieces(look, r.left, r.right)) {
        // A piece whose source and target widths match is copied as it is. Any other piece is
        // stretched across only, since both heights are `height`.
        if (piece.DestWidth == piece.SourceWidth) {
            BitBlt(dc, piece.DestX, r.top, piece.DestWidth, height, memory.get(), piece.SourceX, 0, SRCCOPY);
        } else {
            StretchBlt(dc, piece.DestX, r.top, piece.DestWidth, height, memory.get(), piece.SourceX, 0,
                       piece.SourceWidth, height, SRCCOPY);
        }
    }
}

}  // namespace

TApiLabel::TApiLabel(HWND parent, int left, int top, int width, int height, const std::string& text)
    : TApiControl(parent, left, top, width, height) {
    // Inside a constructor this call always reaches TApiLabel::SetText, which is why derived
    // labels use the protected constructor and set their text themselves.
    SetText(text);
}

void PaintLabel(HDC dc, const TLabelLook& look) {
    ScopedFont font = CreateDlgFont(look.Bold);
    // Declared after the font, so the selection is undone before the font is deleted.
    ScopedSelection selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.Color);
    RECT r = look.Rect;
    // The only format flag ever used here is DT_WORDBREAK.
    drawText(dc, look.Text, r, look.WordWrap ? DT_WORDBREAK : 0);
}

void TApiLabel::SetText(const std::string& text) {
    Text = text;
    Invalidate();
}

void TApiLabel::Invalidate() {
    const RECT r = Rect();
    InvalidateRect(Parent, &r, FALSE);
}

void TApiLabel::SetColor(COLORREF color) {
    Color = color;
    Invalidate();
}

void TApiLabel::SetBold(bool bold) {
    Bold = bold;
    Invalidate();
}

void TApiLabel::SetWordWrap(bool wordWrap) {
    WordWrap = wordWrap;
    Invalidate();
}

TApiLabelEx::TApiLabelEx(HWND parent, int left, int top, int width, int height, const std::string& text)
    : TApiLabel(parent, left, top, width, height) {
    SetText(text);
}

// Markup is stripped before the text is stored, so Text and Look never hold it.
void TApiLabelEx::SetText(const std::string& text) { TApiLabel::SetText(StripMarkup(text)); }

ScopedFont CreateDlgFont(bool bold) {
    LOGFONTA font{};
    // If the stock font cannot be read, the result is an empty ScopedFont.
    if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == 0) return {};
    {
        ScopedWindowDc screen(nullptr);
        // DlgFontHeight rescales the stock height by the screen's vertical dots per inch; without
        // a screen DC the stock height stays.
        if (screen.get()) font.lfHeight = DlgFontHeight(font.lfHeight, GetDeviceCaps(screen.get(), LOGPIXELSY));
    }
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = FALSE;
    font.lfUnderline = FALSE;
    return ScopedFont(CreateFontIndirectA(&font));
}

void CenterTextRect(HDC dc, const std::string& text, RECT& r, UINT format) {
    // Measured with DT_CALCRECT in a rectangle of r's size at the origin; the measured width and
    // height are then centred in r.
    RECT measured = {0, 0, r.right - r.left, r.bottom - r.top};
    drawText(dc, text, measured, format | DT_CALCRECT);
    r = toRect(CenterTextRect(toRectI(r), measured.right - measured.left, measured.bottom - measured.top));
}

void DrawButtonText(HDC dc, const std::string& text, RECT r, TCaptionLook look, UINT format) {
    if (text.empty()) return;
    ScopedFont font = CreateDlgFont(false);
    ScopedSelection selected(dc, font.get());
    CenterTextRect(dc, text, r, format);
    r = toRect(WidenForLeadingW(toRectI(r), text));
    SetBkMode(dc, TRANSPARENT);
    const UINT flags = format | DT_CENTER | DT_VCENTER;
    switch (look) {
        case TCaptionLook::Disabled:
            // Embossed: a light copy one pixel down and right, the shadow colour on top.
            OffsetRect(&r, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            drawText(dc, text, r, flags);
            OffsetRect(&r, -1, -1);
            SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
            drawText(dc, text, r, flags);
            break;
        case TCaptionLook::Pressed:
            // A pressed caption is moved one pixel down and right and drawn in the DC's current
            // text colour.
            OffsetRect(&r, 1, 1);
            drawText(dc, text, r, flags);
            break;
        case TCaptionLook::Plain:
            drawText(dc, text, r, flags);
            break;
    }
}

void DrawButton(const DRAWITEMSTRUCT& request, TButtonInfo& info, HBITMAP strip) {
    const bool pressed = (request.itemState & ODS_SELECTED) != 0;
    const bool focused = (request.itemState & ODS_FOCUS) != 0;
    const bool isDefault = (request.itemState & ODS_DEFAULT) != 0;
    // Enabled comes from the window itself, not from itemState.
    const bool enabled = IsWindowEnabled(info.Handle) != FALSE;
    info.Pressed = pressed;
    // A full owner draw replaces any hover look, so Hot is cleared.
    info.Hot = false;
    const RECT r = request.rcItem;
    drawLook(request.hDC, strip, ChooseButtonLook(enabled, pressed, focused, isDefault), r, kButtonHeight);
    DrawButtonText(request.hDC, info.Caption, r, ChooseCaptionLook(enabled, pressed), 0);
}

void DrawButtonHot(TButtonInfo& info, HBITMAP strip) {
    ScopedWindowDc dc(info.Handle);
    if (!dc.get()) return;
    if (info.Hot || info.Pressed || !IsWindowEnabled(info.Handle)) return;
    POINT cursor{};
    if (!GetCursorPos(&cursor) || !ScreenToClient(info.Handle, &cursor)) return;
    if (cursor.x < 0 || cursor.x >= info.Rect.right || cursor.y < 0 || cursor.y >= info.Rect.bottom) return;
    // The strip is drawn here at Rect.bottom pixels high, not kButtonHeight, and the cursor test
    // above treats Rect as starting at 0,0.
    drawLook(dc.get(), strip, TButtonLook::Hot, info.Rect, info.Rect.bottom);
    DrawButtonText(dc.get(), info.Caption, info.Rect, TCaptionLook::Plain, 0);
    // Set only after a hover paint, so the hover look is drawn once until a leave or a full draw
    // clears Hot.
    info.Hot = true;
}

}  // namespace pinview
