#ifndef PLATFORM_STANDARD_DESCRIPTORS_H
#define PLATFORM_STANDARD_DESCRIPTORS_H

// Opens /dev/null on each of descriptors 0, 1 and 2 that the program was
// started without, so that no file opened later takes a standard stream's
// place: standard input and output for reading, standard error for writing.
void reopenClosedStandardDescriptors();

#endif
