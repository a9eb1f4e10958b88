// RegisterClass, UnregisterClass, GetClassInfo.
#include "window/window_class.h"

#include "core/faults.h"
#include "core/trace.h"
#include "window/atoms.h"
#include "window/state.h"

#include "text/ansi.h"

#include <algorithm>

namespace win16::window {
namespace {

// An atom passed as a name is a small number in a pointer, so it must be recognised before
// anything reads it as a string.
bool same_name(const WindowClass& c, LPCSTR name) {
    if (IS_INTRESOURCE(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return text::compare_no_case(c.name, name) == 0;
}

} // namespace

// A name is taken per instance: two modules may each have a class of the same name, but one module
// may not register it twice, even in different case.
WindowClass* ClassRegistry::add(const WNDCLASS& wc, ATOM atom) {
    for (const auto& c : classes_)
        if (c->instance == wc.hInstance && same_name(*c, wc.lpszClassName))
            return nullptr;
    // Held by pointer, so the WindowClass addresses given out stay valid when the vector grows.
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->atom = atom;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    // A negative count becomes 0, so that later sizes cannot go below nothing.
    c->class_extra = std::max<int>(0, wc.cbClsExtra);
    c->window_extra = std::max<int>(0, wc.cbWndExtra);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    classes_.push_back(std::move(c));
    return classes_.back().get();
}

WindowClass* ClassRegistry::find(LPCSTR name, HINSTANCE instance) {
    if (!name)
        return nullptr;
    // The first shared match is only kept in reserve, since the instance's own class may come
    // later in the list. With a global class first and the caller's own of that name second, the
    // second is returned.
    WindowClass* shared = nullptr;
    for (const auto& c : classes_) {
        if (!same_name(*c, name))
            continue;
        if (c->instance == instance)
            return c.get();
        if (!shared && (c->instance == 0 || (c->style & CS_GLOBALCLASS)))
            shared = c.get();
    }
    return shared;
}

bool ClassRegistry::remove(LPCSTR name, HINSTANCE instance) {
    auto it = std::find_if(classes_.begin(), classes_.end(), [&](const auto& c) {
        return c->instance == instance && same_name(*c, name);
    });
    // Living windows point to their class, so it cannot go while its count is above 0.
    if (it == classes_.end() || (*it)->windows > 0)
        return false;
    classes_.erase(it);
    return true;
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

ATOM WINAPI RegisterClass(const WNDCLASS* lpWndClass) {
    trace::Call call("RegisterClass", lpWndClass);
    // The name must be a real string, because its text is stored in the class. The fault setting
    // applies only to calls made by the program, so the layer's own registrations are not failed
    // by it.
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc ||
        IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        (call.from_program() && faults::should_fail("RegisterClass")))
        return call.result(ATOM{0});
    ATOM atom = static_cast<ATOM>(add_atom(lpWndClass->lpszClassName));
    if (!atom || !state().classes.add(*lpWndClass, atom))
        return call.result(ATOM{0});
    return call.result(atom);
}

BOOL WINAPI UnregisterClass(LPCSTR lpszClassName, HINSTANCE hInstance) {
    trace::Call call("UnregisterClass", lpszClassName, hInstance);
    return call.result(BOOL{state().classes.remove(lpszClassName, hInstance)});
}

BOOL WINAPI GetClassInfo(HINSTANCE hInstance, LPCSTR lpszClassName, WNDCLASS* lpWndClass) {
    trace::Call call("GetClassInfo", hInstance, lpszClassName, lpWndClass);
    WindowClass* c = state().classes.find(lpszClassName, hInstance);
    // find gives null for a null name, so that case ends here too.
    if (!c || !lpWndClass)
        return call.result(BOOL{FALSE});
    lpWndClass->style = c->style;
    lpWndClass->lpfnWndProc = c->proc;
    lpWndClass->cbClsExtra = static_cast<INT>(c->class_extra);
    lpWndClass->cbWndExtra = static_cast<INT>(c->window_extra);
    lpWndClass->hInstance = c->instance;
    lpWndClass->hIcon = c->icon;
    lpWndClass->hCursor = c->cursor;
    lpWndClass->hbrBackground = c->background;
    lpWndClass->lpszMenuName = nullptr;
    // The caller's own pointer, string or atom, goes back, so the result does not depend on the
    // registry's copy of the name.
    lpWndClass->lpszClassName = lpszClassName;
    return call.result(BOOL{TRUE});
}
