/* Loaded into the client by a test (LD_PRELOAD): the program named by
 * ZANDREL_STOP_BEFORE_DISCONNECT stops itself (SIGSTOP) just before Qt closes its connection to
 * the X server (itself, or through Xlib's XCloseDisplay), so that the test can look at the
 * display while the server still holds all the program left there. Other programs, the engine's
 * processes among them, and the program's connections of its own (a look at whether there is a
 * display at all, at start) are not touched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

typedef struct xcb_connection_t xcb_connection_t;

void xcb_disconnect(xcb_connection_t *connection)
{
    void (*disconnect)(xcb_connection_t *) = NULL;
    *(void **)&disconnect = dlsym(RTLD_NEXT, "xcb_disconnect");
    const char *program = getenv("ZANDREL_STOP_BEFORE_DISCONNECT");
    Dl_info caller;
    if (program && strcmp(program_invocation_short_name, program) == 0
        && dladdr(__builtin_return_address(0), &caller) && caller.dli_fname
        && (strstr(caller.dli_fname, "Qt6XcbQpa") || strstr(caller.dli_fname, "libX11")))
        raise(SIGSTOP);
    if (disconnect)
        disconnect(connection);
}
