#pragma once
// The script driver's entry: main() of tovrin-script and tovrin-replay, and what the game's
// program runs when it is called tovrin-replay.

int scriptDriverMain(int argc, char** argv);
