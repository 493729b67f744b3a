// The programs' names, versions and titles, as the boxes show them.
#ifndef PROGRAM_PRODUCT_H
#define PROGRAM_PRODUCT_H

#define PRODUCT_VERSION "0.91"
#define PRODUCT_LUMO "lumo/2 " PRODUCT_VERSION
#define PRODUCT_PINTA "pinta/2 " PRODUCT_VERSION
#define PRODUCT_TITLE "Quorvane"
#define PRODUCT_BANNER_SECOND_ROW "Beta Beta"
#define PRODUCT_TABLE_SECOND_ROW "(Beta Beta)"

#endif
