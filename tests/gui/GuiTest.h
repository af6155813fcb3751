// What the in-process GUI tests share: a default browser that only writes down what it is given,
// and a main() that starts Qt as the client does (the engine's sandbox is off for root alone).
#pragma once

#include "app/GraphicsBackend.h"
#include "components/TsfFlashPlayer.h"
#include "platform/DefaultBrowser.h"
#include "platform/Privileges.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

class RecordingBrowser final : public DefaultBrowser {
public:
    void open(const QString &address) override { opened.append(address); }
    QStringList opened;
};

#define ZANDREL_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (runsAsSuperuser())                                                                     \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                           \
        TsfFlashPlayer::registerPlayerScheme();                                                    \
        QApplication app(argc, argv);                                                              \
        QApplication::setQuitOnLastWindowClosed(false);                                            \
        chooseGraphicsBackend();                                                                   \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
