#pragma once

#include <QDate>
#include <QStringList>

class TimerStarts;
class TimerTable;

// When each of Timer 1 to 6 starts on one day, a line a timer, for people
// and scripts: "Timer 2  18:47  sunset +15  porch.cro". The time is a range
// ("18:17-19:17") for a random window and "--:--" when the timer does not
// start that day, with the reason after the macro.
namespace TimersDay {

QStringList lines(const TimerTable &table, const TimerStarts &starts, QDate date);

} // namespace TimersDay
