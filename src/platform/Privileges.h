// What the operating system lets this process do.
#pragma once

// Whether the process runs with the superuser's rights (root). The web engine's sandbox cannot
// run so; for every other user it stays on.
bool runsAsSuperuser();
