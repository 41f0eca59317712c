// Popgrid: the desktop game, the headless bot runner and the screenshot maker.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppSetup.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/EditorApp.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    // Taken before all other work and on the steady clock, so the time handed to RunDesktop lies
    // before the parsing of the arguments.
    const double start = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    AppSetup::TuneAllocator();
    // argv[0], the program's own name, is left out of the parsing.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "popgrid: %s\n%s", error.c_str(), UsageText(AppSetup::SaveFileText()).c_str());
        return 2;
    }
    if (options->Help) {
        std::fputs(UsageText(AppSetup::SaveFileText()).c_str(), stdout);
        return 0;
    }
    // Desktop breaks out of the switch rather than returning inside it, so a mode not listed here
    // would also end up at the last line.
    switch (options->RunMode) {
    case CommandLine::Mode::Headless: return RunHeadless(*options);
    case CommandLine::Mode::Screenshot: return RunScreenshot(*options);
    case CommandLine::Mode::Edit: return RunEditor(*options);
    case CommandLine::Mode::Balance: return RunBalance(*options, argv[0]);
    case CommandLine::Mode::Desktop: break;
    }
    return RunDesktop(*options, start);
}
