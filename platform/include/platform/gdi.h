// GDI: device contexts, pens, brushes, fonts, bitmaps and the drawing calls.
#pragma once

#include "types.h"

// Sets out the drawing part of the API, where work goes through a device context. Pens, brushes,
// fonts and bitmaps come from the Create calls, LoadBitmap or GetStockObject and take effect once
// SelectObject puts them into a context. For off-screen drawing, a bitmap is selected into a
// memory context from CreateCompatibleDC and then copied out with BitBlt. Select the earlier
// object back before DeleteObject frees one that is in use.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

#define TRANSPARENT 1
#define OPAQUE 2

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13

// The third byte is the truth table of the raster operation, built from pattern 0xF0, source 0xCC
// and destination 0xAA. SRCAND is 0xCC & 0xAA = 0x88, and SRCPAINT is 0xCC | 0xAA = 0xEE.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define PATCOPY 0x00F00021
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
#define DSTINVERT 0x00550009
#define PATINVERT 0x005A0049
#define NOTSRCCOPY 0x00330008
#define SRCERASE 0x00440328
#define MERGECOPY 0x00C000CA

// RGB leaves the top byte 0, so no colour it builds can equal this value.
#define CLR_INVALID 0xFFFFFFFF

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit (6 & 2 = 2), as TA_BASELINE contains TA_BOTTOM (24 & 8 = 8), so
// compare the whole masked field instead of testing one bit.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
// Makes DrawText measure the text and adjust the rectangle instead of drawing.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_SWISS 0x20

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7

struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    LPVOID bmBits;
};

struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
};

struct LOGFONT {
    int lfHeight;
    int lfWidth;
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[32];
};

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);  // a memory DC; NULL: compatible with the screen
BOOL DeleteDC(HDC hdc);

// Objects.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* font);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name);
HGDIOBJ GetStockObject(int index);
// Returns the object that was selected before, which the caller keeps to restore it. The handle
// types are all the same pointer type, so the compiler does not catch a pen passed as a brush.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, LPVOID buffer);

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
UINT SetTextAlign(HDC hdc, UINT align);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);

// Drawing.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// From (10, 20) the result is 0x0014000A. Each coordinate has just 16 bits here, so use MoveToEx
// where positions may be larger.
DWORD MoveTo(HDC hdc, int x, int y);  // previous position: x in the low word, y in the high word
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Polygon(HDC hdc, const POINT* points, int count);
int FillRect(HDC hdc, LPCRECT rect, HBRUSH brush);
// Takes no source context, so it suits the operations without a source, such as PATCOPY, DSTINVERT
// or BLACKNESS.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int* dx);
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL DrawFocusRect(HDC hdc, LPCRECT rect);

// Rectangles.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
// Moves both opposite edges: left 10 and right 20 with dx 2 become 8 and 22, so the width grows by
// 4. Negative values shrink the rectangle.
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(LPCRECT rect);
BOOL PtInRect(LPCRECT rect, POINT point);
BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b);
