/*
 * Turns a column choice into a 1-based column number. A choice with an empty name passes its
 * number through without comparing it with the header; a name must equal exactly one header entry,
 * otherwise column 0 is returned with a message.
 */
#include "datafile/columns.h"

namespace datafile {
namespace {

std::string listed(const std::vector<std::string>& names) {
  if (names.empty()) return "the file has no header line to name its columns";
  std::string list = "the names are ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += ", ";
    list += "'" + names[i] + "'";
  }
  return list;
}

}  // namespace

ColumnPick pick_column(const ColumnChoice& choice,
                       const std::vector<std::string>& names) {
  if (choice.name.empty()) return {static_cast<std::size_t>(choice.number), ""};
  ColumnPick pick;
  std::size_t found = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != choice.name) continue;
    // Scanning continues after the first match, so a duplicate raises `found` to 2 and is refused.
    if (found++ == 0) pick.column = i + 1;
  }
  if (found == 1) return pick;
  return {0,
          std::string(found == 0 ? "no column is" : "more than one column is") +
              " named '" + choice.name + "'; " + listed(names)};
}

}  // namespace datafile
