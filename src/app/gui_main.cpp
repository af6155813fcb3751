// zandrel-mini-gui: the client proper, started by zandrel-mini with the instance channel it
// claimed (or, started directly, claiming the channel itself).
#include "app/ClientMain.h"

int main(int argc, char **argv)
{
    return runClient(argc, argv);
}
