// What the web pane does after each of its events, and the address of its refresh.
#pragma once

#include <QString>

#include <optional>

// After a document has completed: the mini page when it was the local loading page (the engine
// reports it as a file URL, hence forward slashes), otherwise nothing.
std::optional<QString> addressAfterDocumentComplete(const QString &completedUrl);

enum class NavigationFailure {
    Failed, // the document or a frame of it could not be loaded
    RendererGone, // the engine's process for the document died, and the document with it
};

// After a failed navigation: the local error page, except when the error page itself could not
// be loaded (going there again would fail again, without end). A renderer that died takes its
// document with it, whichever page it was, so that one always leads to the error page.
std::optional<QString> addressAfterNavigationError(
    const QString &failedUrl, NavigationFailure failure);

// The longest address handed to the desktop, in characters: every opener takes it as one
// argument (Windows allows 32,767 characters for a whole command line, Linux 128 KiB for one
// argument, and three bytes a character fit that too). Longer ones are dropped with a line on
// stderr, rather than failing unseen in the opener.
inline constexpr qsizetype kMaxHandedOverAddressLength = 32000;

// Whether an address may be handed to the user's default browser: web pages and mail only, so
// that no page can start a program or open a local file through the shell; and no longer than
// kMaxHandedOverAddressLength.
bool mayOpenInDefaultBrowser(const QString &address);

// Where a refresh sends the pane: the mini page fetched anew, FrameUrl followed by a new
// CacheStamp.
QString refreshedFrameAddress();
