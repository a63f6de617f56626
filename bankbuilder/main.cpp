// wavecrate: the sample bank builder. With a display the window is in charge, interactive or
// driven by the command line, unless the command line asks for no window; without one the
// command line runs with the console reporter.
#include <cstdio>
#include <string>

#include "bankbuilder/app.h"
#include "bankbuilder/command_line.h"
#include "bankbuilder/window/run_window.h"

int main(int argc, char** argv) {
    std::string text = join_command_line(argc, argv);
    bool window = display_available() && !hidden_run(text);
    bool blank =
        text.find_first_not_of(std::string(" \t\n\v\f\r") + ARGUMENT_END) == std::string::npos;
    if (!window && blank) {
        std::fprintf(stderr, "wavecrate: no display available; give a command line to build "
                             "without the window (wavecrate -? lists the options)\n");
        return EXIT_BUILD_FAILED;
    }
    start_libraries();
    int code = window ? run_window(argc, argv, standard_encoders())
                      : run_console(text, standard_encoders());
    stop_libraries();
    return code;
}
