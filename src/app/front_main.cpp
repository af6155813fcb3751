// zandrel-mini: the program the user starts. It links no Qt, so that a second copy hands over
// to the running one and ends in about a millisecond. The first copy goes on into the client
// proper, handing it the channel it claimed.
#include "app/InstanceStartup.h"
#include "platform/FrontProgram.h"

int main()
{
    const instance::Claim claim = instance::claimForThisCopy();
    if (claim.outcome == instance::Outcome::HandedOff)
        return 0;
    instance::reportMissingChannel(claim);
    return instance::runClientProper(claim);
}
