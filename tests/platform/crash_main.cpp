// A program that crashes: the runner must end it at once with Wine's
// message and the exception's code as its status, not wait for a debugger.
#include <cstdio>

int main() {
  std::printf("before the fault\n");
  std::fflush(stdout);
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
