#pragma once

// Bytes the page's script hands to the program: window.zemcopied(bytes)
// copies a Uint8Array into a new block of the program's memory and gives its
// address, a block of at least one byte even for no bytes, which the
// function of the program's it goes to frees with std::free.
namespace heapcopy {

// Sets window.zemcopied up, before any handler of the page's can call it.
void start();

}
