// zandrel-mini-client.dll: the client proper on Windows, loaded by zandrel-mini into its own
// process once that process holds the instance window.
#include "app/ClientMain.h"

extern "C" __declspec(dllexport) int zandrel_run_client(int argc, char **argv)
{
    // The program's name and Qt's options, from the front program.
    return runClient(argc, argv);
}
