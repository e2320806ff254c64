#pragma once

// TRB with its windows: hands over to a TRB that runs already, else seeds the
// program folder and runs until the user quits. A build without windows says
// that it has none.
int runWithWindows(int argc, char *argv[]);
