/*
 * Reads the command line, then exits with the status it calls for, shares a run, or opens a
 * session and moves it into the application to run.
 */
#include "app/commandline.h"
#include "app/session.h"
#include "app/share.h"
#include "app/zem.h"
#include "platform/backend.h"
#include "platform/limits.h"
#include "runs/runlink.h"

// A run to watch that cannot be played ends the program with this status.
constexpr int status_unplayable = 2;

int main(int argc, char** argv)
{
    ignorewritesignals();
    openstandardfiles();
    endonexhaustion("zem");
    const commandline line = readcommandline(argc, argv);
    // Tests whether there is a status, not its value, so the 0 after --help ends the program too.
    if (const std::optional<int> status = answercommandline(line))
        return *status;
    if (line.share)
        return sharerun(line);
    std::optional<runsession> session = opensession(line, readrunfileorlink);
    if (!session)
        return status_unplayable;
    choosebackend(nativebackend());
    auto* application = new zem(std::move(*session));
    application->Run();
    delete application;
    return 1;
}
