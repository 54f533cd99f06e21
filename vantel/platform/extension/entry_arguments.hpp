#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "vantel/platform/extension/entry_messages.hpp"

// Every extension entry reads its command line one way, with the library
// that the vantel command line uses: `-oFILE`, `-o FILE`, `--output=FILE`
// and `--` mean the same everywhere.
namespace vantel::platform::extension {

/// What every entry's command line has: its name, its usage text (printed
/// by --help, and after a usage error) and its version.
struct EntryCommandLine {
  const char* program;
  const char* usage;
  const char* version;
};

/// A parser that knows -h/--help and --version; the entry adds its own
/// options and positional arguments.
inline void prepare(CLI::App& app, const EntryCommandLine& line) {
  app.name(line.program);
  app.set_version_flag("--version", std::string(line.program) + " " + line.version);
}

/// Parses the arguments. Returns the exit status when the run ends here:
/// 0 after --help or --version, 2 after a usage error (reported).
inline std::optional<int> parse(CLI::App& app, const EntryCommandLine& line, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(line.usage, stdout);
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::printf("%s\n", version.what());
    return 0;
  } catch (const CLI::ParseError& error) {
    return reportUsageError(line.program, line.usage, error.what());
  }
  return std::nullopt;
}

}  // namespace vantel::platform::extension
