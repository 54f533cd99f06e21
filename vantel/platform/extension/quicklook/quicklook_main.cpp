// vantel-quicklook: the preview extension's entry. It asks the principal
// class for the preview of one file and shows the view in a window, or
// writes its picture to a PNG file.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/extension/entry_arguments.hpp"
#include "vantel/platform/extension/entry_messages.hpp"
#include "vantel/platform/extension/extension_description.hpp"
#include "vantel/platform/extension/quicklook/preview_window.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace {

constexpr const char* program = "vantel-quicklook";
constexpr const char* usage =
    "usage: vantel-quicklook [--output OUT.png] FILE\n"
    "Shows a preview of the palette document FILE in a window (Tab shows every colour; a click\n"
    "copies one; Escape, Space or q closes it),\n"
    "or with --output writes the preview picture to OUT.png without a display.\n";

int fail(const std::string& message) { return vantel::platform::extension::reportFailure(program, message); }

int usageError(const std::string& message) {
  return vantel::platform::extension::reportUsageError(program, usage, message);
}

}  // namespace

int main(int argc, char** argv) {
  const vantel::platform::extension::EntryCommandLine line{program, usage,
                                                           vantel::platform::extension::previewExtension.version};
  CLI::App app;
  vantel::platform::extension::prepare(app, line);
  std::string outputText;
  std::vector<std::string> files;
  const CLI::Option* outputOption =
      app.add_option("-o,--output", outputText)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("file", files);
  if (const auto status = vantel::platform::extension::parse(app, line, argc, argv)) return *status;
  const std::optional<std::string> output =
      outputOption->count() > 0 ? std::optional<std::string>(outputText) : std::nullopt;

  if (files.size() != 1) return usageError("expected one FILE");
  const auto url = vantel::platform::URL::fromArgument(files[0]);
  if (!url) return fail("\"" + files[0] + "\" is not a local file path or file:// URI");
  if (output && output->empty()) return usageError("--output needs a file name");

  // Without a window only the drawing layer needs fonts, and its in-memory
  // configuration writes no font cache; the system's would.
  if (output) vantel::platform::useDrawingFontsOnly();

  bool windowShown = false;
  // Opened from a file manager nobody reads standard error: a file that
  // cannot be shown says so in a window too, once there is a display.
  const auto failInWindow = [&](const std::string& message) {
    const int status = fail(message);
    if (output || windowShown) return status;
    try {
      vantel::platform::extension::showMessageWindow(url->lastPathComponent(), "This file cannot be previewed",
                                                     message);
    } catch (const std::exception&) {
      // The message is on standard error already.
    }
    return status;
  };
  try {
    // Ask for a display before any work, so that its absence is reported as such.
    if (!output && !vantel::platform::extension::displayAvailable())
      return fail("no display to show the preview on (set DISPLAY or WAYLAND_DISPLAY, or use --output OUT.png)");
  } catch (const std::exception& unexpected) {
    return fail(unexpected.what());
  }

  try {
    const auto controller = vantel::platform::extension::previewExtension.makePrincipal();
    auto* previewing = dynamic_cast<vantel::platform::PreviewingController*>(controller.get());
    if (previewing == nullptr) return failInWindow("the principal class cannot prepare previews");
    std::optional<vantel::platform::CocoaError> error;
    int calls = 0;
    previewing->preparePreviewOfFile(*url, [&](std::optional<vantel::platform::CocoaError> e) {
      ++calls;
      error = std::move(e);
    });
    if (calls != 1) return failInWindow("the preview provider did not answer exactly once");
    if (error) {
      if (error->code == vantel::platform::CocoaError::fileReadCorruptFile && error->path.empty())
        return failInWindow("\"" + url->path() + "\" is not a palette document");
      return failInWindow(error->what());
    }
    const auto& view = controller->view();
    if (!view || !view->image()) return failInWindow("the preview provider gave no picture");

    if (output) {
      vantel::platform::writeFile(view->image()->pngData(), vantel::platform::URL::fileURL(*output),
                                  vantel::platform::WriteMode::atomic);
      // The name printed is the result a script reads: failing to print it
      // (a full disk, a closed pipe) is a failure too.
      if (std::printf("%s\n", output->c_str()) < 0 || std::fflush(stdout) != 0)
        return fail("cannot print the name of the preview picture");
      return 0;
    }
    windowShown = true;
    vantel::platform::extension::showPreviewWindow(*controller, url->lastPathComponent());
  } catch (const std::exception& unexpected) {
    return failInWindow(unexpected.what());
  }
  return 0;
}
