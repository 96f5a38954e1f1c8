#pragma once

// The bank-slip remittance files written from the titles selected in the receivables query. The
// query hands over the values of its selected rows, in list order, and the bank-file writers
// registered here write the file; its commands show only while a writer is registered:
//   VincularServico<IRemessaBoletos>(popGerarremessadeboletos, SRemessaCnab400Credisis);

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

// The names the writers are registered under.
inline const QString SRemessaCnab400Credisis = QStringLiteral("CNAB400Credisis");
inline const QString SRemessaCnab240 = QStringLiteral("CNAB240");

// One selected row of the receivables list, with the columns the writers read.
struct TTituloRemessa {
    int Id = 0;
    QString Numero;
    QString NossoNumero;
    QDate DataLancamento;
    QDate DataVencimento;
    Currency Valor{};
    QString TipoDocumento_Descricao;
    bool EnviadoRemessa = false;
    bool EnviadoRemessaCancel = false;
    // A bank-slip title whose contract or invoice was cancelled.
    bool TemCancelamento = false;
    // "01" for a person, "02" for a company.
    QString Cliente_TipoDocto;
    QString Cliente_NumDocto;
    QString Cliente_RazaoSocial;
    QString Cliente_Logradouro;
    QString Cliente_Numero;
    QString Cliente_Bairro;
    QString Cliente_CEP;
    QString Cliente_Localidade;
    QString Cliente_UF;
};

class IRemessaBoletos {
public:
    static constexpr const char* NaoRegistrado = "Recurso não disponível nesta versão do sistema.";
    virtual ~IRemessaBoletos() = default;
    // Asks what it must (the company, the folder), writes the file and marks the titles; Janela
    // is the query's window, the owner of its dialogs.
    virtual void GerarRemessa(QWidget* Janela, const QList<TTituloRemessa>& Titulos) = 0;
};
