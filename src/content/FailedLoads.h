// Why a load failed, and what follows from it: the one rule for the web pane's navigations, the
// banner's download and the check made before a retry.
#pragma once

#include <QDebug>
#include <QNetworkReply>
#include <QString>

#include <optional>

enum class LoadFailure {
    Network, // the site was not reached, or said nothing: refused, unresolved, timed out, reset
    Site, // the site answered with an error, or the address is not one to load
    Frame, // a frame inside the document failed; the document itself loaded
    RendererEnded, // the document went with its renderer, which ended by itself
    RendererCrashed, // the document went with its renderer, which crashed or was killed
};

QDebug operator<<(QDebug debug, LoadFailure failure);

// A failed navigation of the engine's, by its code: the engine's negative network error code, an
// HTTP status, or 0 when it gave none (a blocked address).
LoadFailure navigationFailure(int statusCode);
// A fetch's outcome: none when it succeeded (no error, a 2xx status).
std::optional<LoadFailure> fetchFailure(QNetworkReply::NetworkError error, int httpStatus);

// What a failed load does to the retry that waits on its address.
enum class RetryStep {
    TryAgain, // after the next pause
    Settle, // the site has answered: nothing to try again, and the pauses start short
    Leave, // it says nothing of the site: the retry stays as it is
};
RetryStep retryStepAfter(LoadFailure failure);

// What the web pane does after a load of `failedUrl` failed.
struct AfterFailedLoad {
    RetryStep retry = RetryStep::Leave;
    bool reloadAfterCrash = false; // how soon, the count of the minute's crashes decides
    std::optional<QString> next; // where the pane goes now
    friend bool operator==(const AfterFailedLoad &, const AfterFailedLoad &) = default;
};
// The local error page, except when the error page itself failed (going there again would fail
// again, without end). A renderer that ended takes its document with it, whichever page it was,
// so that one always leads to the error page; one that crashed is reloaded instead. The error
// page's own failure says nothing of the site.
AfterFailedLoad afterFailedLoad(const QString &failedUrl, LoadFailure failure);
