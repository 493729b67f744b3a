// Exit statuses that both programs share.
#ifndef COMMON_RUN_STATUS_H
#define COMMON_RUN_STATUS_H

enum RunStatus {
    STATUS_DONE = 0,
    STATUS_USAGE = 1,         // usage after option errors, or a bad argument
    STATUS_BAD_SEEK = -1,     // shows as 255
    STATUS_CLOSE_FAILED = -1, // closing the nodelist failed
    STATUS_CANNOT_OPEN = 2,   // the nodelist (or its base) cannot be opened
    STATUS_NO_NODELIST = 3,
};

#endif
