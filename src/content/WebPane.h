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

// Whether the engine's address of a document is the local error page.
bool isErrorPageAddress(const QString &reportedUrl);

// The longest address handed to the desktop, in characters: every opener takes it as one
// argument (Windows allows 32,767 characters for a whole command line, Linux 128 KiB for one
// argument, and three bytes a character fit that too). Longer ones are dropped with a line on
// stderr, rather than failing unseen in the opener.
inline constexpr qsizetype kMaxHandedOverAddressLength = 32000;

// Whether an address may be handed to the desktop's opener, as a browser hands a link to another
// program: any address that begins with its scheme, except schemes that run or show local things
// (files, scripts, the shell's places, troubleshooters, searches of the disk) and the program's
// own; and no longer than kMaxHandedOverAddressLength.
bool mayOpenInDefaultBrowser(const QString &address);

// Where a refresh sends the pane: the mini page fetched anew, FrameUrl followed by a new
// CacheStamp.
QString refreshedFrameAddress();
