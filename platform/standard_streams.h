#ifndef PLATFORM_STANDARD_STREAMS_H
#define PLATFORM_STANDARD_STREAMS_H

// Gives each of standard input, output and error that the launcher was started without
// (a closed descriptor 0, 1 or 2) the null device. Called first thing in main: otherwise the
// next file the toolkit opens, such as its display connection, would take that number, and
// the launcher's message on standard output would be written into it.
void OpenClosedStandardStreams();

#endif // PLATFORM_STANDARD_STREAMS_H
