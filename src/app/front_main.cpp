// zandrel-mini: the program the user starts. It links no Qt, so that a second copy hands over
// to the running one and ends in about a millisecond. The first copy goes on into the client
// proper, handing it the channel it claimed.
#include "app/InstanceStartup.h"
#include "platform/FrontProgram.h"

#include <cstdio>

int main()
{
    const instance::Claim claim = instance::claimForThisCopy();
    if (claim.outcome == instance::Outcome::HandedOff)
        return 0;
    if (claim.outcome == instance::Outcome::NoChannel)
        std::fprintf(stderr, "zandrel-mini: running without the single-instance channel: %s\n",
            claim.error.c_str());
    return instance::runClientProper(claim);
}
