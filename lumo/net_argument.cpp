#include "net_argument.h"

#include <cstring>

#include "kelvra.h"
#include "text_scan.h"

void splitNetArgument(char *argument, const char **zone, const char **net) {
    if (!std::strchr(argument, ':')) {
        *zone = "1";
        *net = argument;
        return;
    }
    char *cursor = argument;
    *zone = nextToken(&cursor, ":");
    *net = nextToken(&cursor, ":");
}

int isNetArgument(const char *zone, const char *net) {
    return zone && STRISNUMERIC(zone) && net && STRISNUMERIC(net);
}
