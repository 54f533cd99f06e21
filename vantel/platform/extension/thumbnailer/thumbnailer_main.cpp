// vantel-thumbnailer: the freedesktop thumbnailer entry. It turns the host's
// command line into one thumbnail request, runs the reply's drawing
// procedure in memory and only then writes OUTPUT, in place.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/extension/entry_arguments.hpp"
#include "vantel/platform/extension/entry_messages.hpp"
#include "vantel/platform/extension/extension_description.hpp"
#include "vantel/platform/extension/thumbnail_drawing/thumbnail_drawing.hpp"
#include "vantel/platform/foundation/file_error_text.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/same_file.hpp"
#include "vantel/platform/foundation/split_path.hpp"

namespace {

constexpr const char* program = "vantel-thumbnailer";
constexpr int defaultSize = 256;
constexpr int maximumSize = vantel::platform::extension::maximumThumbnailPixels;

constexpr const char* usage =
    "usage: vantel-thumbnailer [-s SIZE] INPUT OUTPUT\n"
    "Writes a PNG thumbnail of at most SIZE x SIZE pixels (default 256, at most 4096)\n"
    "of the palette file INPUT (a path or a file:// URI) to OUTPUT. Words after\n"
    "INPUT are one OUTPUT path that a host split at blanks.\n";

struct Arguments {
  int size = defaultSize;
  std::string input;
  std::string output;
};

int fail(const std::string& message) { return vantel::platform::extension::reportFailure(program, message); }

int usageError(const std::string& message) {
  return vantel::platform::extension::reportUsageError(program, usage, message);
}

std::optional<int> parseSize(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > maximumSize) return std::nullopt;
  return value;
}

// The arguments with every word after INPUT that is no option of ours moved
// behind "--", so that a split OUTPUT whose words start with "-" (a folder
// named "a -b") is read as OUTPUT, not refused as an unknown option. Options
// may still follow INPUT and OUTPUT, as in any command of ours.
std::vector<std::string> operandsLast(int argc, char** argv) {
  std::vector<std::string> options{argv[0]}, operands;
  bool afterInput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") {
      operands.insert(operands.end(), argv + i + 1, argv + argc);
      break;
    }
    const bool sizeApart = word == "-s" || word == "--size";
    const bool option = sizeApart || word.starts_with("-s") || word.starts_with("--size=") || word == "-h" ||
                        word == "--help" || word == "--version";
    if (option || (word.starts_with('-') && word != "-" && !afterInput)) {
      options.emplace_back(word);
      if (sizeApart && i + 1 < argc) options.emplace_back(argv[++i]);
      continue;
    }
    afterInput = true;
    operands.emplace_back(word);
  }
  // With no such word, the words stay as they came, and so do the messages about them.
  if (std::none_of(operands.begin(), operands.end(), [](const std::string& w) { return w.starts_with('-'); }))
    return std::vector<std::string>(argv, argv + argc);
  options.emplace_back("--");
  options.insert(options.end(), operands.begin(), operands.end());
  return options;
}

// Returns the exit status for a usage error, --help or --version; nothing to go on.
std::optional<int> parse(int argc, char** argv, Arguments& arguments) {
  std::vector<std::string> words = operandsLast(argc, argv);
  std::vector<char*> wordPointers;
  for (std::string& word : words) wordPointers.push_back(word.data());
  argc = static_cast<int>(wordPointers.size());
  argv = wordPointers.data();
  const vantel::platform::extension::EntryCommandLine line{program, usage,
                                                           vantel::platform::extension::thumbnailExtension.version};
  CLI::App app;
  vantel::platform::extension::prepare(app, line);
  std::string sizeText;
  std::vector<std::string> positional;
  const CLI::Option* size =
      app.add_option("-s,--size", sizeText)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("files", positional);
  if (const auto status = vantel::platform::extension::parse(app, line, argc, argv)) return status;

  if (size->count() > 0) {
    const auto value = parseSize(sizeText);
    if (!value) return usageError("the size must be a whole number from 1 to 4096, not \"" + sizeText + "\"");
    arguments.size = *value;
  }
  if (positional.size() < 2) return usageError("expected INPUT and OUTPUT");
  arguments.input = positional[0];
  // PCManFM-Qt puts %o into its command line unquoted and splits the line
  // with g_shell_parse_argv, so an output path with blanks arrives as several
  // words: every word after INPUT is OUTPUT, its breaks resolved in the
  // thumbnail folder the host made.
  arguments.output =
      vantel::platform::SplitPath::rejoined(std::vector<std::string>(positional.begin() + 1, positional.end()));
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (const auto status = parse(argc, argv, arguments)) return *status;

  const auto url = vantel::platform::URL::fromArgument(arguments.input);
  if (!url) return fail("\"" + arguments.input + "\" is not a local file path or file:// URI");
  if (vantel::platform::isSameFile(*url, vantel::platform::URL::fileURL(arguments.output)))
    return fail(arguments.output + ": " + vantel::platform::outputIsInputReason);

  // Nothing may read the system's font configuration (absent in GNOME's
  // sandbox) or write a font cache: the in-memory one is the only one.
  vantel::platform::useDrawingFontsOnly();

  try {
    const vantel::platform::Image image = vantel::platform::extension::drawThumbnail(*url, arguments.size);
    const vantel::platform::Data png = image.pngData();
    // In place, as the hosts expect; a write that fails after truncating
    // OUTPUT removes it, one that cannot open it leaves it alone.
    vantel::platform::writeFile(png, vantel::platform::URL::fileURL(arguments.output),
                                vantel::platform::WriteMode::inPlace);
    // OUTPUT is written and closed, and nothing is left to say: the process
    // ends here, without exit handlers and destructors that would free the
    // fonts, font maps and caches piece by piece for the kernel to drop.
    std::_Exit(0);
  } catch (const vantel::platform::CocoaError& error) {
    return fail(vantel::platform::fileErrorLine(error));
  } catch (const std::exception& unexpected) {
    return fail(unexpected.what());
  }
  return 0;
}
