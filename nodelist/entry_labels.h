// The labels under which an entry's fields are shown in words, the same
// for a node's report and for an update's changes.
#ifndef NODELIST_ENTRY_LABELS_H
#define NODELIST_ENTRY_LABELS_H

inline constexpr char kStatusLabel[] = "Status";
inline constexpr char kBossLabel[] = "Boss"; // a point's boss
inline constexpr char kNameLabel[] = "BBS Name";
inline constexpr char kLocationLabel[] = "Location";
inline constexpr char kSysopLabel[] = "Sysop Name";
inline constexpr char kPhoneLabel[] = "Phone Number";
inline constexpr char kCountryLabel[] = "Country";
inline constexpr char kBaudLabel[] = "Baud";
inline constexpr char kFlagsLabel[] = "Flags";

// The status of an ordinary node, which no keyword names.
inline constexpr char kOrdinaryStatus[] = "ordinary";

#endif
