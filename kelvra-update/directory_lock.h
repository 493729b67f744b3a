// Two runs at once in one directory (cron overlapping a run by hand): each
// takes a lock on the directory itself (flock), so that one waits until
// the other is done and then finds its lists as they are; no lock file is
// ever left behind. A dry run shares the lock with other dry runs.
#ifndef KELVRA_UPDATE_DIRECTORY_LOCK_H
#define KELVRA_UPDATE_DIRECTORY_LOCK_H

// Waits for the lock on directory ("" for the current one), shared or not;
// it is held until the program ends. False, errno set, when the directory
// cannot be opened or locked.
bool lockDirectory(const char *directory, bool shared);

#endif
