#pragma once

// The two return-file wizards: "Principal" asks the file, "Títulos" lists each title of the file
// beside its receivable title with the problem found, and the finish button settles those ready.
// The bank 237 wizard; its bank 097 sibling differs in the bank accepted, its columns and what it
// does after an import. Opened by name (no menu item leads to them).

#include "RetornoCnab400.h"

#include "KyDBClient.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;

class TFImportarRetornoCNAB400 : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFImportarRetornoCNAB400(QWidget* AOwner = nullptr);
    ~TFImportarRetornoCNAB400() override;

    TKyComboEdit* edtArquivo = nullptr;
    WizardPage* pagTitulos = nullptr;
    TKyEdit* edtTipo = nullptr;
    TKyEdit* edtServico = nullptr;
    TKyEdit* edtNumEmpresa = nullptr;
    TKyEdit* edtNomeEmpresa = nullptr;
    TKyEdit* edtNumBanco = nullptr;
    TKyEdit* edtNomeBanco = nullptr;
    TKyEdit* edtDataArquivo = nullptr;
    TKyEdit* edtDensidade = nullptr;
    TKyEdit* edtNumAviso = nullptr;
    TKyEdit* edtDataCredito = nullptr;
    TKyEdit* edtQtdCobranca = nullptr;
    TKyEdit* edtTotalCobranca = nullptr;
    TKyEdit* edtQtdLiquidados = nullptr;
    TKyEdit* edtTotalLiquidados = nullptr;
    TKyClientDataSet* cdsTitulos = nullptr;
    TKyDBGrid* grdTitulos = nullptr;
    TKyLabel* lblProblema = nullptr;
    TKyLabel* lblRecebido = nullptr;
    TKyLabel* lblInclusao = nullptr;

    TBancoRetorno Banco() const { return FBanco; }
    const TArquivoRetorno& Arquivo() const { return FArquivo; }

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void btnArquivoClick();
    // Reads the file into the list (the wizard stays where it is on an error).
    void Carregar();
    // The finish button: settles the ready titles.
    void Importar();
    void grdTitulosDblClick();

protected:
    TFImportarRetornoCNAB400(QWidget* AOwner, TBancoRetorno Banco);

private:
    void Montar();
    void MostrarArquivo();
    void Criar(std::vector<std::vector<Variant>> Registros);

    TBancoRetorno FBanco;
    TArquivoRetorno FArquivo;
    TKyDataSource* dtsTitulos = nullptr;
    std::vector<TKyCampoMemoria> FCampos;
    TKyEventos FEventos; // the last member
};

class TFImportarRetornoCNAB400Credisis : public TFImportarRetornoCNAB400 {
    Q_OBJECT
public:
    explicit TFImportarRetornoCNAB400Credisis(QWidget* AOwner = nullptr);
};

TFImportarRetornoCNAB400* ExibirImportarRetornoCNAB400();
TFImportarRetornoCNAB400Credisis* ExibirImportarRetornoCNAB400Credisis();
