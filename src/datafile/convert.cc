/*
 * Runs data_from_text on the file's text and turns the resulting points into the text of a point
 * file; a failure passes on just its error.
 */
#include "datafile/convert.h"

#include "datafile/load.h"
#include "datafile/point_file.h"

namespace datafile {

Conversion convert(std::string_view text, const std::string& name,
                   const DataOptions& options) {
  DataSet d = data_from_text(text, name, options);
  Conversion c;
  c.done = d.done;
  c.error = std::move(d.error);
  if (d.done) {
    c.point_file = point_file(d.x, d.y);
    c.notes = std::move(d.notes);
  }
  return c;
}

}  // namespace datafile
