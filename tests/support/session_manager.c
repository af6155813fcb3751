/* A session manager for the tests (X11 session management, XSMP, as gnome-session and KDE's
 * ksmserver speak it), driven through its standard input:
 *   "checkpoint"  asks every client to save itself, the session going on (a save without logout)
 *   "logout"      asks every client to save itself for the end of the session, then to die
 * It prints SESSION_MANAGER=<address> once it listens, and one line for each thing a client
 * does: "registered", "saved", "closed". It listens on a local socket only. */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern int _IceTransNoListen(const char *protocol); /* libICE's own, as gnome-session uses it */

/* These bound the poll set in main(), which has one slot for standard input and one for each
   listener and connection. */
enum { kMaxClients = 16, kMaxListeners = 8 };

/* The order carries no meaning, as removal moves the last entry into the gap. A connection is
   listed in connections from its acceptance, but here only once its client opens XSMP. */
static SmsConn clients[kMaxClients]; /* those that opened XSMP */
static int clientCount;
static IceConn connections[kMaxClients]; /* every accepted connection */
static int connectionCount;
static int loggingOut;
/* Set by askToSave() to the number of clients asked and counted down by saveYourselfDone(). */
static int savesOutstanding;

static void report(const char *what)
{
    printf("%s\n", what);
    fflush(stdout);
}

/* Fills the gap with the last entry: forgetting A in A, B, C leaves C, B. An unknown connection
   changes nothing. */
static void forgetClient(SmsConn conn)
{
    for (int i = 0; i < clientCount; ++i) {
        if (clients[i] == conn) {
            clients[i] = clients[--clientCount];
            return;
        }
    }
}

/* Takes the connection off the list before closing it, since main() uses the list both to build
   its poll set and to tell whether a connection is still alive. */
