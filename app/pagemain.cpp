// The page's program: the browser hands it no command line, so it plays as
// zem without options does, from the page's own settings, its run kept in
// memory; a run to watch comes as a file or a link the page hands over.
#include "app/commandline.h"
#include "app/session.h"
#include "app/zem.h"
#include "platform/backend.h"
#include "platform/limits.h"
#include "runs/runfile.h"

int main()
{
    endonexhaustion("zem");
    std::optional<runsession> session = opensession(commandline {}, readrunfile);
    choosebackend(nativebackend());
    auto* application = new zem(std::move(*session));
    application->Run();
    return 0;
}
