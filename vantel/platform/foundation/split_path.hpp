#pragma once

#include <string>
#include <vector>

// A path that a host put unquoted into a command line it then split at
// blanks, as GLib's g_shell_parse_argv does (PCManFM-Qt's %o): each run of
// spaces, tabs or newlines became a break between two words.
namespace vantel::platform::SplitPath {

/// The path the words were split from. A break inside a name that exists
/// (the folder the host made for the thumbnail, or the output it made) is
/// the run of blanks of the one entry there that fits; any other break, as
/// in a file name still to be written or one that several entries fit, is
/// one space. No words give an empty path.
std::string rejoined(const std::vector<std::string>& words);

}  // namespace vantel::platform::SplitPath
