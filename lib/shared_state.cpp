/*
 * Defines two writable globals that callers throughout the process share.
 */
#include "kelvra.h"

int32_t NOISYMODE = 1;
char BUF[KELVRA_LINE_SIZE] = {0};
