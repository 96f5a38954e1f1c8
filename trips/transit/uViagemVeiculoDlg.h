#pragma once

// "Escala de veículo": assigns a vehicle to the scale's current trip from one of its stops on, and
// records a change of vehicle (a transshipment) with who authorised it, when, whether on the road
// and its reason. The assignment is written through the scale's trip-vehicle dataset, under its
// rules; the whole save (assignment, transshipment, reasons, companion vehicles) is one
// transaction.

#include "uBaseDlg.h"

class QCheckBox;
class TEscalaVeiculo;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBGrid;
class TKyZDataSet;

class TFViagemVeiculoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFViagemVeiculoDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsEscala = nullptr;
    TKyClientDataSet* cdsBaldeacao = nullptr;
    TKyClientDataSet* cdsBaldeacaoItem = nullptr;
    TKyDataSource* dtsEscala = nullptr;
    TKyDataSource* dtsBaldeacao = nullptr;
    TKyDataSource* dtsBaldeacaoItem = nullptr;
    TKyZDataSet* dsBaldeacao = nullptr;
    TKyZDataSet* dsBaldeacaoItem = nullptr;
    TKyDBComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyDBComboEdit* edtVeiculo_Codigo = nullptr;
    TKyDBComboEdit* edtPessoa_Id_Autorizacao = nullptr;
    QCheckBox* chkTrocaVeiculo = nullptr;
    QWidget* grpBaldeacao = nullptr;
    TKyDBGrid* grdBaldeacaoItem = nullptr;

    // The scale whose trip and trip-vehicle dataset the dialog works on, for its whole life.
    void setEscala(TEscalaVeiculo* Escala) { FEscala = Escala; }
    TEscalaVeiculo* Escala() const { return FEscala; }
    bool AlterandoDados() const { return FAlterandoDados; }
    // The change opener keeps the box off when the trip has a single assignment.
    bool TrocaBloqueada = false;

    // The opener's stop (trip item id as text, section code and name).
    void DefinirParada(const QString& ViagemItem_Id, const QString& Codigo, const QString& Nome);
    // Edit mode over the scale's current row.
    void CarregarEscala();
    // The trip's assignments that are not cancelled.
    int QtdVeiculosAtivos() const;

    // OK: the pending rows posted and checked, then the save in one transaction; an error keeps
    // the dialog open.
    void Confirmar();

    void Preparar() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void CriarDatasets();
    void SeccionamentoSetText(const QString& Text);
    void PreencherParada(int ViagemItem_Id, const QString& Codigo, const QString& Nome);
    void edtSeccionamento_CodigoButtonClick();
    void edtVeiculo_CodigoButtonClick();
    void edtPessoa_Id_AutorizacaoButtonClick();
    void grdBaldeacaoItemEditButtonClick();
    void AplicarTrocaVeiculo();
    void AtualizarTroca();
    void Verificar();
    void Gravar();

    TEscalaVeiculo* FEscala = nullptr;
    bool FAlterandoDados = false;
    bool FBaldeacao = false;
    bool FDadosCarregado = false;
    bool FAtualizando = false;
};

// New assignment from the scale: the stop given when its code is not blank. True when saved.
bool EscalarVeiculo(TEscalaVeiculo& Escala, const QString& ViagemItem_Id, const QString& Seccionamento_Codigo,
                    const QString& Seccionamento_Nome);
// Change of the assignment with that ViagemVeiculo.Id (the scale's current row). True when saved.
bool AlterarEscalaVeiculo(TEscalaVeiculo& Escala, int ViagemVeiculo_Id);
