#pragma once

// Enters every persistent class of the program into the run-time class registry, so that the
// archive can create objects by the class names it reads. Called once at start before any file
// is read, and by tests that read archives; calling it again does nothing.
//
// Every class declared with DECLARE_SERIAL_CLASS gets one line here, or in RegisterDrawingClasses
// for the classes of drawing/. The explicit list keeps every class linked in: a registration left
// to a static initialiser would vanish without notice when the linker drops its object file from
// the static library.
void RegisterModelClasses();
