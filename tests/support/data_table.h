// Data files written as instruments, spreadsheets and numpy write them, in
// a dialect chosen at random, with the values and names written into them:
// what a reader must give back exactly, or refuse.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "datafile/data_set.h"

namespace testing_support {

struct DataTable {
  std::string text;
  std::vector<double> x, y;    // columns 1 and 2 of the rows with both
  std::string x_name, y_name;  // "" without a header line
  std::string dialect;         // how it was written, for a failing case
  // No reading is sure (decimal commas left bare between commas, a column
  // that tabs leave empty): an error, refused or not, is right too.
  bool doubtful = false;
};

/// A table of `choose`'s making, where choose(n) is a number from 0 to
/// n - 1: a separator (comma, semicolon, tab, blanks) and a decimal mark,
/// up to three metadata lines, a header of names with blanks and units,
/// plain or quoted, or a numpy comment header, or none; two to four
/// columns of numbers in one of five forms, quoted or not, x ascending,
/// now and then a missing value, a last column of text, an empty second
/// column between tabs or decimal commas bare between commas.
DataTable random_data_table(
    const std::function<std::size_t(std::size_t)>& choose);

/// "" when `read` holds exactly the table's points and names, or is an
/// error refused with status 2 (`refused`), or any error of a doubtful
/// table, whose points may come without names; else what differs.
std::string misread(const DataTable& table, const datafile::DataSet& read);

}  // namespace testing_support