static void closeIce(IceConn ice)
{
    for (int i = 0; i < connectionCount; ++i) {
        if (connections[i] == ice) {
            connections[i] = connections[--connectionCount];
            break;
        }
    }
    /* Without this, closing would first negotiate with the other side and might not take effect at
       once. */
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

/* Gives every client a new id, even one that names a previous id, so no session is ever resumed.
   Both strings are ours to free; previousId may be null. */
static Status registerClient(SmsConn conn, SmPointer data, char *previousId)
{
    (void)data;
    free(previousId);
    char *id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    free(id);
    report("registered");
    return 1;
}

/* Grants the interaction at once, with no queue to let clients take turns. */
static void interactRequest(SmsConn conn, SmPointer data, int dialogType)
{
    (void)data;
    (void)dialogType;
    SmsInteract(conn);
}

/* The answer is ignored, so a client cannot cancel a logout. */
static void interactDone(SmsConn conn, SmPointer data, Bool cancelShutdown)
{
    (void)conn;
    (void)data;
    (void)cancelShutdown;
}

/* Does nothing: saves start from the commands on standard input, not at a client's wish. */
static void saveYourselfRequest(SmsConn conn, SmPointer data, int saveType, Bool shutdown,
    int interactStyle, Bool fast, Bool global)
{
    (void)conn, (void)data, (void)saveType, (void)shutdown, (void)interactStyle, (void)fast;
    (void)global;
}

/* Grants the second phase at once, without waiting for other clients. The client reports done only
   after it, so it still counts as one save. */
static void saveYourselfPhase2Request(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsSaveYourselfPhase2(conn);
}

static void saveYourselfDone(SmsConn conn, SmPointer data, Bool success)
{
    (void)data;
    (void)success;
    report("saved");
    /* With three clients the count goes 2, 1, 0, and only the third report gets past this line. */
    if (--savesOutstanding > 0)
        return;
    /* Every client has saved: a checkpoint is complete, a logout goes on to its end. */
    for (int i = 0; i < clientCount; ++i) {
        if (loggingOut)
            SmsDie(clients[i]);
        else
            SmsSaveComplete(clients[i]);
    }
    (void)conn;
}

/* Runs inside IceProcessMessages() when a client says goodbye. The ICE connection must be fetched
   before SmsCleanUp() frees conn, and closed separately because the cleanup leaves it open. */
static void closeConnection(SmsConn conn, SmPointer data, int count, char **reasons)
{
    (void)data;
    SmFreeReasons(count, reasons);
    forgetClient(conn);
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    closeIce(ice);
    report("closed");
}

/* The array and each property belong to the callback, which keeps nothing and so has to free them
   all. */
static void setProperties(SmsConn conn, SmPointer data, int count, SmProp **properties)
{
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    free(properties);
}

/* As with the properties, both the names and their array are ours to free. */
static void deleteProperties(SmsConn conn, SmPointer data, int count, char **names)
{
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

/* Nothing is stored by setProperties(), so the answer is an empty list; the client still needs
   one, as it waits for the reply. */
static void getProperties(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsReturnProperties(conn, 0, NULL);
}

/* Called when a client opens XSMP on an accepted connection. Returning 0 refuses it, which happens
   before anything is recorded when the table is full. */
static Status newClient(SmsConn conn, SmPointer managerData, unsigned long *mask,
    SmsCallbacks *callbacks, char **failureReason)
{
    (void)managerData;
    (void)failureReason;
    if (clientCount == kMaxClients)
        return 0;
    clients[clientCount++] = conn;
    /* Every callback set below needs its bit in the mask, so a new one has to be added in both
       places. */
    memset(callbacks, 0, sizeof(*callbacks));
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

/* Only this user's programs reach the local socket; no further authentication. */
static Bool anyHost(char *hostname)
{
    (void)hostname; /* libICE's to free */
    return True;
}

/* Replaces the library's default handler, which ends the process. After it returns,
   IceProcessMessages() reports the I/O error and main() cleans up that connection. */
static void ignoreIoError(IceConn conn)
{
    (void)conn;
}

/* The flag and the count are set before any request goes out, as saveYourselfDone() relies on
   both. With no clients nothing is sent and nothing is reported. */
static void askToSave(int shutdown)
{
    loggingOut = shutdown;
    savesOutstanding = clientCount;
    for (int i = 0; i < clientCount; ++i)
        SmsSaveYourself(clients[i], SmSaveBoth, shutdown, SmInteractStyleNone, False);
}

int main(void)
{
    char error[256];
    IceSetIOErrorHandler(ignoreIoError);
    if (!SmsInitialize(
            "zandrel-test-session", "1.0", newClient, NULL, anyHost, sizeof error, error)) {
        fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    /* Has to come before IceListenForConnections(), which opens the listeners for all transports
       still allowed. */
    _IceTransNoListen("tcp");
    int listenerCount = 0;
    IceListenObj *listeners = NULL;
    if (!IceListenForConnections(&listenerCount, &listeners, sizeof error, error)
        || listenerCount > kMaxListeners) {
        fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenerCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    char *address = IceComposeNetworkIdList(listenerCount, listeners);
    printf("SESSION_MANAGER=%s\n", address);
    fflush(stdout);
    free(address);

    /* Kept outside the loop, because a command may arrive split over several reads. */
    char line[64];
    size_t lineLength = 0;
    for (;;) {
        struct pollfd fds[1 + kMaxListeners + kMaxClients];
        int count = 0;
        fds[count++] = (struct pollfd) { .fd = STDIN_FILENO, .events = POLLIN };
        for (int i = 0; i < listenerCount; ++i)
            fds[count++] = (struct pollfd) { .fd = IceGetListenConnectionNumber(listeners[i]),
                .events = POLLIN };
        /* Accepting and closing change connections and its order, so this copy keeps the pairing
           between poll slots and connections for the whole round. */
        IceConn polled[kMaxClients];
        const int polledCount = connectionCount;
        for (int i = 0; i < connectionCount; ++i) {
            polled[i] = connections[i];
            fds[count++]
                = (struct pollfd) { .fd = IceConnectionNumber(connections[i]), .events = POLLIN };
        }
        /* A poll interrupted by a signal is simply tried again. */
        if (poll(fds, (nfds_t)count, -1) < 0)
            continue;

        if (fds[0].revents) {
            /* Read without stdio's buffer, where a second line would wait unseen by poll. */
            char chunk[64];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0)
                break; /* the test has gone */
            for (ssize_t i = 0; i < got; ++i) {
                if (chunk[i] != '\n') {
                    /* Keeps 63 characters at most, leaving room for the nul; the rest of a longer
                       line is dropped, and it matches no command. */
                    if (lineLength + 1 < sizeof line)
                        line[lineLength++] = chunk[i];
                    continue;
                }
                line[lineLength] = '\0';
                lineLength = 0;
                if (strcmp(line, "checkpoint") == 0)
                    askToSave(0);
                else if (strcmp(line, "logout") == 0)
                    askToSave(1);
            }
        }
        for (int i = 0; i < listenerCount; ++i) {
            if (!fds[1 + i].revents)
                continue;
            IceAcceptStatus status;
            /* The ICE handshake is not finished yet; it goes on in later IceProcessMessages()
               calls, from the next round on, as this connection has no poll slot in this one. */
            IceConn conn = IceAcceptConnection(listeners[i], &status);
            if (conn && connectionCount < kMaxClients)
                connections[connectionCount++] = conn;
            else if (conn)
                IceCloseConnection(conn);
        }
        for (int i = 0; i < polledCount; ++i) {
            /* Slot 0 is standard input and the listeners follow: with one listener, the first
               connection is at fds[2]. */
            if (!fds[1 + listenerCount + i].revents)
                continue;
            IceConn conn = polled[i];
            int stillOpen = 0;
            /* Only pointers are compared here, since a closed connection must not be dereferenced. */
            for (int j = 0; j < connectionCount; ++j)
                stillOpen |= connections[j] == conn;
            if (!stillOpen) /* closed by the client's close message above */
                continue;
            /* The client went away without a close message. Its XSMP side, if it ever opened one,
               is released before the ICE connection under it. */
            if (IceProcessMessages(conn, NULL, NULL) == IceProcessMessagesIOError) {
                for (int j = 0; j < clientCount; ++j) {
                    if (SmsGetIceConnection(clients[j]) == conn) {
                        SmsConn sms = clients[j];
                        forgetClient(sms);
                        SmsCleanUp(sms);
                        break;
                    }
                }
                closeIce(conn);
                report("closed");
            }
        }
    }
    IceFreeListenObjs(listenerCount, listeners);
    return 0;
}
