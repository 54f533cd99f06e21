#pragma once

#include <optional>
#include <string>
#include <vector>

// The subcommands of `vantel`. Each writes its output to stdout (or the file
// it is given) and its status lines to stderr. The commands over several
// files report a failed file on stderr and go on; they return false when
// any failed. Anything else that fails throws, and main reports it.
namespace vantel::cli {

/// The palette files a command reads; "-" is standard input, its format
/// `from` (an extension) or else recognised from the content.
struct Inputs {
  std::vector<std::string> files;
  std::optional<std::string> from;
};

/// `color` chooses colour blocks (auto, always, never); `grid` prints the
/// colours as a grid of blocks rather than a list.
bool show(const Inputs& inputs, bool json, const std::string& color, bool grid = false);
bool colors(const Inputs& inputs, const std::string& format, const std::string& prefix,
            const std::string& color = "never");
bool exportPalettes(const Inputs& inputs, const std::string& format, const std::optional<std::string>& output,
                    bool force);
void convert(const Inputs& input, const std::string& output, const std::optional<std::string>& format, bool force);
void merge(const Inputs& inputs, const std::string& output, const std::optional<std::string>& format,
           bool removeDuplicates, bool force);
void color(const std::string& text, const std::optional<std::string>& opacity, const std::string& space, bool json,
           const std::string& color = "never");
void formats();

}  // namespace vantel::cli
