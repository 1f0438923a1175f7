// SPDX-License-Identifier: MIT
// Asks an X window whether its program is taking events: sends it the
// window manager's _NET_WM_PING and waits for the answer on the root window.
//
//   x11_ping WINDOW_ID [MILLISECONDS]     (default 1000)
//
// Exit status 0 when the answer came in time, 1 when it did not, 2 on a
// usage or connection error. A program whose event loop is blocked cannot
// answer.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: x11_ping WINDOW_ID [MILLISECONDS]\n", stderr);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long patience = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1000;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("x11_ping: cannot open the display\n", stderr);
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer goes to the root window, to those listening for (sub)structure events.
    XSelectInput(display, root, SubstructureNotifyMask | StructureNotifyMask);

    const long stamp = static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF);
    XEvent question{};
    question.xclient.type = ClientMessage;
    question.xclient.window = window;
    question.xclient.message_type = protocols;
    question.xclient.format = 32;
    question.xclient.data.l[0] = static_cast<long>(ping);
    question.xclient.data.l[1] = stamp;
    question.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &question);
    XFlush(display);

    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
    while (std::chrono::steady_clock::now() < give_up) {
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == stamp) {
                XCloseDisplay(display);
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "x11_ping: window %s gave no answer within %ld ms\n", argv[1], patience);
    XCloseDisplay(display);
    return 1;
}
