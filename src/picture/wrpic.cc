#include "picture/wrpic.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "picture/format.h"
#include "picture/segment_records.h"
#include "textio/blanks.h"
#include "textio/fields.h"
#include "textio/files.h"
#include "textio/layout.h"
#include "textio/line_copy.h"
#include "textio/units.h"
#include "textio/write.h"

namespace picture {

namespace {

using textio::kMarker;
using textio::kOutput;

const textio::Layout kSegmentTable(kSegmentTableLayout);
const textio::Layout kDateLine(kDateLineLayout);
const textio::Layout kSettingsLine(kSettingsLineLayout);
const textio::Layout kText("(a)");

constexpr std::size_t kMarkerLineLength = 80;

// The name as the date line shows it, in `shown`: each control character
// as '?', so that the line stays one comment for LaTeX (pdflatex ends a
// line at a carriage return and would read what follows as TeX).
std::string_view date_line_name(const char inpfil[kNameLength],
                                char shown[kNameLength]) {
  const std::string_view name =
      textio::without_trailing_blanks(inpfil, kNameLength);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    shown[i] = c < 0x20 || c == 0x7f ? '?' : name[i];
  }
  return std::string_view(shown, name.size());
}

// The table's two fields of a point.
void convert_table_fields(double x, double y, char* text) {
  textio::fixed(x, kTableFieldWidth, kTableFieldDecimals, text);
  textio::fixed(y, kTableFieldWidth, kTableFieldDecimals,
                text + kTableFieldWidth);
}

}  // namespace

void wrpic(int nseg, const double xg[], const double sg[], const double bx[],
           const double by[], const char inpfil[kNameLength],
           const char cdate[8], const char ctime[9], const Settings& settings,
           const Rotation& rotation) {
  // One statement for the whole table: the layout's reversion to its last
  // group starts the row of each segment after the first.
  {
    // Each break point is converted once: a row starts where the row
    // before it ended.
    constexpr std::size_t kWidth = kTableFieldWidth;
    char row[6 * kWidth + textio::Unit::kSlack];
    textio::Write table(kOutput, kSegmentTable);
    for (int j = 1; j <= nseg; ++j) {
      if (j == 1) {
        convert_table_fields(xg[0], sg[0], row);
      } else {
        std::memcpy(row, row + 4 * kWidth, 2 * kWidth);
      }
      convert_table_fields(bx[j - 1], by[j - 1], row + 2 * kWidth);
      convert_table_fields(xg[j], sg[j], row + 4 * kWidth);
      table.row(std::int32_t{j}, row, 6);
    }
    table.end();
  }

  char shown[kNameLength];
  textio::write(kOutput, kDateLine, std::string_view(cdate + 4, 2),
                std::string_view(cdate + 6, 2), std::string_view(cdate, 4),
                std::string_view(ctime, 2), std::string_view(ctime + 2, 2),
                std::string_view(ctime + 4, 2), date_line_name(inpfil, shown));

  textio::write(kOutput, kSettingsLine, settings.xmult, settings.ymult,
                settings.angle, settings.shift);

  // The curves go straight to the picture file; their markers wait in the
  // marker file so that all of them follow the last curve. A curve that
  // shows one point draws nothing and stops plain LaTeX: it is a comment.
  double pxy[6];
  SegmentWriter segments;
  for (int j = 1; j <= nseg; ++j) {
    place(j, xg, sg, bx, by, settings, rotation, pxy);
    segments.write(pxy, j == nseg);
  }

  // Whatever an earlier file of that name held beyond this run's markers is
  // cut off before the marker file is read back from its start.
  textio::rewind(kMarker);

  textio::write(kOutput, kText, kMarkersComment);

  // Each line read into an 80-character variable and written without its
  // trailing blanks, up to the end of the marker file.
  textio::copy_lines(kMarker, kOutput, kMarkerLineLength);

  // The picture so far goes to its file before the marker file is closed;
  // a write that fails here is reported with no statement under way.
  textio::flush(kOutput);

  // Closing the marker file, which the run created, deletes it while its
  // name still refers to it; a failed deletion leaves it, unreported.
  textio::unit(kMarker).close();

  textio::write_empty(kOutput);
  textio::flush(kOutput);
}

}  // namespace picture
