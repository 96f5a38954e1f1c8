#pragma once

// "Demonstrativo de produtividade por agência" and "Relatório de desconto recurso por linha": a
// parameters page, a result page whose grid takes its columns from the result's fields, and the
// wizard's start button "Exportar", which saves the grid as a file (DemoProdutividade.h). The
// productivity opener makes a new window on every call; the discount report's finds or makes one.

#include "DemoProdutividade.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKyZReadOnlyQuery;

class TFDemoProdutividade : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoProdutividade(QWidget* AOwner = nullptr);
    ~TFDemoProdutividade() override;

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pagDados = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKyGridComandos* popDados = nullptr;
    std::unique_ptr<TKyClientDataSet> cdsDados;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Saves the grid under the name the user picks; its extension picks the format.
    void AssistenteStartButtonClick();

private:
    TKyDataSource* dtsDados = nullptr;
};

class TFormRelatorioDescontoRecursoPorLinha : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFormRelatorioDescontoRecursoPorLinha(QWidget* AOwner = nullptr);
    ~TFormRelatorioDescontoRecursoPorLinha() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKyGridComandos* popDados = nullptr;
    TKyAgrupamentoGrade* Grupos = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> Q;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteStartButtonClick();

private:
    TKyDataSource* dtsDados = nullptr;
};

TFDemoProdutividade* ExibirDemoProdutividade();
TFormRelatorioDescontoRecursoPorLinha* ExibirRelatorioDescontoRecursoPorLinha();
void RegistrarDemoProdutividade();
