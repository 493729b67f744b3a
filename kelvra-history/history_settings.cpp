/*
 * Defines the one shared settings object with its defaults before parsing.
 */
#include "history_settings.h"

HistorySettings historySettings = {kDefaultStore, false, false, false, 0, 0};
