// sway (wlroots), a compositor that offers activation, on its headless backend with no input
// devices: a covered window of the client's gets no focus from the user's input there, so what
// a request for activation does is the compositor's policy alone. sway refuses to run as root,
// so it runs as the unprivileged user "nobody".
#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace test_support {

class SwayDesktop {
public:
    // sway's `focus_on_window_activation`: "urgent" (its default) or "focus".
    explicit SwayDesktop(const QString &activationPolicy);
    ~SwayDesktop();
    bool start();
    // Points the session's client at this desktop.
    void admit(ClientSession &session) const;

    struct View {
        QString appId;
        bool focused = false;
        bool urgent = false;
        QRect rect; // on the output
    };
    // The windows as sway's tree has them.
    QList<View> views() const;
    std::optional<View> view(const QString &appId) const;
    // A window of another program that takes the focus (weston-flower).
    bool openOtherWindow();
    // The compositor's close request to a window, as sway's "kill" binding sends it.
    bool close(const QString &appId);
    // What the output shows (grim).
    QImage grab() const;

private:
    QString socketPath() const;
    // Runs swaymsg with `arguments`; true when sway answered.
    bool ask(const QStringList &arguments, QByteArray *answer = nullptr) const;

    QString policy_;
    QTemporaryDir dir_;
    QProcess sway_;
    QProcess other_;
};

} // namespace test_support
