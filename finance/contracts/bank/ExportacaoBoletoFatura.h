#pragma once

// The bank-slip exports of one invoice's titles, without widgets: the fixed-width line file of
// the titles for one bank, and a CNAB 400 file per bank-slip title for the other, after giving
// each bank-slip title still without one its nosso número (the bank's base number and a modulo 11
// check digit). Files are written only into the folder given, named by digits only.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

class SqlConnection;
class TDM;
class TParametro;

// The beneficiary's data of the CNAB 400 per-title files, and the numbering settings.
struct TBeneficiarioHSBC {
    QString CodigoCliente;
    QString NumeroSequencial;
    QString AgenciaConta;
    QString NomeEmpresa;
    QString CNPJ;
};
TBeneficiarioHSBC BeneficiarioHSBC(TParametro& Parametros);

// The digits weighted 2 to 7 from the right: 0 when the remainder is 0, 1 or 10, else 11 less it.
QChar DigitoNossoNumeroHSBC(const QString& Base);

// One line per title of the invoice into the file (replaced); the number of lines, 0 (and no
// file) when the invoice has none.
int ExportarBoletoBradesco(TDM& Dm, int Fatura_Id, const QString& Arquivo);

// Numbers the invoice's bank-slip titles still without a nosso número, by due date, in one
// transaction; raises "Nenhum registro disponível para esta operação." when there are none.
QStringList NumerarBoletosHSBC(SqlConnection& Conexao, int Fatura_Id, const TBeneficiarioHSBC& Beneficiario);
// The header, detail and trailer of each bank-slip title with a nosso número, each into
// <nosso número>.txt in the folder (replaced); the paths written.
QStringList GravarBoletosHSBC(SqlConnection& Conexao, int Fatura_Id, const TBeneficiarioHSBC& Beneficiario,
                              const QDate& Hoje, const QString& Pasta);
