/*
 * Draws the cells, ruler and footer of an alignment into a given QPainter, for a range of rows and
 * columns whose top left cell goes at origin. Ranges are half open: row1 and col1 are not drawn.
 * Colours are worked out a column at a time on first use and kept until the alignment, profile or
 * scheme changes; letter images are kept until the zoom changes. paintCells and paintFooter both
 * take their colours from cellColour, so residues and consensus match. The caches are filled while
 * painting, so one painter must not be used from two threads at once.
 */
#include "ui/align/alignmentpainter.h"

#include "ui/align/alignmentselection.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace seqdock::ui
{

// setZoom derives the cell height and font size from the level, so it must run before anything is
// painted.
AlignmentPainter::AlignmentPainter() : m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    setZoom(m_zoom);
}

// The old profile describes other columns, so it is dropped until setProfile brings the new one.
// setScheme then sizes the colour cache for the new alignment.
void AlignmentPainter::setAlignment(AlignmentPtr alignment)
{
    m_alignment = std::move(alignment);
    m_profile.reset();
    setScheme(m_scheme, m_threshold);
}

void AlignmentPainter::setProfile(std::shared_ptr<const ColumnProfile> profile)
{
    m_profile = std::move(profile);
    setScheme(m_scheme, m_threshold);
}

// Also serves as the reset of the colour cache: it resizes both arrays to the current columns and
// marks each column as not yet coloured. Anything that changes what residueColour returns must
// come through here.
void AlignmentPainter::setScheme(ColourScheme scheme, int threshold)
{
    m_scheme = scheme;
    m_threshold = threshold;
    const qsizetype columns = m_alignment ? m_alignment->columnCount() : 0;
    m_colours.fill(0, columns * ColumnProfile::kLetters);
    m_coloured.fill(false, columns);
}

void AlignmentPainter::setZoom(int level)
{
    m_zoom = std::clamp(level, 0, int(kWidths.size()) - 1);
    const int w = cellWidth();
    // Cells wide enough for letters are 6 pixels taller than wide, narrower ones are square. A
    // lettered cell 10 wide is 16 high with a 12 pixel font.
    m_cellHeight = w >= kLetterWidth ? w + 6 : w;
    m_font.setPixelSize(std::max(6, m_cellHeight - 4));
    // The letter images have the old cell size; a null image makes drawLetter draw it anew.
    for (QImage &g : m_glyphs)
        g = QImage();
}

// Returns red, green and blue without alpha; callers add it where their image format needs it.
// Gaps are white at any zoom.
quint32 AlignmentPainter::cellColour(qsizetype column, char residue)
{
    if (Alignment::isGap(residue))
        return 0xffffff;
    const int letter = ColumnProfile::letterIndex(residue);
    quint32 colour = 0;
    if (letter >= 0 && column < m_coloured.size()) {
        if (!m_coloured[column]) {
            static const ColumnProfile empty;
            const ColumnProfile &profile = m_profile ? *m_profile : empty;
            // Fills the colours of a whole column at once, so later residues in it cost one
            // look-up. Index 26 stands for '*', after A to Z.
            for (int l = 0; l < ColumnProfile::kLetters; ++l)
                m_colours[column * ColumnProfile::kLetters + l] = residueColour(
                    m_scheme, l == 26 ? '*' : char('A' + l), profile, column, m_threshold);
            m_coloured[column] = true;
        }
        colour = m_colours[column * ColumnProfile::kLetters + letter];
    }
    // 0 means the scheme gives no colour. With letters the background stays white; without them
    // grey keeps the residue apart from a gap.
    if (colour == 0)
        return showsLetters() ? 0xffffff : 0xb8b8b8;
    return colour;
}

void AlignmentPainter::drawLetter(QPainter &p, int x, int y, char c, bool vectorText)
{
    const auto u = static_cast<unsigned char>(c);
    // Leaves out spaces, control characters and bytes outside ASCII, which also keeps the index
    // into m_glyphs below 128.
    if (u >= 128 || u <= 32)
        return;
    const int w = cellWidth(), h = m_cellHeight;
    if (vectorText) {
        p.setFont(m_font);
        p.setPen(Qt::black);
        p.drawText(QRect(x, y, w, h), Qt::AlignCenter, QString(QLatin1Char(c)));
        return;
    }
    // Drawn once on a transparent image, then copied, so the cell's colour shows through around
    // the letter.
    QImage &g = m_glyphs[u];
    if (g.isNull()) {
        g = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        g.fill(Qt::transparent);
        QPainter gp(&g);
        gp.setFont(m_font);
        gp.setPen(Qt::black);
        gp.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString(QLatin1Char(c)));
    }
    p.drawImage(x, y, g);
}

