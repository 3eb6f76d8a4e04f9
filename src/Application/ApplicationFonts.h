#pragma once
// The program's own fonts (Open Sans, carried in the resources), registered in two steps so that
// the project manager shows sooner: first the faces it draws with (regular and light), then the
// rest (bold, which the dashboard's tiles use) once it is left, before the main window is built.
// Each step registers its fonts once per process, however often it is called.

class ApplicationFonts
{
public:
    // The faces the project manager draws with.
    static void registerProjectManagerFonts();
    // The faces that only the main window uses; with the project manager's faces if not done yet.
    static void registerMainWindowFonts();
};
