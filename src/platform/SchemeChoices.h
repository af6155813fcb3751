// The user's remembered answers to "open this link in another program?", one a scheme, kept in
// the user's config folder so that a site's links of one kind (QQ's, say) ask once.
#pragma once

#include <QString>

#include <optional>

namespace scheme_choices {

// The file they are kept in: zandrel-mini/other-programs.ini in the user's config folder
// ($XDG_CONFIG_HOME or ~/.config on Linux, the profile's local application data on Windows),
// worked out anew at each use.
QString file();

// True: open such links without asking; false: never open them; none: ask.
std::optional<bool> remembered(const QString &scheme);
void remember(const QString &scheme, bool open);

} // namespace scheme_choices
