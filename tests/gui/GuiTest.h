// What the in-process GUI tests share: a default browser that only writes down what it is given,
// a page's answer to a script, and a main() that starts Qt as the client does (the engine's
// sandbox is off for root alone).
#pragma once

#include "TestSupport.h"

#include "app/QtTranslations.h"
#include "app/WebEngineStart.h"
#include "components/TEmbeddedWB.h"
#include "platform/DefaultBrowser.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWebEnginePage>

#include <functional>
#include <memory>

class RecordingBrowser final : public DefaultBrowser {
public:
    void open(const QString &address) override { opened.append(address); }
    QStringList opened;
};

// Runs a script in the page and waits for its answer; false when none comes in time. An answer
// that comes later finds what it writes to still there.
[[nodiscard]] inline bool runScript(QWebEnginePage *page, const QString &script, QVariant &result,
    int timeoutMs = test_support::kDeadlineMs)
{
    struct Answer {
        bool done = false;
        QVariant value;
    };
    const auto answer = std::make_shared<Answer>();
    page->runJavaScript(script, [answer](const QVariant &value) {
        answer->value = value;
        answer->done = true;
    });
    if (!test_support::waitFor([&] { return answer->done; }, timeoutMs)) {
        qWarning("script did not answer: %s", qPrintable(script));
        return false;
    }
    result = answer->value;
    return true;
}

// The addresses of the documents a web pane has completed, as its DocumentComplete reports them,
// since it was watched or last cleared.
class CompletedDocuments {
public:
    explicit CompletedDocuments(TEmbeddedWB *pane) : spy_(pane, &TEmbeddedWB::DocumentComplete) { }
    bool any(const std::function<bool(const QString &)> &wanted) const
    {
        for (const QList<QVariant> &event : spy_) {
            if (wanted(event.at(0).toString()))
                return true;
        }
        return false;
    }
    bool waitUntil(const std::function<bool(const QString &)> &wanted,
        int timeoutMs = test_support::kDeadlineMs) const
    {
        return test_support::waitFor([&] { return any(wanted); }, timeoutMs);
    }
    bool waitUntil(const QString &url) const
    {
        return waitUntil([&](const QString &completed) { return completed == url; });
    }
    bool isEmpty() const { return spy_.isEmpty(); }
    void clear() { spy_.clear(); }

private:
    QSignalSpy spy_;
};

#define ZANDREL_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        const WebEngineSetup webEngine = prepareWebEngine();                                       \
        QApplication app(argc, argv);                                                              \
        QApplication::setQuitOnLastWindowClosed(false);                                            \
        installQtTranslations(app);                                                                \
        webEngine.finish();                                                                        \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
