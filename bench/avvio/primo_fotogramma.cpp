// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and waits for its first frame on the X server: the first
// time its top-level window, once mapped, shows a lit pixel at (x, y) on the
// black root. Prints "pid wall-µs cpu-µs" at that moment, then waits for the
// program to end and exits with its status.
// usage: primo_fotogramma X Y PROGRAM [ARGS...]

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

long long microsecondi(clockid_t orologio)
{
    timespec t{};
    if (clock_gettime(orologio, &t) != 0)
        return -1;
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// 0 for black or unreadable, else the pixel's value.
unsigned pixel(xcb_connection_t *x, xcb_window_t finestra, int16_t px, int16_t py)
{
    const xcb_get_image_cookie_t richiesta =
            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, finestra, px, py, 1, 1, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> risposta(
            xcb_get_image_reply(x, richiesta, nullptr), &std::free);
    if (!risposta)
        return 0;
    const uint8_t *dati = xcb_get_image_data(risposta.get());
    unsigned valore = 0;
    for (int i = 0; i < xcb_get_image_data_length(risposta.get()) && i < 4; ++i)
        valore |= unsigned(dati[i]) << (8 * i);
    return valore & 0xFFFFFFu;
}

bool vivo(pid_t figlio, int *stato)
{
    return waitpid(figlio, stato, WNOHANG) == 0;
}

int esito(int stato)
{
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s X Y PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const auto px = static_cast<int16_t>(std::atoi(argv[1]));
    const auto py = static_cast<int16_t>(std::atoi(argv[2]));

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t maschera = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the server has taken the mask before the program starts.
    if (xcb_generic_error_t *errore =
                xcb_request_check(x, xcb_change_window_attributes_checked(x, radice, XCB_CW_EVENT_MASK, &maschera))) {
        std::free(errore);
        return 2;
    }

    const long long inizio = microsecondi(CLOCK_MONOTONIC);
    const pid_t figlio = fork();
    if (figlio < 0)
        return 2;
    if (figlio == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    clockid_t cpu{};
    if (clock_getcpuclockid(figlio, &cpu) != 0)
        cpu = CLOCK_MONOTONIC;

    int stato = 0;
    xcb_window_t finestra = XCB_NONE;
    pollfd attesa{xcb_get_file_descriptor(x), POLLIN, 0};
    while (finestra == XCB_NONE) {
        if (!vivo(figlio, &stato))
            return esito(stato);
        poll(&attesa, 1, 5);
        while (xcb_generic_event_t *evento = xcb_poll_for_event(x)) {
            if ((evento->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                auto *mappa = reinterpret_cast<xcb_map_notify_event_t *>(evento);
                if (mappa->event == radice && !mappa->override_redirect)
                    finestra = mappa->window;
            }
            std::free(evento);
        }
        if (xcb_connection_has_error(x))
            return 2;
    }

    // Polled, not waited for: painting sends no event to another client.
    const timespec pausa{0, 500000};
    long long cpuPrimo = -1;
    long long primo = -1;
    while (vivo(figlio, &stato)) {
        if (pixel(x, finestra, px, py) != 0) {
            cpuPrimo = microsecondi(cpu);
            primo = microsecondi(CLOCK_MONOTONIC);
            break;
        }
        nanosleep(&pausa, nullptr);
    }
    if (primo < 0)
        return esito(stato);
    std::printf("%d %lld %lld\n", int(figlio), primo - inizio, cpuPrimo);
    std::fflush(stdout);
    xcb_disconnect(x);

    while (waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
    }
    return esito(stato);
}
