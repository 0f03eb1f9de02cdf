// The whole program on the headless machine. Kept apart from headless.cc so that tests of
// single routines link without the program's frame.
#include "frame/main_loop.h"
#include "platform/headless/headless.h"

void Headless::Start() {
  Start([] { RunEditor(); });
}
