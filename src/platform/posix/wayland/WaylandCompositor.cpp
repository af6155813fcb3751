#include "platform/posix/wayland/WaylandCompositor.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>

#include <wayland-client.h>

#include <poll.h>

#include <chrono>
#include <cstring>

namespace wayland {

namespace {

// How long a compositor may take over an answer before the client goes on without it.
constexpr std::chrono::milliseconds kAnswerWait { 1000 };

struct Globals {
    wl_registry *registry = nullptr;
    xdg_activation_v1 *activation = nullptr;
    bool activationOffered = false;
    bool bindActivation = false;
};

void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) != 0)
        return;
    globals->activationOffered = true;
    if (globals->bindActivation && !globals->activation)
        globals->activation = static_cast<xdg_activation_v1 *>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void withdrawn(void *, wl_registry *, uint32_t) { }

const wl_registry_listener kRegistryListener { announced, withdrawn };

void synced(void *data, wl_callback *, uint32_t)
{
    *static_cast<bool *>(data) = true;
}

const wl_callback_listener kSyncListener { synced };

// The compositor's globals, read on a connection of our own: Qt 6.4 tells no one which it found.
class OwnConnection {
public:
    explicit OwnConnection(bool bindActivation) : display_(wl_display_connect(nullptr))
    {
        if (!display_)
            return;
        globals_.bindActivation = bindActivation;
        globals_.registry = wl_display_get_registry(display_);
        wl_registry_add_listener(globals_.registry, &kRegistryListener, &globals_);
        // Every global is announced before the answer to a sync that follows the request.
        bool allAnnounced = false;
        wl_callback *sync = wl_display_sync(display_);
        wl_callback_add_listener(sync, &kSyncListener, &allAnnounced);
        dispatchUntil(allAnnounced, kAnswerWait);
        wl_callback_destroy(sync);
    }
    ~OwnConnection()
    {
        if (!display_)
            return;
        if (globals_.activation)
            xdg_activation_v1_destroy(globals_.activation);
        wl_registry_destroy(globals_.registry);
        wl_display_disconnect(display_);
    }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    bool isConnected() const { return display_ != nullptr; }
    const Globals &globals() const { return globals_; }

    // Reads the compositor's events until `done`, for no longer than `wait`. A compositor that
    // does not answer must not hold the client.
    bool dispatchUntil(const bool &done, std::chrono::milliseconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done) {
            while (wl_display_prepare_read(display_) != 0) {
                if (wl_display_dispatch_pending(display_) < 0)
                    return false; // the connection failed
            }
            wl_display_flush(display_);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd events { wl_display_get_fd(display_), POLLIN, 0 };
            if (left.count() <= 0 || poll(&events, 1, int(left.count())) <= 0) {
                wl_display_cancel_read(display_);
                return false;
            }
            if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
                return false;
        }
        return true;
    }

private:
    wl_display *display_;
    Globals globals_;
};

struct TokenAnswer {
    QString token;
    bool done = false;
};

void tokenDone(void *data, xdg_activation_token_v1 *, const char *token)
{
    auto *answer = static_cast<TokenAnswer *>(data);
    answer->token = QString::fromUtf8(token);
    answer->done = true;
}

const xdg_activation_token_v1_listener kTokenListener { tokenDone };

} // namespace

bool isTheDisplay()
{
    return QGuiApplication::platformName() == u"wayland";
}

bool offersActivation()
{
    // A client that cannot ask (Qt was handed its connection, WAYLAND_SOCKET) takes the
    // compositor for one that offers activation, as most do.
    static const bool offered = [] {
        const OwnConnection connection(false);
        return !connection.isConnected() || connection.globals().activationOffered;
    }();
    return offered;
}

QString newActivationToken(const QString &appId)
{
    OwnConnection connection(true);
    xdg_activation_v1 *activation = connection.globals().activation;
    if (!activation)
        return {};
    TokenAnswer answer;
    xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &kTokenListener, &answer);
    if (!appId.isEmpty())
        xdg_activation_token_v1_set_app_id(request, appId.toUtf8().constData());
    xdg_activation_token_v1_commit(request);
    connection.dispatchUntil(answer.done, kAnswerWait);
    // The token stays valid once its request object is gone.
    xdg_activation_token_v1_destroy(request);
    return answer.token;
}

} // namespace wayland
