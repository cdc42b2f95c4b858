// The start-up probe: the program's own start-up (runCalvetra, with every
// window of the window set) until the login window is on screen.
#include "bench/probewatch.h"
#include "platform/programfolder.h"
#include "shell/startup.h"

#include <cstdlib>

using calvetra::bench::watchForFirstWindow;
Q_COREAPP_STARTUP_FUNCTION(watchForFirstWindow)

int main(int argc, char **argv)
{
    // The benchmark's temporary program folder, not the folder of this file.
    if (const char *folder = std::getenv("CALVETRA_BENCH_PROGRAM_FOLDER"))
        calvetra::testing::setProgramFolderOverride(QString::fromLocal8Bit(folder));
    return calvetra::runCalvetra(argc, argv);
}
