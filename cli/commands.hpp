#pragma once

#include <optional>
#include <string>
#include <vector>

// The subcommands of `vantel`. Each writes its output to stdout and throws
// on failure; main turns failures into one line on stderr and an exit status.
namespace vantel::cli {

void show(const std::string& file, bool json);
void convert(const std::string& file, const std::string& output, bool force);
void merge(const std::string& base, const std::vector<std::string>& others, const std::string& output,
           bool removeDuplicates, bool force);
void colors(const std::string& file, const std::string& format, const std::string& prefix);
void color(const std::string& text, const std::optional<std::string>& opacity, const std::string& space, bool json);
void formats();

}  // namespace vantel::cli
