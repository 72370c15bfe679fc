// AlignmentPainter: draws a part of an alignment (ruler, cells, consensus and conservation rows)
// at a zoom, for the grid on screen and for pictures alike; it only touches the cells asked for.
#pragma once

#include "align/alignment.h"
#include "align/colourscheme.h"
#include "align/columnprofile.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QVector>
#include <array>
#include <memory>

class QPainter;

namespace seqdock::ui
{

class AlignmentSelection;

class AlignmentPainter
{
public:
    AlignmentPainter();

    void setAlignment(AlignmentPtr alignment);
    const AlignmentPtr &alignment() const { return m_alignment; }
    void setProfile(std::shared_ptr<const ColumnProfile> profile);
    const std::shared_ptr<const ColumnProfile> &profile() const { return m_profile; }
    void setScheme(ColourScheme scheme, int threshold);
    ColourScheme scheme() const { return m_scheme; }
    int threshold() const { return m_threshold; }

    /// Cell widths from one pixel a residue up; letters are drawn from kLetterWidth on.
    static constexpr std::array<int, 10> kWidths = {1, 2, 3, 4, 6, 8, 10, 12, 14, 18};
    static constexpr int kLetterWidth = 8;
    void setZoom(int level);
    int zoom() const { return m_zoom; }
    int cellWidth() const { return kWidths[size_t(m_zoom)]; }
    int cellHeight() const { return m_cellHeight; }
    bool showsLetters() const { return cellWidth() >= kLetterWidth; }
    int rulerHeight() const { return 18; }
    int footerRowHeight() const { return std::max(m_cellHeight, 14); }
    int footerHeight() const { return 2 * footerRowHeight(); }

    /// The background of residue in column under the scheme; grey for an uncoloured residue
    /// when letters are too small to show, white for a gap.
    quint32 cellColour(qsizetype column, char residue);

    /// Cells of rows [row0, row1) and columns [col0, col1), the first at origin; their letters
    /// as a run of text a row (vectorText is kept for the footer's letters).
    void paintCells(QPainter &p, QPoint origin, qsizetype row0, qsizetype row1, qsizetype col0,
                    qsizetype col1, const AlignmentSelection *selection, bool vectorText = false);
    /// The column numbers over columns [col0, col1), the first column's left edge at x.
    void paintRuler(QPainter &p, QPoint origin, qsizetype col0, qsizetype col1);
    /// The consensus and conservation rows under columns [col0, col1).
    void paintFooter(QPainter &p, QPoint origin, qsizetype col0, qsizetype col1,
                     bool vectorText = false);

private:
    void drawLetter(QPainter &p, int x, int y, char c, bool vectorText);
    void drawRowsText(QPainter &p, QPoint origin, qsizetype row0, qsizetype row1, qsizetype col0,
                      qsizetype col1);

    AlignmentPtr m_alignment;
    std::shared_ptr<const ColumnProfile> m_profile;
    ColourScheme m_scheme = ColourScheme::None;
    int m_threshold = 0;
    int m_zoom = 6;
    int m_cellHeight = 16;
    QFont m_font;
    QVector<quint32> m_colours; // columns x letters, filled a column at a time
    QVector<bool> m_coloured;
    std::array<QImage, 128> m_glyphs;
    QImage m_cells;            // one pixel a cell, reused between paints
    QVector<quint32> m_lookup; // byte -> colour for each column in view
};

} // namespace seqdock::ui
