#pragma once

// "Remessas de malote": a numbered pouch sent from a stock point to another by bus on a trip or
// by post, with what travels inside. While pending, the header and its contents are edited
// (every change, an added item too, reads the header again); "Confirmar" (F9) puts the pouch in
// transit when it is free at the origin and offers the guide, report 125; "Estornar" brings it
// back before its receipt.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QAction;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKyEdit;

class TFRemessaMalote : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFRemessaMalote(QWidget* AOwner = nullptr);

    TKyDBComboEdit* edtLinha_Codigo = nullptr;
    TKyDBEdit* edtDataSaida = nullptr;
    TKyDBComboBox* cbxHorario_Sentido = nullptr;
    TKyDBComboEdit* edtHoraSaida = nullptr;
    WizardPage* pagItem = nullptr;
    WizardPage* pagRec = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyEdit* edtQtdTotal = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniEstornar = nullptr;
    QAction* mniImprimir = nullptr;

    void Preparar() override;
    void HabilitarPaginas() override;
    void VerificarAlterar() override;

    int RemessaAtual() const;
    // By bus the trip is required and typed; by post its controls are locked.
    void AplicarTipoEnvio();
    // The trip of the line, direction, date and time typed; none found is told.
    void ResolverViagem();
    void BuscarViagem();
    void mniConfirmarClick();
    void mniEstornarClick();
    void mniImprimirClick();
    void AtualizarQtdTotal();

    static void ClassDetalhesRemessaMalote(int RemessaMalote_Id, const QString& Titulo, const QString& SubTitulo);

protected:
    void FormCreate() override;

private:
    void imprimirGuia(int Id);

    TKyEventos FEventos;
};

TFRemessaMalote* ExibirRemessaMalote();
