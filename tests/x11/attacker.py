#!/usr/bin/python3
"""Another client on the saver's display that does one thing to its cover.

Usage: attacker.py ATTACK WINDOW

WINDOW is the cover's id. The attacker prints "done" once the server has
handled what it did, then stays connected for a while (its own windows with
it), so that what it did is not undone by its leaving.
"""
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import shape
from Xlib.protocol import event

LINGER = 3.0  # seconds


def forged_key(d, window, keysym, press):
    keycode = d.keysym_to_keycode(keysym)
    kind = event.KeyPress if press else event.KeyRelease
    return kind(time=X.CurrentTime, root=d.screen().root, window=window,
                same_screen=1, child=X.NONE, root_x=10, root_y=10, event_x=10,
                event_y=10, state=0, detail=keycode)


def forged_keys(d, cover):
    # The password and Return, as a client sends them, not as they are typed.
    for name in list("secret") + ["Return"]:
        keysym = XK.string_to_keysym(name)
        for press in (True, False):
            cover.send_event(forged_key(d, cover, keysym, press), propagate=False)
    d.sync()


def forged_pointer(d, cover):
    root = d.screen().root
    for x in range(100, 400, 50):
        cover.send_event(event.MotionNotify(
            time=X.CurrentTime, root=root, window=cover, same_screen=1, child=X.NONE,
            root_x=x, root_y=x, event_x=x, event_y=x, state=0, detail=0), propagate=False)
    for kind in (event.ButtonPress, event.ButtonRelease):
        cover.send_event(kind(
            time=X.CurrentTime, root=root, window=cover, same_screen=1, child=X.NONE,
            root_x=300, root_y=300, event_x=300, event_y=300, state=0, detail=1),
            propagate=False)
    d.sync()


def own_window(d, x, y, width, height):
    screen = d.screen()
    w = screen.root.create_window(x, y, width, height, 0, screen.root_depth,
                                  background_pixel=screen.white_pixel,
                                  override_redirect=1)
    w.map()
    return w


def attack(d, cover, name):
    if name == "move":
        cover.configure(x=300, y=200)
    elif name == "resize":
        cover.configure(width=200, height=150)
    elif name == "reshape":
        cover.shape_rectangles(shape.SO.Set, shape.SK.Bounding, X.Unsorted, 0, 0,
                               [(0, 0, 200, 150)])
    elif name == "lower":
        cover.configure(stack_mode=X.Below)
    elif name == "unmap":
        cover.unmap()
    elif name == "clear-override-redirect":
        # Mapped again without it, the window manager takes the cover.
        cover.change_attributes(override_redirect=0)
        cover.unmap()
        d.sync()
        cover.map()
    elif name == "reparent":
        parent = own_window(d, 0, 0, 100, 100)
        cover.reparent(parent, 0, 0)
    elif name == "destroy":
        cover.destroy()
    elif name == "forged-keys":
        forged_keys(d, cover)
    elif name == "forged-pointer":
        forged_pointer(d, cover)
    else:
        sys.exit("no attack " + name)


def main():
    name, window = sys.argv[1], int(sys.argv[2], 0)
    d = display.Display()
    attack(d, d.create_resource_object("window", window), name)
    d.sync()
    print("done", flush=True)
    time.sleep(LINGER)


if __name__ == "__main__":
    main()
