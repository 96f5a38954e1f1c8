#pragma once

// The hand-over of receivable titles to the outside finance system: every title of the list
// registered ("I"), cancelled ("C") or withdrawn ("E") through its routine proc_cnab400_qbx, on
// the finance connection, connected once for the run and disconnected after it. A title the
// routine answers "OK" gets its mark EnviadoZark (1 after "I", 0 after "E", unchanged after "C"); any other answer, an
// error of the call or a finance connection that cannot open is logged (LogSistema, system "Vizo") and comes back as a
// failure, and the caller's own operation stands. Every hand-over of the contracts, invoices and titles runs here.

#include <QChar>
#include <QList>
#include <QString>

#include <vector>

class TDM;

struct TFalhaRepasse {
    int ContaReceber_Id = 0;
    QString Titulo;
    QString Mensagem;
};

inline const QString SRotinaRepasse = QStringLiteral("proc_cnab400_qbx");
inline const QString SSistemaFinanceiro = QStringLiteral("Vizo");

// The titles of those ids (active or not) handed over with the operation "I", "C" or "E", in title
// order; the failures, in that order too.
std::vector<TFalhaRepasse> RepassarTitulos(TDM& Dm, const QList<int>& Titulos, QChar Operacao);
