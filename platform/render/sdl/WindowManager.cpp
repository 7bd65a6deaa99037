/*
 * Tells whether a fullscreen request has a window manager to answer it, by looking on the X11 root
 * window for the property such a manager sets; a window that cannot be queried counts as managed.
 */
#include "platform/render/sdl/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

bool windowIsManaged(SDL_Window *window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling `info`, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager that follows the desktop conventions names its own window on the root window.
    Display *display = info.info.x11.display;
    // True means look up only: None shows that nobody on this server has ever used the name.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return named;
#else
    return true;
#endif
}

} // namespace platform
