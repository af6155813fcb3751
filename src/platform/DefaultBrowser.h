// Opening an address in the user's default browser (the shell's "open").
#pragma once

#include <QString>

#include <memory>

class DefaultBrowser {
public:
    virtual ~DefaultBrowser() = default;
    virtual void open(const QString &address) = 0;
};

// The desktop's default browser.
std::unique_ptr<DefaultBrowser> makeDesktopDefaultBrowser();
