#pragma once

#include "platform/types.h"

#include <cstddef>
#include <string>
#include <string_view>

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
    // A file the player handed over, dropped onto the program or picked for
    // it: its name, its size and, when that is within the limit asked for,
    // its bytes (else none). Gives what the player is to be told, or nothing.
    virtual std::string FileReceived(const std::string&, std::size_t, std::string_view) { return {}; }
    // Asks every window to quit; true ends the loop.
    virtual bool QuitRequested();

    // Delivers a message code to the application's loop.
    void PostMessage(uint32 what);
    // The player may hand over files, whose bytes FileReceived gets up to
    // this size, where the platform takes files from the player (the page).
    void AcceptFiles(std::size_t limit);

    const char* Signature() const { return m_signature; }

private:
    const char* m_signature;
};

extern BApplication* be_app;
