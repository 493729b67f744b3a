/*
 * Sets up the standard streams in a fixed order, descriptors first, and turns a failed final flush
 * into failedStatus.
 */
#include "standard_streams.h"

#include <cstdio>

#include "failure_report.h"
#include "standard_descriptors.h"
#include "terminal_output.h"

void startProgram() {
    reopenClosedStandardDescriptors();
    startTerminalOutput();
    std::setvbuf(errorStream(), nullptr, _IONBF, 0);
}

int finishStandardOutput(int status, int failedStatus) {
    return flushResults() ? status : failedStatus;
}
