// Work the window needs first, done on a second core while Qt connects to the display.
#pragma once

#include <thread>

// Reading fontconfig's configuration and font list is about a third of the work before the window maps, yet nothing
// needs it until the first text is measured; the built-in program's recorded run is needed only when the form is
// built. Started before QApplication, both run beside its set-up. Wait() before anything asks Qt for a font, so that
// fontconfig is loaded once. Where there is only one core, the thread costs its start, well under a millisecond.
class StartupPreload {
public:
    StartupPreload();
    ~StartupPreload();
    StartupPreload(const StartupPreload&) = delete;
    StartupPreload& operator=(const StartupPreload&) = delete;

    void Wait();

private:
    std::thread thread_;
};
