// The mouse wheel as Qt delivers it, over the layer's scroll bars, list boxes and combo boxes: what each
// control tells its owner, notch by notch, in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "platform.h"
#include "services.h"
#include "window_internal.h"
#include "../qt_application.h"

namespace {

// Drives single controls with hand-made Qt wheel events and checks what reaches their owner. The
// fixture registers the owner's window class once and makes a new owner for each test; make()
// builds the control, turn() sends one event and pumps the messages it causes, and OWNERWND
// appends a line to the shared list below for each notification it recognises. The test then
// appends the control's final state to that list, so one comparison covers both the order of the
// notifications and their result. The list must be emptied after a control is set up and before
// its first wheel event.
std::vector<std::string> told;

constexpr int listId = 3, comboId = 4;

// Codes without a name come out as their number, so an unexpected scroll code shows in the failed
// comparison instead of being lost.
std::string codeName(int code) {
    switch (code) {
    case SB_LINEUP: return "lineup";
    case SB_LINEDOWN: return "linedown";
    case SB_ENDSCROLL: return "endscroll";
    default: return std::to_string(code);
    }
}

// The owner of the controls: it writes down what they tell it and moves a bar's thumb by a line, as the
// programs do.
LRESULT CALLBACK OWNERWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        told.push_back(std::string(message == WM_HSCROLL ? "hscroll " : "vscroll ") + codeName(LOWORD(wParam)));
        int position = GetScrollPos(bar, SB_CTL);
        // The bar does not move its own thumb here: the owner does it on the line codes. Positions
        // such as "position 2" in the table therefore depend on this step, and a later notch
        // starts from the position set here.
        if (LOWORD(wParam) == SB_LINEUP) SetScrollPos(bar, SB_CTL, position - 1, TRUE);
        if (LOWORD(wParam) == SB_LINEDOWN) SetScrollPos(bar, SB_CTL, position + 1, TRUE);
        return 0;
    }
    case WM_COMMAND: {
        HWND control = reinterpret_cast<HWND>(lParam);
        // Both the id and the notification code must match, so other notifications of the controls
        // leave no line. The selection is read back from the control, which shows that it had
        // already changed when the owner was told.
        if (LOWORD(wParam) == listId && HIWORD(wParam) == LBN_SELCHANGE)
            told.push_back("list selchange " + std::to_string(SendMessage(control, LB_GETCURSEL, 0, 0)));
        if (LOWORD(wParam) == comboId && HIWORD(wParam) == CBN_SELCHANGE)
            told.push_back("combo selchange " + std::to_string(SendMessage(control, CB_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Reaches the list when a control leaves the wheel to its owner, as the disabled controls
        // of the table do.
        told.push_back("owner wheel");
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Qt's pending events are handled first, then the message queue is emptied without waiting.
// PeekMessage returns zero on an empty queue, so the loop ends where GetMessage would block.
void pump() {
    MSG msg;
    QCoreApplication::processEvents();
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Where the wheel turns: on the control's own widget, on its owner's over the control, or on the bar that
// a list box carries.
enum class Over { control, owner, listBar };

// The last two fields have defaults, so a row names them just when it departs from an enabled
// control with the wheel turned directly on it. A row that needs the last one must spell out the
// other too.
struct Case {
    const char* what;
    const char* kind;  // hbar, vbar, list, emptylist, combo, lastcombo, droppedcombo
    std::vector<int> deltas;  // Qt's angle deltas, one wheel event each: positive away from the user (up)
    std::vector<std::string> expected;  // what the owner was told, then the control's state
    bool disabled = false;
    Over over = Over::control;
};

class Wheel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        startLayerApplication("wheel_test");
        registerControlClasses();
        WNDCLASS wc{};
        wc.lpfnWndProc = OWNERWND;
        wc.lpszClassName = "WheelOwner";
        RegisterClass(&wc);
    }

    void SetUp() override {
        owner = CreateWindow("WheelOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
        ASSERT_TRUE(owner);
    }
    void TearDown() override {
        DestroyWindow(owner);
        pump();
    }

    // A control of the kind, its bars at 1 of 0 to 3, its lists of ten rows at row 1.
    HWND make(const std::string& kind) {
        DWORD child = WS_CHILD | WS_VISIBLE;
        HWND control = nullptr;
        if (kind == "hbar" || kind == "vbar") {
            bool horizontal = kind == "hbar";
            control = CreateWindow("SCROLLBAR", "", child | (horizontal ? SBS_HORZ : SBS_VERT), 20, 20,
                                   horizontal ? 120 : 16, horizontal ? 16 : 120, owner, nullptr, nullptr, nullptr);
            // The range is set before the position so that 1 already lies inside it. One step
            // either way is then possible, and a second step up or a third step down meets an end.
            SetScrollRange(control, SB_CTL, 0, 3, FALSE);
            SetScrollPos(control, SB_CTL, 1, FALSE);
        } else if (kind == "list" || kind == "emptylist") {
            control = CreateWindow("LISTBOX", "", child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 20, 20, 120, 64, owner,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(listId)), nullptr, nullptr);
            // The row's text is a temporary string that lives until SendMessage returns. A posted
            // message would be handled after the text was gone.
            for (int row = 0; row < 10; ++row)
                SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("row " + std::to_string(row)).c_str()));
            // An "emptylist" has the same ten rows; what it lacks is a selection. The wheel then
            // changes its top row and the owner hears nothing.
            if (kind == "list") SendMessage(control, LB_SETCURSEL, 1, 0);
        } else {
            control = CreateWindow("COMBOBOX", "", child | CBS_DROPDOWNLIST, 20, 20, 120, 100, owner,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(comboId)), nullptr, nullptr);
            for (int row = 0; row < 10; ++row)
                SendMessage(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("row " + std::to_string(row)).c_str()));
            // Row 9 is the last of the ten, so a notch down from it has nowhere to go. The other
            // combo kinds start at row 1, with a row free on both sides.
            SendMessage(control, CB_SETCURSEL, kind == "lastcombo" ? 9 : 1, 0);
            if (kind == "droppedcombo") SendMessage(control, CB_SHOWDROPDOWN, TRUE, 0);
        }
        return control;
    }

    static std::string stateOf(HWND control, const std::string& kind) {
        // The wording must match the last entry of the table's expected lists, because this text
        // is compared along with the notifications.
        if (kind == "hbar" || kind == "vbar") return "position " + std::to_string(GetScrollPos(control, SB_CTL));
        if (kind == "list" || kind == "emptylist")
            return "selection " + std::to_string(SendMessage(control, LB_GETCURSEL, 0, 0)) + " top " +
                   std::to_string(SendMessage(control, LB_GETTOPINDEX, 0, 0));
        std::string state = "selection " + std::to_string(SendMessage(control, CB_GETCURSEL, 0, 0));
        // The dropped list holds the mouse while it shows.
        if (HWND dropped = GetCapture()) state += " top " + std::to_string(SendMessage(dropped, LB_GETTOPINDEX, 0, 0));
        return state;
    }

    // The wheel turned over the middle of the control, on the widget the case names.
    static void turn(HWND control, Over over, int delta) {
        RECT r{};
        GetClientRect(control, &r);
        HWND on = control;
        // The list's first child window is taken to be the scroll bar it carries, which the
        // WS_VSCROLL style in make() asks for.
        if (over == Over::listBar) on = GetWindow(control, GW_CHILD);
        if (over == Over::owner) on = GetParent(control);
        // Taken from the control's own client area before the rectangle is reused below. In the
        // owner case this is still the point that counts, since it must lie over the control.
        POINT point{r.right / 2, r.bottom / 2};
        if (over == Over::listBar) {
            GetClientRect(on, &r);
            point = POINT{r.right / 2, r.bottom / 2};
        } else if (over == Over::owner) {
            // Goes through screen coordinates because the event needs a point relative to the
            // owner. If the control's client area began at (20, 20), its point (50, 30) would
            // become (70, 50).
            ClientToScreen(control, &point);
            ScreenToClient(on, &point);
        }
        QWidget* widget = on->client.get();
        QPointF at(point.x, point.y);
        // Qt counts 120 units of vertical angle to a notch of an ordinary wheel. The pixel delta
        // stays empty, so the angle alone carries the movement.
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers straight to the given widget and returns when it is handled, so the
        // case decides who receives the wheel, not the real pointer. Pumping afterwards lets
        // posted messages arrive before the next delta.
        QCoreApplication::sendEvent(widget, &event);
        pump();
    }

    HWND owner = nullptr;
};

