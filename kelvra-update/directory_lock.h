// Two runs at once in one directory (cron overlapping a run by hand): each
// takes a lock on the directory itself (flock), so that one waits until
// the other is done and then finds its lists as they are; no lock file is
// ever left behind. A dry run shares the lock with other dry runs. A run
// that holds the lock for long (stopped with Ctrl-Z, on a hung mount) is
// waited for a few minutes at most, and said to hold it, so that runs from
// cron do not pile up.
#ifndef KELVRA_UPDATE_DIRECTORY_LOCK_H
#define KELVRA_UPDATE_DIRECTORY_LOCK_H

enum LockTaken {
    LOCK_TAKEN,          // held until the program ends
    LOCK_FAILED,         // errno set: the directory cannot be opened or locked
    LOCK_HELD_ELSEWHERE, // another run kept it all the while: said so
};

// Takes the lock on directory ("" for the current one), shared or not, on a
// terminal saying that it waits while another run holds it; *held is then
// the directory's descriptor, which keeps the lock while it is open (until
// the program ends).
LockTaken lockDirectory(const char *directory, bool shared, int *held);

#endif
