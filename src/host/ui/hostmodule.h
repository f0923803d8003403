#pragma once

// What module start-up makes in both deliverables: the data folder ("Plenvik",
// chosen here once for the whole process), the cell editors of the property
// grid (ids 0 to 11), the tool registry (GBootManager) and the alias writer
// (GAliasManager). Created once before any tool runs, freed when the module
// goes; calling either twice is harmless.
void CreateModuleObjects();
void FreeModuleObjects();

// Registers the six tools in their fixed order, so the tool bar's numbers
// start the same tools in both deliverables: 1 "PSD", 2 "Face", 3 "Serif",
// 4 "Explorer", 5 "Music", 6 "Debug". Each milestone is logged
// ("RegisterTool 1" …).
void RegisterStandardTools();
