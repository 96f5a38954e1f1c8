#pragma once

// The ticket file of the TotalBus sales platform read into the pre-processing rows: Windows-1252
// text, one ticket a line of 24 positional fields split by a Tab or a ";", each field trimmed, its
// matching quotes or brackets peeled and its runs of blanks and quotes collapsed; amounts in cents
// read exactly; dates "dd/mm/yyyy hh:nn:ss"; faulty columns named in the row's problem list. No
// widgets here.

#include "Currency.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <functional>

class TKyClientDataSet;

namespace totalbus {

// The first line's separator: Tab when it holds one, ";" for any other non-empty line; none for a
// missing, unreadable or empty file.
enum class TSeparadorDetectado { Nenhum, Tabulacao, PontoEVirgula };
TSeparadorDetectado DetectarSeparador(const QString& Arquivo);

// The text of Linha up to the next Separador, which is consumed with it, cleaned as the file's
// fields are; the rest of the line stays in Linha (empty after the last field).
QString ExtrairCampo(QString& Linha, QChar Separador);

// An amount of the file: only "-", the digits and the decimal separator kept, the rest read as a
// number with that separator (0 when it does not read), rounded to two decimals (halves away from
// zero) and divided by 100, exactly. MaisDeDuasCasas: the value keeps more than two decimals, as
// one typed with a decimal separator does; ForaDoLimite: larger than the ticket record holds.
struct TValorLido {
    Currency Valor = {};
    bool MaisDeDuasCasas = false;
    bool ForaDoLimite = false;
};
TValorLido LerValor(const QString& Texto, QChar SeparadorDecimal);

// The pre-processing rows' fields in their order (and the file's line number, hidden), created empty.
void CriarDadosPreProcessamento(TKyClientDataSet& Dados);

struct TOpcoesLeitura {
    QChar SeparadorCampo = QLatin1Char('\t');
    QChar SeparadorDecimal = QLatin1Char(',');
    bool IgnorarCabecalho = true;
};
// The file's lines into Dados (recreated), the cursor on the first row; the count of rows. Passo
// runs after each line and returns false to stop (the silent abort). A line of fewer than ten
// fields raises a Portuguese error naming its number.
int CarregarArquivo(const QByteArray& Bytes, const TOpcoesLeitura& Opcoes, TKyClientDataSet& Dados,
                    const std::function<bool()>& Passo = {});

// "n registro(s) encontrado(s) ( m contém erros )" of the rows of Dados and those with a problem.
QString ResumoRegistros(TKyClientDataSet& Dados);

// The problem list's names joined as the rows keep them.
QString JuntarProblemas(const QStringList& Problemas);

} // namespace totalbus
