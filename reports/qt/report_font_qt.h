// A document's report font as a QFont and back, for the font dialogs and samples.
#pragma once

#include "report_settings.h"

#include <QColor>
#include <QFont>

inline QFont qfontOf(const TReportFont& f) {
    QFont q(QString::fromStdString(f.name.empty() ? std::string("Arial") : f.name));
    q.setPointSize(f.size > 0 ? f.size : 10);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    return q;
}

// The font's face, size and style from `q`; colour, character set and resolution stay.
inline TReportFont reportFontFrom(const QFont& q, TReportFont base) {
    base.name = q.family().toStdString();
    base.setSize(q.pointSize() > 0 ? q.pointSize() : qRound(q.pointSizeF()));
    base.bold = q.bold();
    base.italic = q.italic();
    base.underline = q.underline();
    base.strikeOut = q.strikeOut();
    return base;
}

// The font's colour (stored blue-green-red).
inline QColor qcolorOf(const TReportFont& f) {
    const auto c = static_cast<std::uint32_t>(f.color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
