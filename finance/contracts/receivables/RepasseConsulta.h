#pragma once

// The hand-over of the titles selected in the receivables query: registering the active ones in
// the finance system through the common runner, and settling each of them there through its
// cash routine proc_caixazark. Both give back every title that failed, logged as the finance
// system's; success is only told when none did.

#include "RepasseFinanceiro.h"

inline const QString SRotinaBaixaFinanceiro = QStringLiteral("proc_caixazark");
inline const QString SMsgNenhumRegistroRepasse = QStringLiteral("Nenhum registro disponível para esta operação.");
inline const QString SMsgRepasseConcluido = QStringLiteral("Operação concluída com sucesso.");

// The active titles of those ids registered ("I"); the inactive ones are left out unmarked.
std::vector<TFalhaRepasse> EnviarTitulosConsultados(TDM& Dm, const QList<int>& Titulos);

// Each title of those ids settled in the finance system by its company's code and number, in the
// name of Usuario; nothing changes in our own tables.
std::vector<TFalhaRepasse> BaixarTitulosFinanceiro(TDM& Dm, const QList<int>& Titulos, const QString& Usuario);

// What the user is told after a hand-over of Selecionados titles: nothing selected, success when
// none failed, else empty (the failure list is shown instead).
QString ResultadoRepasse(int Selecionados, const std::vector<TFalhaRepasse>& Falhas);
