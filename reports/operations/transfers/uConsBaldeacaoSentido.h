/*
 * The form's control pointers are null until the constructor builds the pages, and the open query
 * is owned beside them. Page changes drive the rest: the override calls VerificaDados and then
 * CarregarDados, which takes its filters from Parametros and replaces QBaldeacao.
 */
#pragma once

// "Consulta baldeação por sentido": the transfer reasons of a period by the region where their
// schedule starts, filtered by authority, vehicle, line, reason and reason group, in the chosen
// order, printed as report 173.

#include "BaldeacaoSentido.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsBaldeacaoSentido : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsBaldeacaoSentido(QWidget* AOwner = nullptr);

    TKyEdit* edtDataOperacao_Inicial = nullptr;
    TKyEdit* edtDataOperacao_Final = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    TKyEdit* edtVeiculo_Empresa = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtMotivoBaldeacao_Id = nullptr;
    TKyEdit* edtMotivoBaldeacao_Descricao = nullptr;
    TKyComboEdit* edtGrupoMotivoBaldeacao_Id = nullptr;
    TKyEdit* edtGrupoMotivoBaldeacao_Descricao = nullptr;
    TKyRadioGroup* rdgOrdem = nullptr;

    WizardPage* pagResult = nullptr;
    // Null until the first load. A reload destroys the previous query, so pointers to it or to its
    // fields must not be kept across CarregarDados.
    std::unique_ptr<TKyZReadOnlyQuery> QBaldeacao;
    TKywwDBNavigator* Nav = nullptr;
    TKywwNavButton* navImprimir = nullptr;
    TKyDBGrid* gridBaldeacao = nullptr;

    void VerificaDados();
    TParametrosBaldeacaoSentido Parametros() const;
    void CarregarDados();
    void navImprimirClick();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MontarParametros();
    void MontarResultado();
    // Refers to the query in QBaldeacao without owning it, so it has to be detached before that
    // query is replaced.
    TKyDataSource* dtsBaldeacao = nullptr;
};

TFConsBaldeacaoSentido* ExibirConsBaldeacaoSentido();
