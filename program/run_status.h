// Exit statuses that both programs share.
#ifndef PROGRAM_RUN_STATUS_H
#define PROGRAM_RUN_STATUS_H

enum RunStatus {
    STATUS_DONE = 0,
    STATUS_USAGE = 1,         // usage after option errors, or a bad argument
    STATUS_NONE_FOUND = 1,    // a search or JSON run found nothing, as grep
    STATUS_BAD_SEEK = -1,     // shows as 255
    STATUS_CLOSE_FAILED = -1, // closing the nodelist failed
    STATUS_CANNOT_OPEN = 2,   // the nodelist (or its base or directory) cannot be opened
    STATUS_READ_FAILED = 2,   // a read of the nodelist or the country list failed
    STATUS_NO_NODELIST = 3,
    STATUS_OUTPUT_FAILED = 3, // the results cannot be written, or would overwrite the nodelist
};

#endif
