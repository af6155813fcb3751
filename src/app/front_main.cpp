// zandrel-mini: the program the user starts. It links no Qt, so that a second copy hands over
// to the running one and ends in about a millisecond. The first copy goes on into the client
// proper, handing it the channel it claimed. Its command line is answered here, first: asking
// for the usage or the version, or a mistake, touches no running copy.
#include "app/CommandLine.h"
#include "app/InstanceStartup.h"
#include "platform/FrontProgram.h"

int main(int argc, char **argv)
{
    const command_line::Request request = command_line::read(argc, argv);
    if (request.action != command_line::Action::Run)
        return command_line::answer(request);
    const instance::Claim claim = instance::claimForThisCopy();
    if (claim.outcome == instance::Outcome::HandedOff)
        return 0;
    instance::reportMissingChannel(claim);
    return instance::runClientProper(claim, request.qtArguments);
}
