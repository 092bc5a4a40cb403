/*
 * Gives the page's script a function that copies bytes into a malloc block the receiver frees.
 */
#include "platform/web/heapcopy.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, heapcopy_start, (), {
    window.zemcopied = (bytes) => {
        const block = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, block);
        return block;
    };
});

}

void heapcopy::start()
{
    heapcopy_start();
}
