// description.cpp - the table of description kinds, and the call that hands a record over.
#include "platform/description.h"

#include "platform/host.h"

// Rows stand in the order of the enum, since FormatOf indexes by the kind's value: Graph is 12, so
// row 12 is "graph". A row left out at the end would still compile, with a null name.
const DescriptionFormat DescriptionFormats[static_cast<int>(DescriptionKind::Count)] = {
    {"menu", 2, 0, 0},   {"item", 2, 1, 0},       {"highlight", 1, 1, 0}, {"menu-end", 1, 0, 0},
    {"screen", 2, 0, 0}, {"line", 1, 1, 0},       {"field", 4, 2, 0},     {"unit", 1, 1, 0},
    {"cursor", 2, 0, 0}, {"screen-end", 1, 1, 0}, {"cleared", 0, 0, 0},   {"message", 1, 1, 0},
    {"graph", 1, 5, 4},  {"summary", 0, 0, 5},    {"reading", 1, 4, 2},   {"step", 2, 0, 4},
};

// KIND must be below Count; the index is not checked.
const DescriptionFormat& FormatOf(DescriptionKind kind) {
  return DescriptionFormats[static_cast<int>(kind)];
}

void Describe(const Description& description) {
  HostDescribe(description);
}
