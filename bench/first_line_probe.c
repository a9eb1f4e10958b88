/* Preloaded into a program under measurement: notes, in the file that
 * FIRST_LINE_FILE names, the wall-clock time of its first Xlib line
 * request (XDrawLine, XDrawLines or XDrawSegments), then passes every
 * call on to Xlib. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int noted;

static void note_first_line(void) {
    if (noted)
        return;
    noted = 1;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = getenv("FIRST_LINE_FILE");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out)
        return;
    fprintf(out, "%lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
    fclose(out);
}

int XDrawLine(Display* d, Drawable w, GC gc, int x1, int y1, int x2, int y2) {
    static int (*real)(Display*, Drawable, GC, int, int, int, int);
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "XDrawLine");
    note_first_line();
    return real(d, w, gc, x1, y1, x2, y2);
}

int XDrawLines(Display* d, Drawable w, GC gc, XPoint* points, int n, int mode) {
    static int (*real)(Display*, Drawable, GC, XPoint*, int, int);
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "XDrawLines");
    note_first_line();
    return real(d, w, gc, points, n, mode);
}

int XDrawSegments(Display* d, Drawable w, GC gc, XSegment* segments, int n) {
    static int (*real)(Display*, Drawable, GC, XSegment*, int);
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "XDrawSegments");
    note_first_line();
    return real(d, w, gc, segments, n);
}
