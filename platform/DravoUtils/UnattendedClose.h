#pragma once
// The program closing with nobody there (SIGTERM, a desktop session's end that allows no
// question): nothing is asked any more, a question about stopping a work answers itself Stop, and
// every work under way stops at its next safe point. Once begun it lasts until the program ends.
// Readable from any thread.
class UnattendedClose
{
public:
    static void begin();
    static bool isOn();
};
