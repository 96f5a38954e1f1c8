#pragma once

// "Consultar descontos": the effective discount rule that a described sale would receive, and the
// seat discounts of the departure when no seat is given. It only reads; "Detalhes" opens the rule in
// its registry.

#include "uBaseAssMap.h"

struct TConsDescontoParametros;
class QPushButton;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGroupBox;

class TFConsDesconto : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsDesconto(QWidget* AOwner = nullptr);

    void Preparar() override;
    void FormShow() override;
    // The parameters at their defaults: today's dates, "Ida", the session's section, agency and
    // employee, no seat.
    void LimparParametros() override;
    // A departure's values (the departure lookup's), the codes validated.
    void Preencher(const TConsDescontoParametros& P);

    // Leaving "Parâmetros": the checks, the search and the seat list.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void Consultar();
    void btnDescontoEfetivo_DetalhesClick();

    void edtHoraSaidaButtonClick();
    void edtTipoVeiculo_IdButtonClick();

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtDataSaida = nullptr;
    TKyComboEdit* edtHoraSaida = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtDataVenda = nullptr;
    TKyComboEdit* edtOrigem_Codigo = nullptr;
    TKyEdit* edtOrigem_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtFuncionario_Codigo = nullptr;
    TKyEdit* edtFuncionario_NomeUsual = nullptr;
    TKyEdit* edtDataViagem = nullptr;
    TKyComboEdit* edtEmbarque_Codigo = nullptr;
    TKyEdit* edtEmbarque_Nome = nullptr;
    TKyComboEdit* edtDesembarque_Codigo = nullptr;
    TKyEdit* edtDesembarque_Nome = nullptr;
    TKyEdit* edtPoltrona = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;

    WizardPage* pagDesconto = nullptr;
    TKyEdit* edtDescontoEfetivo_Id = nullptr;
    TKyEdit* edtDescontoEfetivo_Descricao = nullptr;
    TKyEdit* edtDescontoEfetivo_Percentagem = nullptr;
    QPushButton* btnDescontoEfetivo_Detalhes = nullptr;
    TKyEdit* edtDescontoEfetivo_TipoTarifa = nullptr;
    TKyEdit* edtDescontoEfetivo_MsgPassagem = nullptr;
    TKyGroupBox* grpDescontoPoltrona = nullptr;
    TKyDBGrid* GridPoltronas = nullptr;
    TKyClientDataSet* cdsPoltronas = nullptr;
    TKyDataSource* dtsPoltronas = nullptr;

private:
    void Verificar();
    void ValidarCodigos();
};

// Opens the query, or brings the open one forward.
TFConsDesconto* ExibirConsDesconto();
// A query of its own, modal, parameters cleared and then filled from a departure.
void AbrirConsDescontoModal(const TConsDescontoParametros& P);

// The vehicle type chosen among the line's (the search of the line's vehicle types) into its code
// and description edits, the code marked validated; nothing when the search is cancelled.
void BuscarTipoVeiculoLinha(const TKyComboEdit& Linha, TKyComboEdit& Id, TKyEdit& Descricao);
