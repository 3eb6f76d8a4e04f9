#pragma once
// The program closing with nobody there (SIGTERM, a desktop session's end that allows no
// question): nothing is asked any more, a question about stopping a work answers itself Stop, and
// every work under way stops at its next safe point. Once begun it lasts until the program ends.
// Readable from any thread.
class UnattendedClose
{
public:
    // A stopped work's clean-up (its scripts removed from a host) may run this long after the
    // close began; past it, its transfers end too.
    static const int CLEANUP_MS = 1500;

    static void begin();
    static bool isOn();
    // Milliseconds since the close began; -1 before.
    static long long elapsedMs();
};