void AlignmentPainter::drawRowsText(QPainter &p, QPoint origin, qsizetype row0, qsizetype row1,
                                    qsizetype col0, qsizetype col1)
{
    // One run of text a row, its letters spaced to the cells: far fewer calls than a letter
    // a cell, and the same in a picture as on screen.
    const int w = cellWidth(), h = m_cellHeight;
    QFont font = m_font;
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(QLatin1Char('W'));
    // Relies on the fixed-width font: with a 'W' 7 wide and cells of 10, each letter gets 3 more
    // pixels, so letter and cell stay in step along the row. The spacing is negative if the letter
    // is wider than the cell.
    font.setLetterSpacing(QFont::AbsoluteSpacing, w - advance);
    p.setFont(font);
    p.setPen(Qt::black);
    const int x = origin.x() + (w - advance) / 2;
    // Centres the text's height in the cell: height 16, ascent 11 and descent 3 give 12, so the
    // text spans 1 to 15.
    const int baseline = (h + metrics.ascent() - metrics.descent()) / 2;
    QString text(int(col1 - col0), QLatin1Char(' '));
    for (qsizetype r = row0; r < row1; ++r) {
        const char *cells = m_alignment->rowData(r) + col0;
        // Taken anew for each row: data() detaches the string if the last drawText still shares
        // it.
        QChar *out = text.data();
        for (qsizetype c = 0; c < col1 - col0; ++c)
            out[c] = QLatin1Char(cells[c]);
        p.drawText(QPoint(x, origin.y() + int(r - row0) * h + baseline), text);
    }
}

void AlignmentPainter::paintCells(QPainter &p, QPoint origin, qsizetype row0, qsizetype row1,
                                  qsizetype col0, qsizetype col1,
                                  const AlignmentSelection *selection, bool vectorText)
{
    if (!m_alignment || row1 <= row0 || col1 <= col0)
        return;
    const int w = cellWidth(), h = m_cellHeight;
    const int nc = int(col1 - col0), nr = int(row1 - row0);
    // One pixel a cell, then scaled up: the cost is the cells in view, whatever the zoom.
    if (m_cells.width() < nc || m_cells.height() < nr)
        m_cells = QImage(std::max(nc, m_cells.width()), std::max(nr, m_cells.height()),
                         QImage::Format_RGB32);
    // A table a column from byte to colour, so that a cell costs one look-up.
    m_lookup.resize(qsizetype(nc) * 256);
    for (int c = 0; c < nc; ++c) {
        quint32 *t = m_lookup.data() + qsizetype(c) * 256;
        const quint32 none = showsLetters() ? 0xffffffffu : 0xffb8b8b8u;
        // Bytes the loop below does not set, such as gap characters, stay opaque white.
        std::fill(t, t + 256, 0xffffffffu);
        for (int l = 0; l < ColumnProfile::kLetters; ++l) {
            const char upper = l == 26 ? '*' : char('A' + l);
            const quint32 colour = 0xff000000u | cellColour(col0 + c, upper);
            t[static_cast<unsigned char>(upper)] = colour;
            // Lower-case residues get the colour of their capitals, 32 further on in ASCII.
            if (l < 26)
                t[static_cast<unsigned char>(upper + 32)] = colour;
        }
        // '?' is not among the letters above, so it would look like a gap in cells too small for
        // text; there it gets the grey of uncoloured residues. With letters shown, none is white
        // and nothing changes.
        for (char other : {'?', 'X'})
            if (t[static_cast<unsigned char>(other)] == 0xffffffffu)
                t[static_cast<unsigned char>(other)] = none;
    }
    for (int r = 0; r < nr; ++r) {
        auto *line = reinterpret_cast<quint32 *>(m_cells.scanLine(r));
        const auto *cells =
            reinterpret_cast<const unsigned char *>(m_alignment->rowData(row0 + r) + col0);
        // The table pointer moves on 256 entries with each column, so it starts again at the first
        // table for each row.
        const quint32 *t = m_lookup.constData();
        for (int c = 0; c < nc; ++c, t += 256)
            line[c] = t[cells[c]];
    }
    p.drawImage(QRect(origin.x(), origin.y(), nc * w, nr * h), m_cells, QRect(0, 0, nc, nr));
    // Letters are text in pictures and on screen alike.
    Q_UNUSED(vectorText);
    if (showsLetters())
        drawRowsText(p, origin, row0, row1, col0, col1);
    if (selection && !selection->isEmpty()) {
        // Translucent and painted last, so colours and letters show through.
        const QColor shade(40, 90, 220, 90);
        if (selection->hasBlock()) {
            const QRect b = selection->block();
            // In the block x is the column and y the row. QRect's bottom and right are inclusive,
            // hence the 1 added. A block of rows 3 to 5 with row0 at 4 gives 4 to 6, two rows
            // shaded.
            const qsizetype top = std::max<qsizetype>(b.top(), row0),
                            bottom = std::min<qsizetype>(b.bottom() + 1, row1);
            const qsizetype left = std::max<qsizetype>(b.left(), col0),
                            right = std::min<qsizetype>(b.right() + 1, col1);
            if (top < bottom && left < right)
                p.fillRect(QRect(origin.x() + int(left - col0) * w,
                                 origin.y() + int(top - row0) * h, int(right - left) * w,
                                 int(bottom - top) * h),
                           shade);
        } else {
            for (qsizetype r = row0; r < row1; ++r)
                if (selection->isRowSelected(r))
                    p.fillRect(QRect(origin.x(), origin.y() + int(r - row0) * h, nc * w, h), shade);
        }
    }
}

