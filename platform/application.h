#pragma once

#include "platform/types.h"

// The program's application object: it runs the message loop on the main
// thread and answers the quit and about requests.
class BApplication {
public:
    explicit BApplication(const char* signature);
    virtual ~BApplication();
    BApplication(const BApplication&) = delete;
    BApplication& operator=(const BApplication&) = delete;

    // Runs the message loop until the application quits.
    void Run();

    virtual void AboutRequested() { }
    // Asks every window to quit; true ends the loop.
    virtual bool QuitRequested();

    // Delivers a message code to the application's loop.
    void PostMessage(uint32 what);

    const char* Signature() const { return m_signature; }

private:
    const char* m_signature;
};

extern BApplication* be_app;
