#include "app/foundation/program/TavrinoxProgram.h"

int main(int argc, char** argv) { return tavrinox::runTavrinoxProgram(argc, argv); }
