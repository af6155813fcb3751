// What the web pane does after each of its events, and the address of its refresh.
#pragma once

#include <QString>

#include <optional>

// After a document has completed: the mini page when it was the local loading page (the engine
// reports it as a file URL, hence forward slashes), otherwise nothing.
std::optional<QString> addressAfterDocumentComplete(const QString &completedUrl);

// Whether the engine's address of a document is the local error page.
bool isErrorPageAddress(const QString &reportedUrl);

// The longest address handed to the desktop, in characters: every opener takes it as one
// argument (Windows allows 32,767 characters for a whole command line, Linux 128 KiB for one
// argument, and three bytes a character fit that too). Longer ones are dropped with a line on
// stderr, rather than failing unseen in the opener.
inline constexpr qsizetype kMaxHandedOverAddressLength = 32000;

// What becomes of an address that is to leave for another program, by the rule browsers keep for
// links to other programs.
enum class HandOver {
    Never, // it would run or show something of this machine's, or it is no address at all
    AtOnce, // a web or mail address: to the default browser (or mail program) at once
    AskFirst, // another program's: the user is asked first
};
// Web and mail addresses (http, https, mailto, news, snews) go at once. Schemes that run or show
// local things (files, scripts, the shell's places, terminals, archives, devices, settings,
// documents from any address) and the program's own never go. Any other scheme asks first. An
// address of another program that holds anything its handler's command line could split on, or
// one longer than kMaxHandedOverAddressLength, never goes.
HandOver handOverRule(const QString &address);

// The scheme that the address's text begins with, in lower case; empty when it begins with none
// (a one-letter "scheme" is a Windows drive).
QString leadingScheme(const QString &address);

// Where a refresh sends the pane: the mini page fetched anew, FrameUrl followed by a new
// CacheStamp.
QString refreshedFrameAddress();
