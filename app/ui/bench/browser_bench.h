#pragma once

class TForm1;

// The speed of the file list on a folder of many replays: the window started as the program
// starts, a temporary folder of `files` replay files, then the times of listing it, drawing the
// grid at its top and its bottom, and the quick search filtering it as a user types. Prints the
// figures on standard output; the exit status of the run.
int RunBrowserBench(TForm1& window, int files);
