#pragma once

// The bank-slip remittance files of the titles selected in the receivables query, without
// widgets: the credit cooperative's CNAB 400 file and the cooperative bank's CNAB 240 file. Both
// number their files in RemessaBancaria under one key (bank literal and beneficiary name), so the
// two kinds share the sequence and the daily number. One run is one transaction: the titles and
// the last file are read under their locks, the lines built, the titles marked and the file row
// inserted; then the file is written aside, checked whole on the disk and put in its place, and
// only then does the commit say its titles were sent. A commit that fails takes the file back; one
// whose answer was lost is read back, and when that cannot be told either the error says so.

#include "uRemessaBoletos.h"

#include <QDateTime>
#include <QList>
#include <QString>

class SqlConnection;
class TParametro;

inline const QString SBancoRemessa = QStringLiteral("097CENTRALCRED");
inline constexpr int TipoRemessaBoleto = 1;

enum class TLeiauteRemessa { Cnab400, Cnab240 };

// The beneficiary's settings of one issuing company.
struct TBeneficiarioRemessa {
    QString Nome;
    QString CNPJ;
    // CNAB 400: the beneficiary's code at the cooperative and its check digit; CNAB 240: the
    // client code at the cooperative and the account's check digit.
    QString Codigo;
    QString Digito;
    // CNAB 400: the agency; CNAB 240: the cooperative code and its check digit.
    QString Agencia;
    QString AgenciaDigito;
    // CNAB 240 only: the account number and the nosso-número counter's parameter name.
    QString ContaCorrente;
    QString ChaveContador;
};

// The issuing companies offered by the company choice, in its order.
inline const QStringList SEmpresasRemessa = {QStringLiteral("&Dorvale"), QStringLiteral("&Carvanel")};
// The settings of the company at that index of SEmpresasRemessa.
TBeneficiarioRemessa BeneficiarioRemessa(TParametro& Parametros, TLeiauteRemessa Leiaute, int Empresa);
// The CNAB 240 files' folder: its setting, or the installation's folder by default.
QString PastaRemessaCnab240(TParametro& Parametros);

struct TPedidoRemessa {
    TLeiauteRemessa Leiaute = TLeiauteRemessa::Cnab400;
    TBeneficiarioRemessa Beneficiario;
    QList<TTituloRemessa> Titulos;
    // The date and time the file is written at.
    QDateTime Agora;
    QString Pasta;
};

struct TResultadoRemessa {
    QString Caminho;
    // The titles written to the file.
    int Registros = 0;
};

// The checks of every title, in the list's order: the first that fails raises its message.
void ConferirTitulosRemessa(const QList<TTituloRemessa>& Titulos);
// Checks, numbers, writes and records the file; raises with nothing written nor marked (inside a
// caller's open transaction the file stands before the caller's commit).
TResultadoRemessa GravarRemessa(SqlConnection& Conexao, const TPedidoRemessa& Pedido);
