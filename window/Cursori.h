#pragma once

#include <QCursor>

#include <map>

// The two glove cursors built into the program: 101 pointing hand, 102 closed hand.
class Cursori
{
public:
    static constexpr int ManoIndice = 101;
    static constexpr int ManoChiusa = 102;

    // The cursor from the program's resources; a run-time error if it is missing. Decoded at
    // its first load and handed back as it is afterwards, so the screen is not asked again.
    const QCursor &LoadResPicture(int id);

private:
    std::map<int, QCursor> caricati;
};
