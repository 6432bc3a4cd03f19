#include "shell/app.h"

// The news list is built once the news articles are read.
void App::listAvailableNews() {}
