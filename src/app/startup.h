#pragma once

// Starts the program: the application with its Chinese texts and font, then the main window, whose
// start-up may end the program before it shows; returns when the program ends.
int RunProgram(int argc, char **argv);
