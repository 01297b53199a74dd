#include "runtime/url_opener.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vd::runtime {

bool OpenWithDesktopOpener(const std::string& address) {
    // Two forks: the middle process exits at once and is reaped here, so the opener is
    // adopted by init and never lingers as a zombie of the game.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t opener = fork();
        if (opener == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()),
                                  nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vd::runtime
