// fontconfig is thread-safe, and the configuration loaded here becomes the one Qt's font database uses; the recorded
// run is a function-local static, so a form built meanwhile waits for it rather than recording it again.
#include "startup_preload.h"

#include "stored_layout.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

StartupPreload::StartupPreload()
    : thread_([] {
          FcInit();
          TheStoredProgram();
      }) {}

StartupPreload::~StartupPreload() { Wait(); }

void StartupPreload::Wait() {
    if (!thread_.joinable()) return;
    thread_.join();
    // The thread's allocator arena keeps the pages fontconfig's parser freed, which the window cannot reuse.
    malloc_trim(0);
}
