#include "app/zem.h"

int main()
{
    auto* application = new zem();
    application->Run();
    delete application;
    return 1;
}
