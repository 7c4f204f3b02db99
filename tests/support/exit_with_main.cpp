// A window program that ends at once with the exit status its command line
// names: what the desktop runner's own test expects it to hand back.
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) { return std::atoi(commandLine); }
