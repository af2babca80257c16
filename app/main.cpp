// Entry point of polyrun: parse the options, then hand over to the runner.
#include <iostream>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    switch (app::parseOptions(argc, argv, options, error)) {
        case app::ParseResult::Help:
            std::cout << app::helpText();
            return 0;
        case app::ParseResult::Error:
            std::cerr << "polyrun: " << error << '\n';
            return 2;
        case app::ParseResult::Run:
            break;
    }
    return app::run(options);
}
