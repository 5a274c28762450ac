#pragma once

#include "common/FilterLimits.h"

#include <QString>
#include <QStringList>

class IniFile;

// The settings of "Automatic filtering", read from "Filter.ini" (every key has
// its default, so a missing file filters too). The batch processor's value
// filter block takes the same settings.
struct TAutomaticFilterSettings {
    int Execute = 1;  // [RejectOverload]: non-zero rejects overloaded rows first
    bool AbsVp = false;
    // Bounds of the quantities 0 (Vp) to 6 (|Dev/M|); the Dev minimum is always 0.
    TFilterLimits Limits = {
        {FilterQuantity::Vp, {-15001.0f, 15001.0f}},      {FilterQuantity::In, {0.5f, 70000.0f}},
        {FilterQuantity::Rho, {0.1f, 5000.0f}},           {FilterQuantity::Dev, {0.0f, 20.0f}},
        {FilterQuantity::M, {0.0f, 80.0f}},               {FilterQuantity::K, {-1000000.0f, 1000000.0f}},
        {FilterQuantity::DevOverM, {0.0f, 20.0f}},
    };
    // Window factors of the median and the mean pass; 0.01 or less skips a pass.
    float MedianNbSpacing = 1.0f;
    float SliceNbSpacing = 1.0f;

    // Keys whose values could not be read as numbers (their defaults hold),
    // and bound pairs whose minimum lies above their maximum ("Rhomin/RhoMax"),
    // which would reject every row.
    QStringList Unreadable;
    QStringList Inverted;

    static TAutomaticFilterSettings Read(const IniFile& ini);

    // What is wrong with the file, for the user, in one text; empty when
    // nothing is. Nothing is filtered while a pair is inverted.
    QString Problems() const;
    bool Usable() const { return Inverted.isEmpty(); }

    // The data set's own ranges with the quantities 0 to 6 replaced by these
    // bounds: the other quantities then never reject a row.
    void OverwriteLimits(TFilterLimits& dataRanges) const;
};

