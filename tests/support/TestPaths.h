#pragma once

// Where the tests find the source tree, its fixtures and data, the built program, and where they
// write. Every test object is compiled with this header forced in front of it; the paths
// themselves stand in one file generated per build, so that no other test object depends on
// where the tree is checked out and a compiler cache shared between checkouts serves them all.
// Arrays of constant-initialised characters, so a test may read them during its own static
// initialisation.
extern const char kPlantoraSourceFolder[];
extern const char kPlantoraFixturesFolder[];
extern const char kPlantoraDataFolder[];
extern const char kPlantoraTestOutputFolder[];
extern const char kPlantoraProgramFile[];

#define PLANTORA_SOURCE (kPlantoraSourceFolder)
#define PLANTORA_FIXTURES (kPlantoraFixturesFolder)
#define PLANTORA_DATA (kPlantoraDataFolder)
#define PLANTORA_TEST_OUTPUT (kPlantoraTestOutputFolder)
#define PLANTORA_PROGRAM (kPlantoraProgramFile)
