/* Tells whether another X client holds the pointer grabbed, by trying to
 * grab it: a program that took the mouse and never gave it back leaves every
 * other program on the screen without clicks.
 *
 * Exit code 0: the pointer was free (the grab taken here is given back at
 * once); 1: another client holds it; 2: no display, or the server refused
 * for another reason. The verdict is printed on one line. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    int code = 2;
    switch (status) {
    case GrabSuccess:
        XUngrabPointer(display, CurrentTime);
        XSync(display, False);
        puts("free");
        code = 0;
        break;
    case AlreadyGrabbed:
        puts("grabbed by another client");
        code = 1;
        break;
    case GrabFrozen:
        puts("frozen by another client's grab");
        code = 1;
        break;
    default: printf("the server refused the grab (status %d)\n", status); break;
    }
    XCloseDisplay(display);
    return code;
}
