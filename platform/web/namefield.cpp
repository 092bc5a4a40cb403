#include "platform/web/namefield.h"

#include "platform/types.h"
#include "platform/web/input.h"
#include "platform/web/page.h"

#include <emscripten/emscripten.h>

#include <string>

// One character typed into the name field, as that key's bytes: its UTF-8
// bytes, at most four, the first in the lowest byte of packed.
extern "C" EMSCRIPTEN_KEEPALIVE void zemtyped(uint32 packed, int count)
{
    std::string bytes;
    for (int i = 0; i < count && i < 4; ++i)
        bytes += static_cast<char>(packed >> (8 * i));
    input::send(std::move(bytes));
}

void namefield::start()
{
    page::startnamefield();
}

void namefield::textentry(BWindow*, bool open)
{
    page::opennamefield(open);
}
