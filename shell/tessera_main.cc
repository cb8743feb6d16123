// tessera_main.cc -- the tessera program.
#include "shell/run.h"

int main(int argc, char** argv) { return tessera::shell::RunTessera(argc, argv); }
