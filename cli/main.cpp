// vantel: the command line over the core. Exit status 0 on success, 1 when a
// file cannot be read, decoded, imported or written, 2 on a usage error.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "cli/commands.hpp"
#include "cli/failures.hpp"
#include "cli/terminal_text.hpp"
#include "vantel/core/version.hpp"

namespace {

constexpr int failed = 1;
constexpr int usage = 2;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Inspect, convert and merge colour palettes (.color-palette, .ase, .clr)", "vantel"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("vantel ") + vantel::version);

  std::string file, output, format = "hex", prefix = "color", text, space = "srgb";
  std::vector<std::string> others;
  std::optional<std::string> opacity;
  bool json = false, force = false, removeDuplicates = false;

  auto* show = app.add_subcommand("show", "Print a palette's name, format and colours");
  show->add_option("FILE", file, "A .color-palette, .ase or .clr file")->required();
  show->add_flag("--json", json, "Print one JSON object");

  auto* convert = app.add_subcommand("convert", "Import a palette file and save it as a palette document");
  convert->add_option("FILE", file, "A .color-palette, .ase or .clr file")->required();
  convert->add_option("-o,--output", output, "The palette document to write")->required();
  convert->add_flag("--force", force, "Replace OUTPUT if it exists");

  auto* merge = app.add_subcommand("merge", "Merge palettes into the first one and save the result");
  merge->add_option("BASE", file, "The palette the others are merged into")->required();
  merge->add_option("OTHER", others, "Palettes whose colours are appended, in order")->required();
  merge->add_option("-o,--output", output, "The palette document to write")->required();
  merge->add_flag("--remove-duplicates", removeDuplicates, "Skip colours whose hex and opacity BASE already has");
  merge->add_flag("--force", force, "Replace OUTPUT if it exists");

  auto* colors = app.add_subcommand("colors", "Print each colour of a palette in a CSS text format");
  colors->add_option("FILE", file, "A .color-palette, .ase or .clr file")->required();
  colors->add_option("--format", format, "hex, hex-alpha, rgb, rgba, hsl, oklch or css-var")
      ->check(CLI::IsMember({"hex", "hex-alpha", "rgb", "rgba", "hsl", "oklch", "css-var"}))
      ->capture_default_str();
  colors->add_option("--name", prefix, "Custom-property prefix for css-var: PREFIX-1, PREFIX-2, ...")
      ->capture_default_str();

  auto* color = app.add_subcommand("color", "Normalise one colour text and print it in every format");
  color->add_option("TEXT", text, "A hex colour text such as #FF8000 or abc")->required();
  color->add_option("--opacity", opacity, "A decimal number (or nan); clamped to 0...1");
  color->add_option("--space", space, "srgb, displayP3 or genericRGB")
      ->check(CLI::IsMember({"srgb", "displayP3", "genericRGB"}))
      ->capture_default_str();
  color->add_flag("--json", json, "Print one JSON object");

  auto* formats = app.add_subcommand("formats", "List the export formats: id, name, file extension");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "vantel: %s\nRun with --help for more information.\n", e.what());
    return usage;
  }

  try {
    if (show->parsed())
      vantel::cli::show(file, json);
    else if (convert->parsed())
      vantel::cli::convert(file, output, force);
    else if (merge->parsed())
      vantel::cli::merge(file, others, output, removeDuplicates, force);
    else if (colors->parsed())
      vantel::cli::colors(file, format, prefix);
    else if (color->parsed())
      vantel::cli::color(text, opacity, space, json);
    else if (formats->parsed())
      vantel::cli::formats();
  } catch (const vantel::cli::UsageFailure& e) {
    std::fprintf(stderr, "vantel: %s\n", vantel::cli::terminalText(e.what()).c_str());
    return usage;
  } catch (const std::exception& e) {
    // File names and readers' messages may hold anything.
    std::fprintf(stderr, "vantel: %s\n", vantel::cli::terminalText(e.what()).c_str());
    return failed;
  }
  return std::fflush(stdout) == 0 ? 0 : failed;
}
