// vantel: the command line over the core. Exit status 0 on success, 1 when a
// file cannot be read, decoded, imported or written (or a colour text is no
// colour), 2 on a usage error.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "vantel/cli/commands.hpp"
#include "vantel/cli/failures.hpp"
#include "vantel/cli/palette_files.hpp"
#include "vantel/cli/palette_writers.hpp"
#include "vantel/cli/suggestion.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/version.hpp"

namespace {

constexpr int failed = 1;
constexpr int usage = 2;

constexpr const char* exitStatuses =
    "\nExit status:\n"
    "  0  success\n"
    "  1  a file could not be read, imported or written (the other files still ran)\n"
    "  2  a usage error";  // the help's last line: CLI11 ends it

std::string footer(const char* examples) { return std::string("Examples:\n") + examples + exitStatuses; }

void usageError(const std::string& message) {
  std::fprintf(stderr, "vantel: %s\nRun 'vantel --help' for more information.\n",
               vantel::cli::terminalText(message).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantel::cli;
  CLI::App app{"Inspect, convert and export colour palettes", "vantel"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("vantel ") + vantel::version);
  app.footer(
      footer("  vantel show palette.ase\n"
             "  vantel color 'oklch(70% 0.15 30)'\n"
             "  vantel help convert\n"));

  Inputs inputs;
  std::string output, format = "hex", prefix = "color", text, space = "srgb", colorChoice = "auto";
  std::optional<std::string> writerFormat, exportOutput, opacity;
  bool json = false, force = false, removeDuplicates = false, grid = false;
  const std::string fileHelp = "Palette files (" + readableExtensions() + "); - reads standard input";
  const char* fromHelp = "The format of standard input, as an extension (ase, clr, ...); else told from its content";
  const std::string writerHelp = "The writer, whatever OUTPUT's extension: " + formatIDs();
  const std::string outputHelp = "The file to write, its writer chosen by its extension (" + writerExtensions() +
                                 ", or an export format's); - for standard output";

  auto* show = app.add_subcommand("show", "Print each palette's name, format and colours");
  show->add_option("FILE", inputs.files, fileHelp)->required();
  show->add_flag("--json", json, "Print JSON: one object, or an array of them for several files");
  const auto addColorChoice = [&colorChoice](CLI::App* command) {
    command->add_option("--color", colorChoice, "Colour blocks: auto (on a colour terminal), always or never")
        ->check(CLI::IsMember({"auto", "always", "never"}))
        ->capture_default_str();
  };
  addColorChoice(show);
  show->add_flag("--grid", grid, "Print the colours as a grid of blocks as wide as the terminal");
  show->add_option("--from", inputs.from, fromHelp);
  show->footer(
      footer("  vantel show palette.ase\n"
             "  vantel show --grid palette.gpl\n"
             "  vantel show --json *.ase *.clr\n"
             "  curl -s https://example.org/p.ase | vantel show -\n"));

  auto* colors = app.add_subcommand("colors", "Print each colour of palettes in a CSS text format");
  colors->add_option("FILE", inputs.files, fileHelp)->required();
  colors->add_option("--format", format, "hex, hex-alpha, rgb, rgba, hsl, oklch or css-var")
      ->check(CLI::IsMember({"hex", "hex-alpha", "rgb", "rgba", "hsl", "oklch", "css-var"}))
      ->capture_default_str();
  colors->add_option("--name", prefix, "Custom-property prefix for css-var: PREFIX-1, PREFIX-2, ...")
      ->capture_default_str();
  colors->add_option("--from", inputs.from, fromHelp);
  addColorChoice(colors);
  colors->footer(
      footer("  vantel colors palette.ase\n"
             "  vantel colors --format css-var --name brand brand.clr\n"
             "  vantel colors --format oklch a.ase b.ase\n"));

  auto* exporter = app.add_subcommand("export", "Write palettes in an export format (vantel formats lists them)");
  exporter->add_option("FILE", inputs.files, fileHelp)->required();
  exporter->add_option("--format", format, "The export format's id: json, css, scss, tailwind, swift, androidXML")
      ->required();
  exporter->add_option("-o,--output", exportOutput,
                       "The file to write (- for standard output, the default); for several files, a folder");
  exporter->add_flag("--force", force, "Replace files that exist");
  exporter->add_option("--from", inputs.from, fromHelp);
  exporter->footer(
      footer("  vantel export palette.ase --format css\n"
             "  vantel export palette.clr --format tailwind -o tailwind.config.js\n"
             "  vantel export *.ase --format scss -o styles/\n"));

  auto* convert = app.add_subcommand("convert", "Import a palette file and write it in another format");
  convert->add_option("FILE", text, fileHelp)->required();
  convert->add_option("-o,--output", output, outputHelp)->required();
  convert->add_option("--format", writerFormat, writerHelp);
  convert->add_flag("--force", force, "Replace OUTPUT if it exists");
  convert->add_option("--from", inputs.from, fromHelp);
  convert->footer(
      footer("  vantel convert palette.ase -o palette.gpl\n"
             "  vantel convert - --from clr -o colours.css < colours.clr\n"
             "  vantel convert palette.ase -o - --format color-palette\n"));

  auto* merge = app.add_subcommand("merge", "Merge palettes into the first one and write the result");
  merge->add_option("BASE", text, "The palette the others are merged into")->required();
  std::vector<std::string> others;
  merge->add_option("OTHER", others, "Palettes whose colours are appended, in order")->required();
  merge->add_option("-o,--output", output, outputHelp)->required();
  merge->add_option("--format", writerFormat, writerHelp);
  merge->add_flag("--remove-duplicates", removeDuplicates, "Skip colours whose hex and opacity BASE already has");
  merge->add_flag("--force", force, "Replace OUTPUT if it exists");
  merge->add_option("--from", inputs.from, fromHelp);
  merge->footer(
      footer("  vantel merge base.color-palette extra.ase -o all.color-palette\n"
             "  vantel merge a.ase b.ase c.clr -o all.color-palette --remove-duplicates\n"));

  auto* color = app.add_subcommand("color", "Read one colour as CSS does and print it in every format");
  color->add_option("TEXT", text, "#RGB, #RRGGBB(AA), a CSS name, rgb(), hsl() or oklch()")->required();
  color->add_option("--opacity", opacity, "A decimal number (or nan), clamped to 0...1; wins over the text's alpha");
  color->add_option("--space", space, "srgb, displayP3 or genericRGB")
      ->check(CLI::IsMember({"srgb", "displayP3", "genericRGB"}))
      ->capture_default_str();
  color->add_flag("--json", json, "Print one JSON object");
  addColorChoice(color);
  color->footer(
      footer("  vantel color '#ff8000'\n"
             "  vantel color 'hsl(210 40% 50% / 0.8)' --json\n"
             "  vantel color rebeccapurple --space displayP3\n"));

  auto* formats = app.add_subcommand("formats", "List the export formats: id, name, file extension");
  formats->footer(
      footer("  vantel formats\n"
             "  vantel formats | cut -f1\n"));

  auto* help = app.add_subcommand("help", "Print the help of a command: vantel help COMMAND");
  help->allow_extras();

  // `vantel help SUB` is `vantel SUB --help`; an unknown command is named,
  // with the nearest one when it is a slip.
  std::vector<std::string> names;
  for (const CLI::App* sub : {show, colors, exporter, convert, merge, color, formats, help})
    names.push_back(sub->get_name());
  std::vector<std::string> arguments(argv, argv + argc);
  auto unknownCommand = [&](const std::string& word) {
    std::string message = "'" + word + "' is not a vantel command";
    if (const auto suggestion = nearest(word, names))
      message += "; did you mean '" + *suggestion + "'?";
    else
      message += " (commands: " + CLI::detail::join(names, ", ") + ")";
    usageError(message);
    return usage;
  };
  if (arguments.size() > 1 && !arguments[1].starts_with("-")) {
    if (std::find(names.begin(), names.end(), arguments[1]) == names.end()) return unknownCommand(arguments[1]);
    if (arguments[1] == "help") {
      if (arguments.size() > 3) {
        usageError("help takes one command");
        return usage;
      }
      if (arguments.size() == 3 && std::find(names.begin(), names.end(), arguments[2]) == names.end())
        return unknownCommand(arguments[2]);
      arguments.erase(arguments.begin() + 1);
      arguments.push_back("--help");
    }
  }
  std::vector<const char*> rewritten;
  for (const std::string& argument : arguments) rewritten.push_back(argument.c_str());

  try {
    app.parse(static_cast<int>(rewritten.size()), const_cast<char**>(rewritten.data()));
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    usageError(e.what());
    return usage;
  }

  bool ok = true;
  try {
    if (inputs.from && !isReadableExtension(*inputs.from))
      throw UsageFailure("--from takes an extension that a reader takes (" + readableExtensions() + "), not \"" +
                         *inputs.from + "\"");
    if (convert->parsed() || merge->parsed()) {
      inputs.files.insert(inputs.files.begin(), text);
      inputs.files.insert(inputs.files.end(), others.begin(), others.end());
    }
    if (inputs.from && std::find(inputs.files.begin(), inputs.files.end(), "-") == inputs.files.end())
      throw UsageFailure("--from names the format of standard input, and no FILE is -");
    if (std::count(inputs.files.begin(), inputs.files.end(), "-") > 1)
      throw UsageFailure("standard input (-) can be read only once");

    if (show->parsed())
      ok = vantel::cli::show(inputs, json, colorChoice, grid);
    else if (colors->parsed())
      ok = vantel::cli::colors(inputs, format, prefix, colorChoice);
    else if (exporter->parsed())
      ok = exportPalettes(inputs, format, exportOutput, force);
    else if (convert->parsed())
      vantel::cli::convert(inputs, output, writerFormat, force);
    else if (merge->parsed())
      vantel::cli::merge(inputs, output, writerFormat, removeDuplicates, force);
    else if (color->parsed())
      vantel::cli::color(text, opacity, space, json, colorChoice);
    else if (formats->parsed())
      vantel::cli::formats();
  } catch (const UsageFailure& e) {
    usageError(e.what());
    return usage;
  } catch (const std::exception& e) {
    report(e);
    return failed;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "vantel: standard output: write error\n");
    return failed;
  }
  return ok ? 0 : failed;
}
