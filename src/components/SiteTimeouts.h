// How long the client waits for the site before it treats a request as failed.
#pragma once

namespace site_timeouts {

// Long enough for a slow or congested connection to deliver a page's first bytes (a few seconds
// at worst), short enough that the window is not left waiting as if the client were broken.
inline constexpr int kAnswerMs = 20'000;

} // namespace site_timeouts
