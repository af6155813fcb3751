// Opening an address in the user's default browser (the shell's "open").
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class DefaultBrowser {
public:
    virtual ~DefaultBrowser() = default;

    // OpenInDefaultBrowser: the main window's commands, with the main window as the owner.
    virtual void open(const QString &address) = 0;
    // The About window's link, which makes a shell call of its own (on Windows: the verb "open",
    // the system's default show state, the application window as the owner).
    virtual void openLink(const QString &address) { open(address); }

    // The window the shell's windows belong to (Windows; the Linux desktop's opener takes no
    // owner window).
    void setMainWindow(QWidget *window) { mainWindow_ = window; }

protected:
    QWidget *mainWindow() const { return mainWindow_; }

private:
    QPointer<QWidget> mainWindow_;
};

// The desktop's default browser.
std::unique_ptr<DefaultBrowser> makeDesktopDefaultBrowser();
