#include "app/commandline.h"
#include "app/zem.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> status = answercommandline(readcommandline(argc, argv)))
        return *status;
    auto* application = new zem();
    application->Run();
    delete application;
    return 1;
}
