// zandrel-mini-gui: the client proper, started by zandrel-mini with the instance channel it
// claimed (or, started directly, claiming the channel itself).
#include "app/ClientMain.h"

int main(int, char **argv)
{
    return runClient(argv[0]);
}
