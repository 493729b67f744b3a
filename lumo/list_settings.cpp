/*
 * Defines the one settings object; static storage starts every member zero or NULL.
 */
#include "list_settings.h"

ListSettings listSettings;
