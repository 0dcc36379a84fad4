#include "Form1.h"

// NUOVA PAROLA pulses between a large yellow and a small green rectangle
// around the same centre.
void Form1::Timer1_Timer()
{
    if (Command3->Width() == 84) {
        Command3->Move(198, 132, 92, 62);
        Command3->setBackColor(Colore::Giallo);
    } else {
        Command3->Move(202, 136, 84, 54);
        Command3->setBackColor(Colore::Verde);
    }
}

// A completed word blinks black and green.
void Form1::Timer2_Timer()
{
    if (Text1->ForeColor() == Colore::Nero)
        Text1->setForeColor(Colore::Verde);
    else
        Text1->setForeColor(Colore::Nero);
}
