#pragma once

#include "platform/DateTime.h"
#include "platform/NumberFormat.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class TKytral;

// The data columns a writer puts out, by column number (0 to 79, ascending),
// each with the caption above it: the grid's shown columns under the chosen
// header set, or all of them. The window makes it from its settings; the
// writers need nothing else of the window.
struct TColumnModel {
    std::vector<int> columns;
    QStringList captions;
};

// The header line of a delimited file: each caption led by the separator
// and quoted where it holds the separator, a double quote or a line break.
QString CaptionLine(const QStringList& captions, QChar separator);

// Where the texts of a writer differ from the grid's.
struct TColumnTextRules {
    enum class DateText {
        Grid,           // "0" for day 0, otherwise date and long time
        DateTimeToStr,  // the file text: four-digit year, no time at midnight
    };
    DateText date = DateText::Grid;
    // Rab: a Vab above 99998 gives 99999 whatever the current; otherwise the
    // record's own rule, where the current wins.
    bool rabByVabFirst = false;
    const char16_t* rsCheckMask = u"0.000";
    // The measured values (Rho, M, SP, Vp, In, M1 to M20) keep four
    // significant digits (FormatMeasured): the files are read as measurements,
    // the grid is only looked at.
    bool measuredDigits = false;

    static TColumnTextRules Grid() { return {}; }
    static TColumnTextRules Spreadsheet() { return {DateText::DateTimeToStr, false, u"0.000", true}; }
    static TColumnTextRules ColumnFiles() { return {DateText::DateTimeToStr, true, u"0.00", true}; }
};

// The text of a data column of a record: the one piece of code behind the
// grid's cells and the text writers. Numbers use the separators given, dates
// the locale's formats.
class TColumnTexts {
public:
    TColumnTexts(const NumberSeparators& separators, const TColumnTextRules& rules,
                 const QLocale& locale = QLocale::system());

    // Empty for an empty slot, a column outside 0..79 or a date that is no
    // date. An array code outside the data set's names gives code 10's name.
    QString Text(const TKytral& data, int row, int column) const;
    // The separator and the text of each column, in the order given; a text
    // (array name, record name, date) that holds the separator, a double
    // quote or a line break is quoted, numbers never are.
    void AppendFields(QString& line, QChar separator, const TKytral& data, int row,
                      std::span<const int> columns) const;

private:
    QString Number(const char16_t* mask, double value) const;
    QString Measured(const char16_t* mask, double value) const;
    QString Date(double value) const;

    NumberSeparators m_separators;
    TColumnTextRules m_rules;
    QLocale m_locale;
    QString m_gridDateFormat;
    DateTime::DateTimeToStrFormat m_fileDate;
};
