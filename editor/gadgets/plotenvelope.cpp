// plotEnvelope: one envelope at 4 units a pixel each way, as the two graphs draw it.
#include "gadgets/gadgets.h"

// The sums are 16-bit and "/ 4" truncates toward zero, as the graphs have always scaled.
void plotEnvelope(HDC dc, short baseline, short D, short A, short L, short H, short C, short S, short R,
                  HPEN dottedPen, HPEN solidPen) {
    // Taken through int: a hand-made patch may hold levels whose product no 16-bit number holds.
    short P = (short)(int)((L / 127.0) * S);
    short T1 = D;
    short T2 = (short)(T1 + A);
    short T3 = (short)(T2 + H);
    short T4 = (short)(T3 + C);
    short T5 = (short)(T4 + R);
    MoveTo(dc, 0, baseline);
    LineTo(dc, 10, baseline);
    SelectObject(dc, solidPen);
    LineTo(dc, T1 / 4 + 10, baseline);
    LineTo(dc, T2 / 4 + 10, baseline - L / 4);
    LineTo(dc, T3 / 4 + 10, baseline - L / 4);
    LineTo(dc, T4 / 4 + 10, baseline - P / 4);
    for (int i = 0; i <= 5; ++i) SetPixel(dc, T4 / 4 + 11 + i, baseline - P / 4, 0x0000FF);
    MoveTo(dc, T4 / 4 + 16, baseline - P / 4);
    LineTo(dc, T5 / 4 + 17, baseline);
    SelectObject(dc, dottedPen);
    LineTo(dc, 200, baseline);
}
