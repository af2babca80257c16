// Allowed: the app on everything.
#include "content/Ok.h"
