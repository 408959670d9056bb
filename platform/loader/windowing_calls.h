// The windowing side's calls as its shared module hands them to the loader: the ones the base and
// the programs that load it on first need (Lumet, Dorvex) make. A call they start making needs a
// line here and a forwarding stub in windowing_stubs.cpp; the link tells which, as nothing else
// defines it in those programs.
#pragma once

#include "cursors.h"
#include "platform.h"
#include "registry.h"
#include "windowing.h"

// member, the function it forwards to
#define ZANTRA_WINDOWING_CALLS(CALL)                       \
    CALL(start, windowing::startOnFirstNeed)               \
    CALL(stop, windowing::stop)                            \
    CALL(watchRaiseSocket, registry::watchRaiseSocket)     \
    CALL(unwatchRaiseSocket, registry::unwatchRaiseSocket) \
    CALL(MessageBox, ::MessageBox)                         \
    CALL(MessageBeep, ::MessageBeep)                       \
    CALL(GetOpenFileName, ::GetOpenFileName)               \
    CALL(CommDlgExtendedError, ::CommDlgExtendedError)     \
    CALL(FindWindow, ::FindWindow)                         \
    CALL(PostMessage, ::PostMessage)                       \
    CALL(RegisterClass, ::RegisterClass)                   \
    CALL(CreateWindow, ::CreateWindow)                     \
    CALL(DefWindowProc, ::DefWindowProc)                   \
    CALL(ShowWindow, ::ShowWindow)                         \
    CALL(DestroyWindow, ::DestroyWindow)                   \
    CALL(SetWindowText, ::SetWindowText)                   \
    CALL(MoveWindow, ::MoveWindow)                         \
    CALL(GetDlgItem, ::GetDlgItem)                         \
    CALL(PeekMessage, ::PeekMessage)                       \
    CALL(DispatchMessage, ::DispatchMessage)               \
    CALL(GetMessage, ::GetMessage)                         \
    CALL(SetTimer, ::SetTimer)                             \
    CALL(KillTimer, ::KillTimer)                           \
    CALL(showCursor, cursors::show)

namespace windowing {

struct Calls {
    size_t size;  // sizeof(Calls) where the module was built: a module of another build is refused
#define ZANTRA_WINDOWING_MEMBER(member, function) decltype(&function) member;
    ZANTRA_WINDOWING_CALLS(ZANTRA_WINDOWING_MEMBER)
#undef ZANTRA_WINDOWING_MEMBER
};

// The module's only entry point, looked up by this name.
#define ZANTRA_WINDOWING_ENTRY "zantra_windowing_calls"
using Entry = const Calls* (*)();

// The loader's side, on the program's thread. loaded(): the calls once the module is loaded (from
// the moment it starts, so that its start-up can call back), else null. load(): the same, loading
// and starting it first when needed; null when it cannot be loaded (said once on standard error).
// ready(): for any thread, the calls once the windowing side has finished starting.
const Calls* loaded();
const Calls* load();
bool loadFailed();
const Calls* ready();

}  // namespace windowing
