#pragma once

// "RMD - Resumo do movimento diário": the generated RMDs of the agencies, their items corrected one
// by one (line type, amount, base and rate) and deleted whole with their items and cancelled
// numbers. An RMD is never typed here; the rules themselves live in ItemRmd.h.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QAction;
class QMenu;
class TKyCheckBox;
class TKyDBGrid;
class TKyEdit;
struct TRelRmd;

class TFRmd : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFRmd(QWidget* AOwner = nullptr);

    void Preparar() override;
    void HabilitarPaginas() override;

    WizardPage* pagItem = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyZDataSet* dsCancel = nullptr;
    TKyDataSource* dtsCancel = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKyCheckBox* chkMunicipal = nullptr;
    TKyCheckBox* chkEstadual = nullptr;
    TKyCheckBox* chkFederal = nullptr;
    TKyEdit* edtTotalNormal = nullptr;
    TKyEdit* edtTotalCanceladas = nullptr;
    TKyEdit* edtTotalValorContabil = nullptr;
    TKyEdit* edtTotalBase = nullptr;
    TKyEdit* edtTotalICMS = nullptr;
    TKyEdit* edtTotalIsento = nullptr;
    QAction* mniFiltroFacil = nullptr;
    QAction* mniAgenciasMovimentacao = nullptr;
    QAction* mniGerarRmd = nullptr;
    QAction* mniEsteRmd = nullptr;
    QAction* mniVariosRmd = nullptr;
    QAction* mniDemoVendaLinha = nullptr;
    QMenu* popItem = nullptr;
    QAction* mniTarifas = nullptr;
    QAction* mniPassagensCanceladas = nullptr;
    QAction* mniItemEsteRmd = nullptr;
    QAction* mniGerarListaPassageiros = nullptr;

    // The checked line types, in the order Municipal, Estadual, Federal.
    QStringList TiposMarcados() const;
    void btnFiltrarClick();
    void AtualizarTotais();
    void HabilitarCanceladas();
    void TipoLinhaSetText(Field& Campo, const QString& Texto);
    void NumeroSetText(Field& Campo, const QString& Texto);
    void ValorContabilSetText(const QString& Texto);
    void ValorBaseICMSSetText(const QString& Texto);
    // The ellipsis of the base column: the percentage typed, the base from it.
    void ValorBaseICMSButtonClick();
    void ImprimirEsteRmd();
    // The RMDs the options select, printed under the wait window and shown in the preview.
    void ImprimirRmd(const TRelRmd& Opcoes);
    void mniFiltroFacilClick();
    void mniGerarRmdClick();
    void mniVariosRmdClick();
    void mniTarifasClick();
    void mniAgenciasMovimentacaoClick();
    void mniPassagensCanceladasClick();
    // The passenger lists of the current RMD's tickets, from the items the item filter shows.
    void mniGerarListaPassageirosClick();
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void AssistenteActivePageChanged() override;

private:
    int rmdAtual() const;
    void dsItemBeforePost();

    // The line types of the last "Filtrar", in force until the next one.
    QStringList FTiposFiltrados;

    TKyEventos FEventos; // the last member
};

TFRmd* ExibirRmd();

// "Passagens canceladas": the cancelled numbers of the item the dataset holds, read-only; pending
// edits of the dataset are settled when it closes.
class TFRmdCancel : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRmdCancel(QWidget* AOwner = nullptr);

    TKyDBGrid* grdCancel = nullptr;
    TKyDataSource* dtsCancel = nullptr;

    void Ligar(TKyZDataSet& Dados);

protected:
    void FormCloseQuery(bool& CanClose) override;
};

// Shows the window modally over the dataset and frees it.
void RmdCancelDlg(TKyZDataSet& Dados);
