#pragma once

// "Conferência de documento por item": the documents of one day's check of a company's agency,
// each marked "Pendente", "Recebido" or "Conferido" (the drop-down, or the keys p, r and c in its
// cell), every change recorded with the check's new situation; the item's history, the export,
// and the day's cash closing. Shown modally by ExibirConferenciaDocumentoItem.

#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAss.h"

#include <QStringList>

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyGridComandos;
class TKywwDBNavigator;
class TKywwNavButton;

class TfrmRelatorioConferenciaDocumentoItem : public TFBaseAss {
    Q_OBJECT
public:
    explicit TfrmRelatorioConferenciaDocumentoItem(QWidget* AOwner = nullptr);

    // What the summary hands in: company (person id), agency, day, ticket types; the status
    // 0 "Pendente", 1 "Recebido", 2 "Conferido", handed back when situations were saved.
    int Empresa_Id = 0;
    int Agencia_Id = 0;
    TDateTime Dia;
    QStringList TiposBilhete;
    int Status = 0;
    bool Gravou() const { return FGravou; }

    TKyClientDataSet* cdsItens = nullptr;
    TKyDataSource* dtsItens = nullptr;
    TKywwDBNavigator* navItens = nullptr;
    TKywwNavButton* navItensAtualizar = nullptr;
    TKywwNavButton* navItensSituacao = nullptr;
    TKywwNavButton* navItensExportar = nullptr;
    TKywwNavButton* navItensMovimentoFinanceiro = nullptr;
    TKyDBGrid* grdItens = nullptr;
    TKyGridComandos* popItens = nullptr;

    void CarregarDados();
    // The current item set to the situation and posted at once (so recorded), when it differs.
    void DefinirSituacao(const QString& Situacao);
    void navItensSituacaoClick();
    void navItensMovimentoFinanceiroClick();
    void FormCloseQuery(bool& CanClose) override;

private:
    void gravar();

    bool FGravando = false;
    bool FGravou = false;
    QString FEmpresaCodigo;
    QString FAgenciaCodigo;
    TKyEventos FEventos;
};

// The screen for the day's check: true when situations were saved, Status then the check's own.
bool ExibirConferenciaDocumentoItem(int Empresa_Id, int Agencia_Id, TDateTime Dia, const QStringList& TiposBilhete,
                                    int& Status);
