// A process that has just loaded the library sees NOISYMODE as 1 and BUF as
// the empty text. Run as a program of its own, so that no other test has
// touched the state first.
#include <cstdio>

#include "kelvra.h"

int main() {
    bool fresh = NOISYMODE == 1 && BUF[0] == '\0' && sizeof BUF == 512;
    for (char byte : BUF)
        fresh = fresh && byte == '\0';
    std::puts(fresh ? "library state fresh" : "library state not fresh");
    return fresh ? 0 : 1;
}