TEST_F(Wheel, each_notch_is_one_line_step_of_the_control_under_the_pointer_in_order) {
    // Steps smaller than 120 are summed: five of -30 reach -120 at the fourth, giving one line
    // down, and the fifth leaves -30 over. The sums of -90, 90, -90 are -90, 0, -90, so no notch
    // is complete. A single event of 240 holds two notches, but from position 1 the first reaches
    // 0 and the second adds no line; one end of scroll closes the event.
    const Case cases[] = {
        {"a notch down on a horizontal bar", "hbar", {-120}, {"hscroll linedown", "hscroll endscroll", "position 2"}},
        {"a notch up on a horizontal bar", "hbar", {120}, {"hscroll lineup", "hscroll endscroll", "position 0"}},
        {"three notches down stop at the end of the range", "vbar", {-120, -120, -120},
         {"vscroll linedown", "vscroll endscroll", "vscroll linedown", "vscroll endscroll", "position 3"}},
        {"two notches up in one event stop at the start", "vbar", {240},
         {"vscroll lineup", "vscroll endscroll", "position 0"}},
        {"a touchpad's small steps add up to a notch", "vbar", {-30, -30, -30, -30, -30},
         {"vscroll linedown", "vscroll endscroll", "position 2"}},
        {"a turn back before a notch is nothing", "vbar", {-90, 90, -90}, {"position 1"}},
        {"a disabled bar leaves the wheel to its owner", "vbar", {-120}, {"owner wheel", "position 1"}, true},
        {"a list moves its selection a row down", "list", {-120}, {"list selchange 2", "selection 2 top 0"}},
        {"a list stops at its first row", "list", {120, 120}, {"list selchange 0", "selection 0 top 0"}},
        {"a list without a selection scrolls its rows", "emptylist", {-120, -120}, {"selection -1 top 2"}},
        {"a list's own bar wheels the list", "list", {-120}, {"list selchange 2", "selection 2 top 0"}, false,
         Over::listBar},
        {"the owner's widget hands the wheel to the list under the pointer", "list", {-120},
         {"list selchange 2", "selection 2 top 0"}, false, Over::owner},
        {"a disabled list ignores the wheel", "list", {-120}, {"owner wheel", "selection 1 top 0"}, true},
        {"a closed combo box chooses the next row", "combo", {-120, -120},
         {"combo selchange 2", "combo selchange 3", "selection 3"}},
        {"a closed combo box chooses the row above", "combo", {120}, {"combo selchange 0", "selection 0"}},
        {"a closed combo box stops at its last row", "lastcombo", {-120}, {"selection 9"}},
        {"a disabled combo box ignores the wheel", "combo", {-120}, {"owner wheel", "selection 1"}, true},
        {"a dropped list scrolls its rows and chooses nothing", "droppedcombo", {-120}, {"selection 1 top 1"}},
    };
    for (const Case& c : cases) {
        HWND control = make(c.kind);
        ASSERT_TRUE(control) << c.what;
        if (c.disabled) EnableWindow(control, FALSE);
        // Creating and disabling the control may leave messages behind. They are handled before
        // the list is cleared, so that what follows comes from the wheel alone.
        pump();
        told.clear();
        for (int delta : c.deltas) turn(control, c.over, delta);
        told.push_back(stateOf(control, c.kind));
        EXPECT_EQ(told, c.expected) << c.what;
        // The controls are all made at the same place in the same owner, so the old one has to go
        // before the next case, above all for the row that finds the list through the owner's
        // widget.
        DestroyWindow(control);
        pump();
    }
}

}  // namespace
