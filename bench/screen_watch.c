// screen_watch [SECONDS]: watches the whole X screen and tells, in nanoseconds of CLOCK_MONOTONIC,
// when a program's window first changed it ("first-paint") and when the demo site's mini page
// became visible on it ("page"): its navigation bar and a heading bar, each as a run of pixels
// of their colours. Prints "ready" once it holds the screen as it was before; exits after "page",
// or prints "timeout" after SECONDS (30 unless said).
#include <xcb/xcb.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kRun = 60 };
static const uint32_t kNavigationBar = 0xeaf2fb;
static const uint32_t kHeadingBar = 0x1f6fb5;

static int64_t now_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

static xcb_get_image_reply_t *grab(xcb_connection_t *x, const xcb_screen_t *screen)
{
    xcb_get_image_cookie_t cookie = xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
        screen->width_in_pixels, screen->height_in_pixels, ~0u);
    return xcb_get_image_reply(x, cookie, NULL);
}

// Whether some row holds kRun pixels of `colour` in a row (32 bits a pixel, rows unpadded).
static int has_run(const uint32_t *pixels, int width, int height, uint32_t colour)
{
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = pixels + (size_t)y * width;
        int run = 0;
        for (int x = 0; x < width; ++x) {
            run = (row[x] & 0xffffff) == colour ? run + 1 : 0;
            if (run >= kRun)
                return 1;
        }
    }
    return 0;
}

int main(int argc, char **argv)
{
    const int64_t deadline = now_ns() + (int64_t)(argc > 1 ? atoi(argv[1]) : 30) * 1000000000;
    xcb_connection_t *x = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "screen_watch: no display\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const int width = screen->width_in_pixels, height = screen->height_in_pixels;
    xcb_get_image_reply_t *before = grab(x, screen);
    if (!before || xcb_get_image_data_length(before) != width * height * 4) {
        fprintf(stderr, "screen_watch: needs a screen of 32 bits a pixel\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    int painted = 0;
    while (now_ns() < deadline) {
        xcb_get_image_reply_t *shot = grab(x, screen);
        const int64_t at = now_ns();
        if (!shot)
            return 1;
        const uint32_t *pixels = (const uint32_t *)xcb_get_image_data(shot);
        if (!painted && memcmp(pixels, xcb_get_image_data(before), (size_t)width * height * 4)) {
            painted = 1;
            printf("first-paint %lld\n", (long long)at);
            fflush(stdout);
        }
        if (painted && has_run(pixels, width, height, kNavigationBar)
            && has_run(pixels, width, height, kHeadingBar)) {
            printf("page %lld\n", (long long)at);
            return 0;
        }
        free(shot);
        const struct timespec pause = { 0, 2000000 };
        nanosleep(&pause, NULL);
    }
    printf("timeout\n");
    return 0;
}
