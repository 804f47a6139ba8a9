/*
 * Gives the command the standard streams and the window's play function.
 */
#include <iostream>

#include "app/kestrel_main.h"
#include "app/window/play_run.h"

int main(int argc, char** argv) { return app::RunKestrel(argc, argv, std::cout, std::cerr, &app::RunPlay); }
