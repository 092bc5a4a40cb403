#include "platform/internal.h"

bool live::running() { return false; }
void live::start() { }
void live::requestcreate(BWindow*) { }
void live::requestlimits(BWindow*) { }
void live::present(BWindow*) { }
void live::postapp(uint32 what) { appqueue::post(what); }
void live::runloop() { }
bool live::askquit(BWindow*) { return false; }
void live::stopwindow(BWindow*) { }
void live::finish() { }
