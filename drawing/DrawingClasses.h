#pragma once

// Enters the persistent classes of pages and drawing primitives into the run-time class
// registry, so that page and symbol files can be read without the project's classes.
// RegisterModelClasses calls it first; calling it again does nothing.
void RegisterDrawingClasses();
