// A list box that holds only the number of its rows (LBS_NODATA with LBS_OWNERDRAWFIXED): its parent draws
// each row shown, and the list looks like one that holds the same rows as text. Controls set to the value
// they show already are not repainted.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform.h"
#include "services.h"
#include "window_internal.h"
#include "../qt_application.h"

const ResourceTable programResources = {};

namespace {

const std::vector<std::string> rows = {"       0  out  Patch \"Grand Piano\", preset 5", "      12  in   Note on C (mid), velocity 100, channel 1",
                                       "      12  out  Note on C (mid), velocity 100, channel 2", "      40  in   Pitch bend -8192, channel 1",
                                       "      95  out  Pitch bend -8192, channel 2", "     130  out  Controller 7 = 100, channel 2",
                                       "     131  in   Channel pressure 32, channel 1", "     200  out  Program change 3, channel 2"};
const int listId = 7, datalessId = 8;
std::vector<UINT> drawn;  // the rows the dataless list asked for, in order

// Draws a row of the dataless list as a list draws its own text.
LRESULT CALLBACK PARENTWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DRAWITEM) return DefWindowProc(hwnd, message, wParam, lParam);
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType != ODT_LISTBOX || item->CtlID != datalessId || item->itemID >= rows.size()) return TRUE;
    drawn.push_back(item->itemID);
    const std::string& text = rows[item->itemID];
    SetTextColor(item->hDC, GetSysColor(item->itemState & ODS_SELECTED ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ExtTextOut(item->hDC, item->rcItem.left + 2, item->rcItem.top, ETO_CLIPPED, &item->rcItem, text.c_str(),
               static_cast<UINT>(text.size()), nullptr);
    return TRUE;
}

// One application for the tests of the process, its controls and the parent's class.
void startApplication() {
    static bool started = false;
    if (started) return;
    started = true;
    startLayerApplication("listbox_test");
    wm::startWindowManager();
    registerControlClasses();
    WNDCLASS wc{};
    wc.lpfnWndProc = PARENTWND;
    wc.lpszClassName = "ListParent";
    RegisterClass(&wc);
}

TEST(ListBox, a_list_whose_rows_its_parent_draws_looks_like_a_list_holding_them) {
    startApplication();
    HWND parent = CreateWindow("ListParent", "Lists", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 200, nullptr,
                               nullptr, nullptr, nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
    HWND list = CreateWindow("LISTBOX", "", style, 0, 0, 320, 70, parent, reinterpret_cast<HMENU>(listId), nullptr, nullptr);
    HWND dataless = CreateWindow("LISTBOX", "", style | LBS_OWNERDRAWFIXED | LBS_NODATA, 340, 0, 320, 70, parent,
                                 reinterpret_cast<HMENU>(datalessId), nullptr, nullptr);
    ASSERT_TRUE(list && dataless);
    for (const std::string& row : rows) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    EXPECT_EQ(SendMessage(dataless, LB_SETCOUNT, rows.size(), 0), 0);
    EXPECT_EQ(SendMessage(list, LB_SETCOUNT, 3, 0), LB_ERR);  // only a dataless list is counted so
    for (HWND each : {list, dataless}) {
        SendMessage(each, LB_SETTOPINDEX, 2, 0);
        SendMessage(each, LB_SETCURSEL, 3, 0);
    }
    drawn.clear();
    UpdateWindow(parent);
    wm::paintNow(parent, true);

    // Rows 2 to 7 show: 66 pixels inside the border, 12 a row, the last one cut.
    EXPECT_EQ(drawn, (std::vector<UINT>{2, 3, 4, 5, 6, 7}));
    const QImage& held = wm::fromHandle(list)->image;
    const QImage& counted = wm::fromHandle(dataless)->image;
    ASSERT_EQ(held.size(), counted.size());
    int differing = 0, text = 0;
    for (int y = 0; y < held.height(); ++y)
        for (int x = 0; x < held.width(); ++x) {
            differing += held.pixel(x, y) != counted.pixel(x, y);
            text += (held.pixel(x, y) & 0xFFFFFF) == 0;  // black: the unselected rows' text
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(text, 500);

    // Its rows are the parent's: no text goes in or comes out, and the number and the selection answer.
    char row[256];
    EXPECT_EQ(SendMessage(dataless, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessage(dataless, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessage(dataless, LB_DELETESTRING, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(dataless, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row)), LB_ERR);
    EXPECT_EQ(SendMessage(dataless, LB_GETTEXTLEN, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(dataless, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(rows.size()));
    EXPECT_EQ(SendMessage(dataless, LB_GETCURSEL, 0, 0), 3);
    // Fewer rows take a selection beyond them away; none at all empties the list.
    EXPECT_EQ(SendMessage(dataless, LB_SETCOUNT, 3, 0), 0);
    EXPECT_EQ(SendMessage(dataless, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(dataless, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessage(dataless, LB_GETCOUNT, 0, 0), 0);
    DestroyWindow(parent);
}

// A panel's refresh sets every control of it: only those whose value changes are repainted.
TEST(Controls, setting_the_value_a_control_shows_already_repaints_nothing) {
    startApplication();
    HWND parent = CreateWindow("ListParent", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                               nullptr, nullptr, nullptr);
    HWND label = CreateWindow("STATIC", "64", WS_CHILD | WS_VISIBLE, 0, 0, 40, 12, parent, nullptr, nullptr, nullptr);
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 50, 0, 100, 80, parent,
                              nullptr, nullptr, nullptr);
    HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 160, 0, 100, 12, parent, nullptr,
                            nullptr, nullptr);
    HWND box = CreateWindow("BUTTON", "Reverse", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 270, 0, 100, 12, parent,
                            nullptr, nullptr, nullptr);
    for (const char* row : {"Sine", "Triangle", "Square"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    SetScrollRange(bar, SB_CTL, 0, 127, FALSE);
    SetScrollPos(bar, SB_CTL, 64, TRUE);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    struct Case {
        const char* what;
        HWND control;
        std::function<void()> set;
        bool repainted;
    } cases[] = {
        {"the label's own text", label, [&] { SetWindowText(label, "64"); }, false},
        {"another text", label, [&] { SetWindowText(label, "65"); }, true},
        {"the row shown", combo, [&] { SendMessage(combo, CB_SETCURSEL, 1, 0); }, false},
        {"another row", combo, [&] { SendMessage(combo, CB_SETCURSEL, 2, 0); }, true},
        {"the thumb's place", bar, [&] { SetScrollPos(bar, SB_CTL, 64, TRUE); }, false},
        {"another place", bar, [&] { SetScrollPos(bar, SB_CTL, 70, TRUE); }, true},
        {"the tick shown", box, [&] { SendMessage(box, BM_SETCHECK, BST_CHECKED, 0); }, false},
        {"no tick", box, [&] { SendMessage(box, BM_SETCHECK, BST_UNCHECKED, 0); }, true},
    };
    for (const Case& c : cases) {
        // The control's update region, as the window manager holds it.
        auto pending = [&] { return !wm::fromHandle(c.control)->updateRegion.isEmpty(); };
        wm::paintNow(parent, true);
        ASSERT_FALSE(pending()) << c.what;
        c.set();
        EXPECT_EQ(pending(), c.repainted) << c.what;
    }
    DestroyWindow(parent);
}

}  // namespace

// A dropped list is as wide as its longest entry, so that a long one can be read whole, and never
// narrower than its field.
TEST(ComboBox, a_dropped_list_is_as_wide_as_its_longest_entry_and_never_narrower_than_its_field) {
    startApplication();
    HWND parent = CreateWindow("ListParent", "Combo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                               nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        std::vector<std::string> rows;
    } cases[] = {
        {"short entries", {"Off", "On"}},
        {"one long entry", {"Off", "Frequency - Sampled Sources 1 and 2"}},
        {"a long entry in a list that scrolls",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Frequency - Sampled Sources 1 and 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 100, 80, parent,
                                  nullptr, nullptr, nullptr);
        for (const std::string& row : c.rows) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        HDC hdc = GetDC(combo);
        HFONT font = reinterpret_cast<HFONT>(SendMessage(combo, WM_GETFONT, 0, 0));
        if (font) SelectObject(hdc, font);
        int widest = 0;
        for (const std::string& row : c.rows) {
            SIZE size{};
            GetTextExtentPoint(hdc, row.c_str(), static_cast<int>(row.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        ReleaseDC(combo, hdc);
        RECT field{};
        GetWindowRect(combo, &field);

        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        HWND list = GetCapture();
        ASSERT_NE(list, nullptr) << "the list did not drop";
        RECT dropped{};
        GetWindowRect(list, &dropped);
        int width = dropped.right - dropped.left;
        EXPECT_GE(width, field.right - field.left);
        EXPECT_GT(width, widest) << "the longest entry is cut";
        if (widest + 24 < field.right - field.left) {
            EXPECT_EQ(width, field.right - field.left) << "a list of short entries is as wide as its field";
        }
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(combo);
    }
    DestroyWindow(parent);
}
