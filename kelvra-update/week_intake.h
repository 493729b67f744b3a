// kelvra-update -d DIR: the directories where the week's files arrive (the
// file areas and the inbound where the mailer's tic processor files what
// the file echoes bring), each read as if its files stood in the nodelist
// directory. A full list there newer than its network's newest, by the date
// of its first line, that holds its own CRC is taken in: copied into the
// nodelist directory under its own name as a made list is put in place (no
// name until complete and flushed, never over a file there) and from then
// on the network's newest; in a dry run it is read where it stands. The
// nodediffs there are applied from where they stand. Nothing there is ever
// changed; the files of a network with no list in the nodelist directory,
// and whatever is no list or nodediff, are left alone without a word.
#ifndef KELVRA_UPDATE_WEEK_INTAKE_H
#define KELVRA_UPDATE_WEEK_INTAKE_H

struct UpdateRun;
struct Network;

// Takes in the full lists of every intake directory, a line for each ("...
// taken from DIR, CRC 12345 holds"); the run's scans then hold them. False
// when one newer than its network's newest could not be taken (said).
bool takeInLists(UpdateRun *run);

// Adds the nodediffs that the intake directories hold for network to its
// nodediffs, each standing where it is. False after a failure, said.
bool addIntakeDiffs(const UpdateRun &run, Network *network);

#endif
