// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QPoint>

#include <map>

// The two glove cursors built into the program: 101 pointing hand, 102 closed hand.
class Cursori
{
public:
    static constexpr int ManoIndice = 101;
    static constexpr int ManoChiusa = 102;

    // The tip of the raised index finger, and the middle of the back of the fist.
    static constexpr QPoint PuntoCaldo(int id) { return id == ManoIndice ? QPoint(12, 1) : QPoint(16, 14); }
    static QString Risorsa(int id);

    // The cursor from the program's resources; a run-time error if it is missing. Decoded at
    // its first load and handed back as it is afterwards, so the screen is not asked again.
    const QCursor &LoadResPicture(int id);

private:
    std::map<int, QCursor> caricati;
};
