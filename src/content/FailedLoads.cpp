#include "content/FailedLoads.h"

#include "content/SiteAddresses.h"
#include "content/WebPane.h"

#include <algorithm>

namespace {

// The engine's network error codes (net/base/net_error_list.h) that mean the site was not
// reached, or said nothing at all.
constexpr int kNetworkFailures[] = {
    -7, // TIMED_OUT (also the pane's own bound on the site's answer)
    -21, // NETWORK_CHANGED
    -100, // CONNECTION_CLOSED
    -101, // CONNECTION_RESET
    -102, // CONNECTION_REFUSED
    -104, // CONNECTION_FAILED
    -105, // NAME_NOT_RESOLVED
    -106, // INTERNET_DISCONNECTED
    -109, // ADDRESS_UNREACHABLE
    -118, // CONNECTION_TIMED_OUT
    -130, // PROXY_CONNECTION_FAILED
    -137, // NAME_RESOLUTION_FAILED
    -324, // EMPTY_RESPONSE
};

bool isNetworkFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer's own time bound
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

QDebug operator<<(QDebug debug, LoadFailure failure)
{
    static const char *const names[]
        = { "the network", "the site", "a frame", "the renderer ended", "the renderer crashed" };
    return debug << names[int(failure)];
}

LoadFailure navigationFailure(int statusCode)
{
    const bool network
        = std::find(std::begin(kNetworkFailures), std::end(kNetworkFailures), statusCode)
        != std::end(kNetworkFailures);
    return network ? LoadFailure::Network : LoadFailure::Site;
}

std::optional<LoadFailure> fetchFailure(QNetworkReply::NetworkError error, int httpStatus)
{
    if (error == QNetworkReply::NoError && httpStatus / 100 == 2)
        return std::nullopt;
    return isNetworkFailure(error) ? LoadFailure::Network : LoadFailure::Site;
}

RetryStep retryStepAfter(LoadFailure failure)
{
    switch (failure) {
    case LoadFailure::Network:
        return RetryStep::TryAgain;
    case LoadFailure::Site:
    case LoadFailure::Frame:
    case LoadFailure::RendererEnded:
        return RetryStep::Settle;
    case LoadFailure::RendererCrashed:
        break; // reloaded by the count of crashes, not by the network's pauses
    }
    return RetryStep::Leave;
}

AfterFailedLoad afterFailedLoad(const QString &failedUrl, LoadFailure failure)
{
    if (failure == LoadFailure::RendererCrashed)
        return { RetryStep::Leave, true, std::nullopt };
    if (isErrorPageAddress(failedUrl)) {
        if (failure == LoadFailure::RendererEnded)
            return { RetryStep::Leave, false, ErrorPageUrl() };
        return {};
    }
    return { retryStepAfter(failure), false, ErrorPageUrl() };
}
