#pragma once

// "Passageiros": the passengers (CPF and name) of one tele-sale line, up to its quantity of tickets.

class QWidget;

// Shows the dialog modally over the line's stored passengers; true when it ended with OK, the
// passengers then written. A confirmed tele-sale keeps its rows but may still add new ones.
bool ExecutarPassageiroTelevendaDlg(int alpPassagemId, int quantidade, bool confirmada, QWidget* parent = nullptr);
