#pragma once

// A line names its own company and granting authority: once one is typed or picked, the edits
// that hold those are cleared, so the parameters never pair a line with another line's company.

#include <initializer_list>

class TKyComboEdit;
class TKyEdit;

// Runs after Linha's own OnValidate and OnButtonClick (and the OnButtonClick of each of
// OutrosBotoes, which pick a line too): with a line code there, clears every edit of Acoplados.
void LimparAoEscolherLinha(TKyComboEdit* Linha, std::initializer_list<TKyEdit*> Acoplados,
                           std::initializer_list<TKyComboEdit*> OutrosBotoes = {});
