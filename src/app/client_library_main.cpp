// zandrel-mini-client.dll: the client proper on Windows, loaded by zandrel-mini into its own
// process once that process holds the instance window.
#include "app/ClientMain.h"

extern "C" __declspec(dllexport) int zandrel_run_client()
{
    // Qt on Windows reads the program's name from the system, whatever it is given here.
    char programName[] = "zandrel-mini";
    return runClient(programName);
}
