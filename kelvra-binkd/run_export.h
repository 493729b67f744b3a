// kelvra-binkd's run: the newest list of every network of the directory
// (or of -i's base alone) read entry by entry, and the node lines of the
// systems selected written to standard output or the -o file.
#ifndef KELVRA_BINKD_RUN_EXPORT_H
#define KELVRA_BINKD_RUN_EXPORT_H

// Runs the export as the settings say; returns the process status
// (ExportStatus).
int runExport();

#endif
