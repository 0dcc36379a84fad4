#pragma once

#include <QCursor>

// The two glove cursors built into the program: 101 pointing hand, 102 closed hand.
namespace Cursori {

inline constexpr int ManoIndice = 101;
inline constexpr int ManoChiusa = 102;

// Loads the cursor anew from the program's resources; a run-time error if it is missing.
QCursor LoadResPicture(int id);

} // namespace Cursori