void AlignmentPainter::paintRuler(QPainter &p, QPoint origin, qsizetype col0, qsizetype col1)
{
    const int w = cellWidth();
    const int height = rulerHeight();
    p.fillRect(QRect(origin.x(), origin.y(), int(col1 - col0) * w, height), QColor(240, 240, 240));
    QFont f = m_font;
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(Qt::black);
    // A number every so many columns that numbers never run into each other.
    qsizetype step = 10;
    // Numbers are kept at least 50 pixels apart: cells of 10 keep a step of 10, while cells of 4
    // give only 40 pixels, so the step becomes 50.
    while (step * w < 50)
        step *= step % 3 == 0 ? 2 : 5;
    // Starts at the multiple of step at or before col0, so the numbers stay on the same columns
    // while scrolling.
    const qsizetype first = (col0 / step) * step;
    for (qsizetype c = first; c < col1; c += step) {
        // Numbers count from 1, columns from 0, and the first mark reads 1 instead of 0. With col0
        // at 25 and step 10, 20 stands for column 19 and is skipped; 30 is drawn over column 29.
        const qsizetype number = c == 0 ? 1 : c;
        if (number - 1 < col0)
            continue;
        const int x = origin.x() + int(number - 1 - col0) * w + w / 2;
        p.drawLine(x, origin.y() + height - 4, x, origin.y() + height - 1);
        p.drawText(QRect(x - 40, origin.y(), 80, height - 4), Qt::AlignCenter,
                   QString::number(number));
    }
}

void AlignmentPainter::paintFooter(QPainter &p, QPoint origin, qsizetype col0, qsizetype col1,
                                   bool vectorText)
{
    const int w = cellWidth(), h = footerRowHeight();
    const int width = int(col1 - col0) * w;
    p.fillRect(QRect(origin.x(), origin.y(), width, 2 * h), QColor(248, 248, 248));
    // Until a profile is set, only the empty strip is drawn.
    if (!m_profile || m_profile->isEmpty())
        return;
    // Centres a cell-high letter in the footer row; the offset is negative when the cell is taller
    // than the row.
    const int letterTop = origin.y() + (h - m_cellHeight) / 2;
    for (qsizetype c = col0; c < col1 && c < m_profile->columnCount(); ++c) {
        const int x = origin.x() + int(c - col0) * w;
        const char consensus = m_profile->consensus(c);
        const quint32 colour = cellColour(c, consensus);
        p.fillRect(QRect(x, origin.y(), w, h), QColor::fromRgb(colour));
        if (showsLetters())
            drawLetter(p, x, letterTop, consensus, vectorText);
        // Conservation: a bar as high as the percent identity, darker the higher it is.
        const int id = m_profile->identity(c);
        // Two pixels stay free above a full bar: in a row of 16, 50 percent gives 7 and 100
        // percent gives 14.
        const int bar = (h - 2) * id / 100;
        // Goes from 220, pale, at 0 percent to 40, dark, at 100.
        const int shade = 220 - id * 180 / 100;
        // Grows up from the bottom of the second row. Cells wider than 3 pixels leave a one pixel
        // gap between bars.
        p.fillRect(QRect(x, origin.y() + 2 * h - bar, std::max(1, w - (w > 3 ? 1 : 0)), bar),
                   QColor(shade, shade, 255));
    }
}

} // namespace seqdock::ui
