#pragma once

// Gives each tool window class its window factory. Only the two deliverables
// (and tests that start whole tools) call it: they alone link every tool's
// windows. A class whose factory was never given fails to start.
void InstallToolForms();
