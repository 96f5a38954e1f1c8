#pragma once

// What the pricing and sales rules give the others: the openers of their screens for the main menu,
// and the screens the departure lookup and the connection dialog open (the discount rule of a
// departure, the effective-discount and fare queries pre-filled). The program's entry calls it
// once, with every other subsystem's.

void RegistrarRegras();
