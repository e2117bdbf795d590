#pragma once

// A process that draws frame after frame (quelm-render's sweeps, the benchmark) keeps the memory
// that one frame freed for the next: the pictures' bitmaps and lists are megabytes each, and memory
// given back to the system and taken again costs a page fault for every page the next frame
// touches, several times the chain's own work for a small frame. Call once, first thing in main().
void keepFreedMemory();
